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

  // Drawing resolution: the canvas has as many pixels as the screen (SDL reads
  // devicePixelRatio), unless the frames cannot keep up. Where WebGL is a software one
  // (SwiftShader, llvmpipe: no GPU) the page draws at one pixel per CSS pixel from the start;
  // elsewhere, when the frames fall behind 60 a second for two seconds running, it lowers the
  // pixels per CSS pixel a step at a time, down to one. Each change is said in the console.
  // ?pixels=N decides instead.
  const screenRatio = window.devicePixelRatio || 1;
  let drawingRatio = screenRatio;
  function drawAt(ratio, why) {
    if (ratio === drawingRatio) return;
    drawingRatio = ratio;
    Object.defineProperty(window, "devicePixelRatio", { configurable: true, get: () => drawingRatio });
    window.dispatchEvent(new Event("resize"));  // SDL sizes the canvas anew
    console.log(`pawsprint: drawing at ${ratio} pixels per CSS pixel of the screen's ` +
      `${screenRatio} (${why})`);
  }
  function softwareWebGl() {
    const gl = document.createElement("canvas").getContext("webgl");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(renderer) ? renderer : "";
  }
  function keepUpWithTheFrames() {
    const asked = Number(new URLSearchParams(location.search).get("pixels"));
    if (asked > 0) {
      drawAt(Math.min(asked, screenRatio), "asked for by ?pixels=");
      return;
    }
    const software = screenRatio > 1 && softwareWebGl();
    if (software) drawAt(1, `WebGL is a software one: ${software}`);
    const intervals = [];
    let last = 0;
    let behind = 0;
    function watch(now) {
      if (last && !document.hidden) intervals.push(now - last);
      last = now;
      if (intervals.length >= 120) {
        const sorted = intervals.splice(0).sort((a, b) => a - b);
        const median = sorted[sorted.length >> 1];
        behind = median > 20 ? behind + 1 : 0;  // 60 a second is 16.7 ms
        if (behind >= 2 && drawingRatio > 1) {
          behind = 0;
          drawAt(Math.max(1, Math.round(drawingRatio * 0.75 * 4) / 4),
            `frames fell behind: ${median.toFixed(1)} ms apart`);
        }
      }
      if (drawingRatio > 1) requestAnimationFrame(watch);
    }
    if (drawingRatio > 1) requestAnimationFrame(watch);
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
  // program, the rest (rest_of_data.js) in parts while the splash and the title show. A golden
  // replay takes them all before it starts, in the language it plays (English, as the native
  // replays): its touches must find the screens where they were recorded.
  const replay = new URLSearchParams(location.search).has("replay");
  const set = pictureSet();
  const language = japanese && !replay ? "ja" : "en";
  const otherLanguage = language === "ja" ? "en" : "ja";
  const splashPackage = `pawsprint-splash-${set}-${language}`;
  const titlePart = "title";  // what the splash waits for before it opens the title

  function showFailure(text) {
    failure.textContent = text;
    failure.style.display = "flex";
  }

  let titleIn = false;
  async function loadRestOfData() {
    const parts = (await Module.dataListing()).parts;
    Module.dataPartsArriving = parts.map((part) => part.name);
    await Module.streamParts(parts, set, language, {
      progress(name, fraction) {
        if (name === titlePart) showProgress(fraction);
      },
      arrived(name) {
        if (name !== titlePart) return;
        titleIn = true;
        loader.classList.add("done");
        note("pawsprint-title-data", "pawsprintTitleDataMs", "the title's data in place");
      },
    });
    note("pawsprint-all-data", "pawsprintAllDataMs", "all data in place");
    // The other language's pictures, kept by the service worker for a later visit.
    if (navigator.serviceWorker && navigator.serviceWorker.controller) {
      await Module.keepForLater([`pawsprint-splash-${set}-${otherLanguage}`].concat(
        parts.map((part) => part.packages[`${set}-${otherLanguage}`]).filter(Boolean)));
      performance.mark("pawsprint-kept-for-later");  // quietly: the game is being played by now
      window.pawsprintKeptForLaterMs = performance.now() - started;
    }
  }

  // The packages the program starts with; the parts the page brings in behind, named to the
  // program before it starts.
  async function startingPackages() {
    const parts = (await Module.dataListing()).parts;
    if (!replay) {
      Module.dataPartsArriving = parts.map((part) => part.name);
      return [splashPackage];
    }
    return [splashPackage].concat(...parts.map((part) => Module.packagesOfPart(part, set, language)));
  }

  window.Module = {
    canvas,
    setStatus,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    pictureSet: set,
    dataPartsArriving: [],  // set before the program starts, read by it when it does
    // Called by offline.js once the service worker serves the page (or without one).
    startProgram() {
      Module.loadProgram(startingPackages()).catch((error) => {
        console.error("pawsprint: the program cannot be put in place: " + error);
        showFailure(texts.broken);
      });
    },
    loadingStalled(waiting) {
      status.textContent = waiting ? texts.waiting : "";
      // After the title's data the bar is gone; the message comes back alone while it waits.
      if (titleIn) loader.classList.toggle("done", !waiting);
      if (waiting) loader.classList.add("behind");
    },
    broken() {
      showFailure(texts.broken);
    },
    started() {
      tellOrientation();
      if (!replay) keepUpWithTheFrames();
      if (!replay) {
        loadRestOfData().catch((error) => {
          console.error("pawsprint: the rest of the data cannot be put in place: " + error);
          showFailure(texts.broken);
        });
      }
    },
    firstFrameDrawn() {
      if (!replay && !titleIn) {
        loader.classList.add("behind");  // a slim bar over the splash until the title's data is in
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
