// The page around the game: the loader's progress bar, the portrait hint, full screen and sound
// on the first touch, the choice of data packages for this screen and language (the splash's
// first, the rest behind it), and the Module object through which the program (pawsprint.js)
// finds its canvas and reports back.
"use strict";

(function () {
  // The game takes the browser's first language, as the page does here.
  const firstLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const japanese = /^ja([-_]|$)/.test(firstLanguage);
  const texts = japanese
    ? { turn: "スマホを横にしてください", loading: "読み込み中…", waiting: "通信を待っています…",
        failed: "このブラウザでは遊べません（WebGL が使えません）",
        broken: "データを読み込めませんでした。ページを再読み込みしてください。" }
    : { turn: "Turn your phone", loading: "Loading…", waiting: "Waiting for the network…",
        failed: "This browser cannot run the game (no WebGL).",
        broken: "The game's data could not be read. Reload the page to try again." };

  const canvas = document.getElementById("canvas");
  const loader = document.getElementById("loader");
  const bar = loader.querySelector(".bar");
  const status = loader.querySelector(".status");
  const failure = document.getElementById("failure");
  document.querySelector("#turn .text").textContent = texts.turn;
  status.textContent = texts.loading;
  if (japanese) document.documentElement.lang = "ja";

  function showProgress(fraction) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = percent + "%";
    loader.setAttribute("aria-valuenow", String(percent));
  }

  // The program's status lines during loading read "Downloading data... (LOADED/TOTAL)".
  function setStatus(text) {
    const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (counts && Number(counts[2]) > 0) showProgress(Number(counts[1]) / Number(counts[2]));
  }

  const portrait = window.matchMedia("(orientation: portrait)");
  function tellOrientation() {
    if (Module.calledRun && Module._pawsprint_set_portrait) {
      Module._pawsprint_set_portrait(portrait.matches ? 1 : 0);
    }
  }
  portrait.addEventListener("change", tellOrientation);

  // Browsers allow full screen, the orientation lock and sound only from a touch or a click.
  function firstTouch() {
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: "hide" })
        .then(() => {
          if (screen.orientation && screen.orientation.lock) {
            screen.orientation.lock("landscape").catch(() => {});
          }
          // Escape pauses the game: in full screen the browser would take it to leave full
          // screen. Held down, it still leaves.
          if (navigator.keyboard && navigator.keyboard.lock) {
            navigator.keyboard.lock(["Escape"]).catch(() => {});
          }
        })
        .catch(() => {});
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume().catch(() => {});
  }
  window.addEventListener("pointerdown", firstTouch, { once: true, capture: true });
  window.addEventListener("touchend", firstTouch, { once: true, capture: true });

  // Nothing of the page's own: no scrolling, pinching, long-press menu or double-tap zoom.
  for (const type of ["touchmove", "gesturestart", "dblclick", "contextmenu", "selectstart"]) {
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });
  }

  // The half-resolution pictures where they still give every CSS pixel a picture pixel of its
  // own: the view shows the 2048 x 1536 design area without borders, so that holds while it is
  // drawn at half a CSS pixel per design unit or less (a phone; not a desktop window or a
  // large tablet). ?pictures=full or ?pictures=half decides instead.
  function pictureSet() {
    const asked = new URLSearchParams(location.search).get("pictures");
    if (asked === "full" || asked === "half") return asked;
    const long = Math.max(innerWidth, innerHeight);
    const short = Math.min(innerWidth, innerHeight);
    return Math.max(long / 2048, short / 1536) <= 0.5 ? "half" : "full";
  }

  // Read by the browser tests and shown in the console for whoever measures; the marks are timed
  // from the navigation's start, as the browser's own paint timings are.
  const started = performance.now();
  function note(mark, property, what) {
    performance.mark(mark);
    window[property] = performance.now() - started;
    console.log(`pawsprint: ${what} after ${Math.round(window[property])} ms`);
  }

  // The packages of this screen's picture set and language: the splash's few files before the
  // program, the rest (rest_of_data.js) while the splash shows. A golden replay takes them all
  // before it starts: its touches must find the screens where they were recorded.
  const set = pictureSet();
  const language = japanese ? "ja" : "en";
  const splashPackage = `pawsprint-splash-${set}-${language}`;
  const restPackages = ["pawsprint-shared", `pawsprint-pictures-${set}-common`,
    `pawsprint-pictures-${set}-${language}`];
  const replay = new URLSearchParams(location.search).has("replay");

  function showFailure(text) {
    failure.textContent = text;
    failure.style.display = "flex";
  }

  function loadRestOfData() {
    Module.loadRestOfData(restPackages, {
      progress: showProgress,
      stalled(waiting) {
        status.textContent = waiting ? texts.waiting : "";
      },
      arrived() {
        Module.dataStillArriving = false;
        loader.classList.add("done");
        note("pawsprint-all-data", "pawsprintAllDataMs", "all data in place");
      },
    }).catch((error) => {
      console.error("pawsprint: the rest of the data cannot be put in place: " + error);
      showFailure(texts.broken);
    });
  }

  window.Module = {
    canvas,
    setStatus,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    pictureSet: set,
    dataStillArriving: !replay,  // read by the program when it starts
    // What offline.js starts, in this order: the packages' loaders (each starts its download at
    // once and holds the program's start until its files are in place), then the program.
    programScripts: [splashPackage, ...(replay ? restPackages : [])]
      .map((name) => name + ".js").concat("pawsprint.js"),
    started() {
      tellOrientation();
      if (Module.dataStillArriving) loadRestOfData();
    },
    firstFrameDrawn() {
      if (Module.dataStillArriving) {
        loader.classList.add("behind");  // a slim bar over the splash until the rest is in
        showProgress(0);
        status.textContent = "";
      } else {
        showProgress(1);
        loader.classList.add("done");
      }
      note("pawsprint-first-frame", "pawsprintFirstFrameMs", "first frame drawn");
    },
    failed() {
      showFailure(texts.failed);
    },
  };
})();
