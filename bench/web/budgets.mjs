// A phone's budgets for the web build, in Debian's headless Chromium at a phone's landscape size
// (844 x 390 CSS pixels, three device pixels each, touch) on a link throttled through the DevTools
// protocol (the page's and its service worker's): bytes and times of a first and a second visit
// (to the splash's first frame and until all the data is in place), the heaps over a tour of
// every screen and panel (runs, their results and retries, the shop's tabs and a purchase, the
// options, trophies, ranking, a story chapter read through, the tutorial played through), and the
// run screen's frames with the CPU time spent in the program's frame and in WebGL calls. Run by
// scripts/bench --web, pinned to the benchmark's cores; prints one tab-separated line per figure:
// "web", figure, value, unit, note.
//   node bench/web/budgets.mjs [--pictures full|half] [--no-tour]
// (the page's choice of pictures when not given; --no-tour: the visits and the run screen only)
// Environment: PAWSPRINT_SITE (default build/web/site), RUN_SECONDS (run-screen frames to
// measure, default 20), PAWSPRINT_SAVE_FIXTURE (tests/web's save_fixture: the tour then starts
// from a save with fish to buy with and the first story chapter open; without it from a fresh
// save, which has neither).
import { Browser, startServer, sleep } from "../../tests/web/browser.mjs";
import { pressKey } from "../../tests/web/monkey.mjs";
import { madeSave, pointOf, press, pressables, savesLanded, savesWritten, screen, storeAndReload,
  tapTheMiddle, toTitle, until, waitForScreen } from "../../tests/web/game.mjs";

// The link of the goals: 10 Mbit/s down and up, 40 ms each way.
const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const runSeconds = Number(process.env.RUN_SECONDS || 20);
const pictures = (() => {
  const at = process.argv.indexOf("--pictures");
  return at > 0 ? process.argv[at + 1] : "";
})();
// --no-tour: the visits and the run screen's frames only, not every other screen and panel.
const touring = !process.argv.includes("--no-tour");

function report(figure, value, unit, note = "") {
  console.log(["web", figure, value, unit, note].join("\t"));
}

const megabytes = (bytes) => (bytes / 1e6).toFixed(2);

/// Counts what the network delivers to the page and to its service worker (whose downloads the
/// page then gets from the worker, not counted twice): bytes on the wire per file, headers
/// included. The worker's fetches get the same throttled link as the page.
async function countTransfers(client) {
  const counted = { bytes: 0, files: new Map() };
  const names = new Map();
  const fromWorker = new Set();
  const key = (sessionId, requestId) => `${sessionId || "page"} ${requestId}`;
  client.on("Network.requestWillBeSent", ({ requestId, request }, sessionId) => {
    names.set(key(sessionId, requestId), request.url.replace(/^.*\//, "") || "index.html");
  });
  client.on("Network.responseReceived", ({ requestId, response }, sessionId) => {
    if (!sessionId && response.fromServiceWorker) fromWorker.add(key(sessionId, requestId));
  });
  counted.finished = [];  // [time (ms since the epoch), bytes] of each download
  client.on("Network.loadingFinished", ({ requestId, encodedDataLength }, sessionId) => {
    const id = key(sessionId, requestId);
    if (fromWorker.has(id)) return;
    const name = names.get(id) || requestId;
    counted.bytes += encodedDataLength;
    counted.files.set(name, (counted.files.get(name) || 0) + encodedDataLength);
    counted.finished.push([Date.now(), encodedDataLength]);
  });
  client.on("Target.attachedToTarget", ({ sessionId, targetInfo, waitingForDebugger }) => {
    // Set up before the worker runs its first line, then let it go.
    const ready = targetInfo.type === "service_worker" ? Promise.all([
      client.send("Network.enable", {}, sessionId),
      client.send("Network.emulateNetworkConditions", link, sessionId)]) : Promise.resolve();
    if (waitingForDebugger) client.send("Runtime.runIfWaitingForDebugger", {}, sessionId).catch(() => {});
    ready.catch(() => {});
  });
  await client.Network.enable();
  await client.Network.emulateNetworkConditions(link);
  await client.Target.setAutoAttach({ autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
  return counted;
}

/// When all the data is in place (the title can open), in ms from the navigation's start, as the
/// page tells by its mark or window.pawsprintAllDataMs; undefined when it has not told within
/// `timeoutMs` (a page that loads everything before the splash does not tell).
async function allDataInPlace(browser, timeoutMs) {
  const told = `(performance.getEntriesByName("pawsprint-all-data")[0] || {}).startTime ??
    window.pawsprintAllDataMs`;
  return browser.waitFor(`(${told}) !== undefined`, "all the data in place", timeoutMs)
    .then(() => browser.evaluate(told), () => undefined);
}

// How long a visit waits for all its data after the splash's first frame: the first visit's full
// pictures take some 20 s on the link alone, the page's and the service worker's downloads share it.
const allDataWaitMs = { first: 120000, second: 30000 };

// The splash takes a touch once its picture has faded in, this long after its first frame
// (app/scene_first.cpp: 0.4 s of waiting and 1.5 s of fading), and fades out for 1.5 s after it.
const splashFadeInMs = 1900;
const splashFadeOutMs = 1500;

/// One visit of the page: bytes on the wire until all the data is in place (or the splash's
/// first frame, on a page that does not tell) and before the title could open, the loader's
/// first paint, the splash's first frame, the title's data in place (its part, on a page that
/// streams the rest behind it; all the data on one that does not), the title opened by a tap at
/// the end of the splash's fade-in, and all the data in place, in ms from the navigation's start.
async function visit(browser, transfers, address, which) {
  await browser.goto("about:blank");
  transfers.bytes = 0;
  transfers.files.clear();
  transfers.finished.length = 0;
  await browser.goto(address);
  await browser.waitFor("performance.getEntriesByName('pawsprint-first-frame').length",
    "the splash's first frame", 180000);
  await waitForScreen(browser, "SCENEFirst");
  const fadedIn = await browser.evaluate(
    `performance.getEntriesByName("pawsprint-first-frame")[0].startTime + ${splashFadeInMs} - performance.now()`);
  await sleep(Math.max(0, fadedIn));
  await tapTheMiddle(browser);
  const title = await until(async () => {
    const [name, now] = await browser.evaluate(
      "[Module.UTF8ToString(Module._pawsprint_screen()), performance.now()]");
    return name === "SCENEMain" && now;
  }, "the title after the tap", 180000);
  const titleDataTold = `(performance.getEntriesByName("pawsprint-title-data")[0] ||
    performance.getEntriesByName("pawsprint-all-data")[0] || {}).startTime`;
  const titleData = await browser.evaluate(titleDataTold);
  const origin = await browser.evaluate("performance.timeOrigin");
  const beforeTitle = transfers.finished.filter(([at]) => at <= origin + (titleData ?? title))
    .reduce((sum, [, bytes]) => sum + bytes, 0);
  const allData = await allDataInPlace(browser, allDataWaitMs[which]);
  await sleep(500);  // anything the page fetches just after counts too
  const [loader, splash] = await browser.evaluate(`[
    (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
    performance.getEntriesByName("pawsprint-first-frame")[0].startTime]`);
  const files = [...transfers.files].map(([name, bytes]) => `${name} ${megabytes(bytes)}`);
  return { bytes: transfers.bytes, beforeTitle, loader, splash, titleData, title, allData,
    files: files.join(", ") };
}

/// Samples both heaps every half second until stopped; keeps the peaks.
function sampleHeaps(browser) {
  const peaks = { wasm: 0, inUse: 0, jsUsed: 0, jsTotal: 0 };
  let running = true;
  const done = (async () => {
    while (running) {
      const [wasm, inUse] = await browser.evaluate(
        "[Module.HEAP8.length, Module._pawsprint_heap_in_use()]").catch(() => [0, 0]);
      const { metrics } = await browser.client.Performance.getMetrics();
      const metric = (name) => metrics.find((m) => m.name === name)?.value || 0;
      peaks.wasm = Math.max(peaks.wasm, wasm);
      peaks.inUse = Math.max(peaks.inUse, inUse);
      peaks.jsUsed = Math.max(peaks.jsUsed, metric("JSHeapUsedSize"));
      peaks.jsTotal = Math.max(peaks.jsTotal, metric("JSHeapTotalSize"));
      await sleep(500);
    }
  })();
  return { peaks, stop: async () => { running = false; await done; } };
}

// Times every frame of the program's main loop (Emscripten calls Module.preMainLoop and
// postMainLoop around it) and, within it, every WebGL call (the context's methods wrapped).
const frameTimer = `(() => {
  const canvas = Module.canvas;
  const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
  const timer = window.pawsprintFrames = { measuring: false, frames: [], inWebGl: 0 };
  for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(gl))) {
    const method = gl[name];
    if (typeof method !== "function" || name === "constructor") continue;
    gl[name] = function (...args) {
      const start = performance.now();
      try { return method.apply(gl, args); } finally { timer.inWebGl += performance.now() - start; }
    };
  }
  let start = 0;
  let webGlAtStart = 0;
  Module.preMainLoop = () => { start = performance.now(); webGlAtStart = timer.inWebGl; };
  Module.postMainLoop = () => {
    if (timer.measuring) {
      timer.frames.push([start, performance.now() - start, timer.inWebGl - webGlAtStart]);
    }
  };
  return true;
})()`;

const median = (values) => quantile(values, 0.5);
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}

/// What the tour reached, each with what showed it, and what it did not reach and why.
class Tour {
  constructor() {
    this.reached = [];
    this.missed = [];
  }

  /// One place: `enter` goes there and returns what showed it was reached; a failure is noted
  /// with its reason and the tour goes on. True when reached.
  async place(name, enter) {
    try {
      this.note(`${name} (${await enter()})`);
      return true;
    } catch (error) {
      this.miss(name, error.message.split("\n")[0]);
      return false;
    }
  }

  /// A place reached and what showed it.
  note(reached) {
    this.reached.push(reached);
    console.error(`tour: ${reached}`);
  }

  /// A place not reached, with the reason.
  miss(name, reason) {
    this.missed.push(`${name}: ${reason}`);
    console.error(`tour: not reached: ${this.missed.at(-1)}`);
  }
}

/// The screen `name` up and, on it, the widgets `buttons` a finger could press; what was seen.
async function showing(browser, name, ...buttons) {
  await waitForScreen(browser, name);
  for (const button of buttons) {
    await until(() => pointOf(browser, button), `${button} on ${name}`);
  }
  return [name, ...buttons].join(" ");
}

/// The button `name` pressed, then `buttons` shown on the screen `screenName`.
async function pressFor(browser, name, screenName, ...buttons) {
  await press(browser, name);
  return showing(browser, screenName, ...buttons);
}

const resultShown = async (browser) =>
  (await pointOf(browser, "btnSkip")) || (await pointOf(browser, "btnRetry"));

/// The run screen's frames on easy, measured while the cat runs, each run left to fall and its
/// result seen before the retry, until enough frames and at least one retry's result.
async function runScreenFrames(browser, tour) {
  await browser.evaluate(frameTimer);
  const into = [
    ["the game-mode and equipment panel", "btnGameStart", "btnGameModeOn", "btnCharaRight"],
    ["the difficulty panel", "btnGameModeOn", "btnEasy", "btnTutorial"],
  ];
  for (const [name, button, ...shown] of into) {
    if (!(await tour.place(name, () => pressFor(browser, button, "SCENEMain", ...shown)))) {
      throw new Error(`the run cannot start: ${tour.missed.at(-1)}`);
    }
  }
  await press(browser, "btnEasy");
  await tour.place("a run on easy", () => showing(browser, "SCENEGame"));
  const target = runSeconds * 60;
  const deadline = Date.now() + Math.max(90, 4 * runSeconds) * 1000;
  const count = () => browser.evaluate("pawsprintFrames.frames.length");
  let results = 0;
  for (;;) {
    await sleep(2000);  // past the run's opening
    await browser.evaluate("pawsprintFrames.measuring = true");
    // A run left to itself ends at its first obstacle or gap; a revival adds a few seconds. Looked
    // at four times a second, to disturb the frames little.
    const runEnd = Date.now() + 120000;
    while (!(await resultShown(browser))) {
      if (Date.now() > runEnd) throw new Error("the run did not end within 120 s");
      if ((await count()) >= target) await browser.evaluate("pawsprintFrames.measuring = false");
      await sleep(250);
    }
    await browser.evaluate("pawsprintFrames.measuring = false");
    results++;
    if (results === 1) tour.note("its result (SCENEGame btnSkip or btnRetry)");
    if (results > 1 && ((await count()) >= target || Date.now() > deadline)) break;
    // The skip button counts the result out at once; the retry button comes with the last figure.
    if (await pointOf(browser, "btnSkip")) await press(browser, "btnSkip");
    await press(browser, "btnRetry", 30000);
    await until(async () => !(await pointOf(browser, "btnRetry")), "the retry's curtain");
    await waitForScreen(browser, "SCENEGame");
  }
  tour.note(`${results - 1} ${results === 2 ? "retry" : "retries"}, each to its result ` +
    "(SCENEGame btnSkip or btnRetry)");
  const frames = await browser.evaluate("pawsprintFrames.frames");
  const intervals = frames.slice(1).map(([start], i) => start - frames[i][0]).filter((ms) => ms < 250);
  return {
    retries: results - 1,
    count: frames.length,
    interval: intervals,
    work: frames.map(([, work]) => work),
    webGl: frames.map(([, , webGl]) => webGl),
    program: frames.map(([, work, webGl]) => work - webGl),
  };
}

const titleButtons = new Set(["btnGameStart", "btnStory", "btnShop", "btnOption", "btnTwitter",
  "btnFacebook", "btnRanking", "btnTrophy"]);

/// Back to the title from any screen or panel, by the buttons that close or leave things, or the
/// back key where none is within the canvas.
async function backToTitle(browser) {
  const wayOut = ["btnBack", "btnPopView", "btnSkip", "btnPopupNo", "btnPopupOk",
    "btnRankingClose", "btnGameOverBackMain", "btnPauseBackMain", "btnPause"];
  const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
  const within = (point) => point && point.x >= 0 && point.y >= 0 && point.x < width &&
    point.y < height;
  // The title's own buttons and nothing over them (a popup, a panel), twice a second apart.
  const onTitle = async () => (await screen(browser)) === "SCENEMain" &&
    (await pressables(browser)).every((name) => titleButtons.has(name));
  for (let tries = 0; tries < 30; tries++) {
    if (await onTitle()) {
      await sleep(1000);
      if (await onTitle()) return;
    }
    let pressed = false;
    for (const name of wayOut) {
      if (within(await pointOf(browser, name))) {
        // A popup's button may fold away while it settles: then look again.
        await press(browser, name, 2000).catch(() => {});
        pressed = true;
        break;
      }
    }
    if (!pressed) await pressKey(browser, "Escape");
    await sleep(700);
  }
  throw new Error(`cannot get back to the title from ${await screen(browser)}`);
}

/// The shop's four lists, each by its tab and an item only that list shows; the cats' second page.
const shopLists = [["Ride", "btnSkate"], ["Bgm", "btnBgm02"], ["Sound", "btnSound8bit"],
  ["Chara", "btnAqua"]];

async function shop(browser, tour) {
  if (!(await tour.place("the shop", () => pressFor(browser, "btnShop", "SCENEShop", "btnChara")))) {
    return;
  }
  for (const [tab, item] of shopLists) {
    await tour.place(`its ${tab} tab`, () => pressFor(browser, `btn${tab}`, "SCENEShop", item));
  }
  if (await tour.place("the cats' second page", () =>
    pressFor(browser, "btnNext", "SCENEShop", "btnYellow", "btnPrev"))) {
    await press(browser, "btnPrev");
  }
  // The cheapest cat: bought when the fish allow (the popup offers Yes), else the popup says so.
  await tour.place("a purchase (the aqua cat)", async () => {
    await press(browser, "btnAqua");
    await press(browser, "btnItemBuy");
    await until(async () => (await pointOf(browser, "btnPopupYes")) ||
      (await pointOf(browser, "btnPopupOk")), "the purchase popup");
    if (!(await pointOf(browser, "btnPopupYes"))) {
      await press(browser, "btnPopupOk");
      throw new Error("not enough fish (the popup offers no Yes)");
    }
    const written = await savesWritten(browser);
    await press(browser, "btnPopupYes");
    await savesLanded(browser, written, "the purchase saved");
    await until(async () => !(await pointOf(browser, "btnItemBuy")), "the cat owned");
    return "SCENEShop: saved, btnItemBuy gone";
  });
}

async function options(browser, tour) {
  if (!(await tour.place("the options", () =>
    pressFor(browser, "btnOption", "SCENEOption", "sliBgm", "btnTestFlick")))) {
    return;
  }
  await tour.place("its flick-length panel", async () => {
    const shown = await pressFor(browser, "btnTestFlick", "SCENEOption", "btnFlickUpUp");
    await press(browser, "btnPopupOk");
    return shown;
  });
}

async function trophies(browser, tour) {
  await tour.place("the trophies", async () => {
    const shown = await pressFor(browser, "btnTrophy", "SCENEMain", "scrollTrophy");
    // Scrolled to its end, so that every trophy's picture is drawn.
    const list = await pointOf(browser, "scrollTrophy");
    for (let i = 0; i < 6; i++) {
      await browser.drag({ x: list.x, y: list.y + 100 }, { x: list.x, y: list.y - 100 });
    }
    return `${shown}, scrolled`;
  });
}

async function ranking(browser, tour) {
  if (!(await tour.place("the ranking panel", () =>
    pressFor(browser, "btnRanking", "SCENEMain", "btnRankingClose", "btnRankingGlobal")))) {
    return;
  }
  if (await tour.place("its global page", () =>
    pressFor(browser, "btnRankingGlobal", "SCENEMain", "btnRankingBoard0", "btnRankingName"))) {
    await tour.place("its name popup", async () => {
      const shown = await pressFor(browser, "btnRankingName", "SCENEMain", "btnPopupYes");
      await press(browser, "btnPopupNo");
      return shown;
    });
  }
}

/// The story's chapters, then the first chapter read page after page (a tap turns one) until it
/// hands back to them; it is open only to a player who has run 3000 m in all.
async function story(browser, tour) {
  if (!(await tour.place("the story screen", () =>
    pressFor(browser, "btnStory", "SCENEStory", "btnBack")))) {
    return;
  }
  if (!(await pointOf(browser, "btnStory01"))) {
    tour.miss("its first chapter", "locked on this save (the fish-and-distance save needs " +
      "PAWSPRINT_SAVE_FIXTURE)");
    return;
  }
  await tour.place("its first chapter's pages", async () => {
    await pressFor(browser, "btnStory01", "SCENEStory2");
    let taps = 0;
    while ((await screen(browser)) === "SCENEStory2") {
      if (taps >= 60) throw new Error(`still in the chapter after ${taps} taps`);
      await sleep(1500);
      await tapTheMiddle(browser);
      taps++;
    }
    await showing(browser, "SCENEStory", "btnStory01");
    return `SCENEStory2, ${taps} taps to its end, back on SCENEStory`;
  });
}

/// The tutorial played through: each page's OK pressed and, while no page is up, the four lesson
/// gestures in turn (a tap jumps; flicks down, right and left slide, attack and shield; outside a
/// lesson they do nothing, and the course stands still until the lesson's gesture comes), until
/// its last page leads back to the title.
async function tutorial(browser, tour) {
  const entered = await tour.place("the tutorial", async () => {
    await press(browser, "btnGameStart");
    await press(browser, "btnGameModeOn");
    return pressFor(browser, "btnTutorial", "SCENETutorial");
  });
  if (!entered) return;
  await tour.place("its pages and lessons to its end", async () => {
    const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
    const middle = { x: width / 2, y: height * 0.55 };
    const reach = height * 0.35;
    const gestures = [
      () => browser.tap(middle),
      () => browser.drag(middle, { x: middle.x, y: middle.y + reach }),
      () => browser.drag(middle, { x: middle.x + reach, y: middle.y }),
      () => browser.drag(middle, { x: middle.x - reach, y: middle.y }),
    ];
    const end = Date.now() + 300000;
    let pages = 0;
    for (let gesture = 0; (await screen(browser)) === "SCENETutorial"; gesture++) {
      if (Date.now() > end) throw new Error(`still in the tutorial after ${pages} pages`);
      if (await pointOf(browser, "btnPopupOk")) {
        // A closing page's button folds away with it: then there is nothing to press.
        if (await press(browser, "btnPopupOk", 1000).then(() => true, () => false)) pages++;
        await sleep(500);
      } else {
        await gestures[gesture % gestures.length]();
      }
      await sleep(150);
    }
    await showing(browser, "SCENEMain");
    return `SCENETutorial, ${pages} pages' OK pressed, the last back to SCENEMain`;
  });
}

/// Every screen and panel the title leads to, each left again.
async function visitEveryScreen(browser, tour) {
  for (const place of [shop, options, trophies, ranking, story, tutorial]) {
    await place(browser, tour);
    await backToTitle(browser);
  }
}

const server = await startServer();
const browser = await Browser.launch();
try {
  const { client } = browser;
  await client.Performance.enable();
  const transfers = await countTransfers(client);
  const address = server.address + (pictures ? `?pictures=${pictures}` : "");
  const conditions = "844×390 CSS px at DPR 3, touch, 10 Mbit/s and 40 ms";

  const first = await visit(browser, transfers, address, "first");
  const second = await visit(browser, transfers, address, "second");
  const chosen = await browser.evaluate("Module.pictureSet || 'full'");
  const counted = (times) => times.allData === undefined
    ? "until the splash's first frame and 0.5 s" : "until all data was in place and 0.5 s";
  report("first visit: bytes transferred (compressed)", megabytes(first.bytes), "MB",
    `${counted(first)}: ${first.files}`);
  report("second visit: bytes transferred", megabytes(second.bytes), "MB",
    `${counted(second)}: ${second.files}`);
  report("first visit: bytes before the title can open", megabytes(first.beforeTitle), "MB",
    `${conditions}; until its data was in place; goal ≤ 3 MB`);
  for (const [which, times] of [["first", first], ["second", second]]) {
    report(`${which} visit: the loader's progress bar (first paint)`, times.loader.toFixed(0), "ms",
      conditions);
    report(`${which} visit: the splash's first drawn frame`, times.splash.toFixed(0), "ms",
      `${conditions}; goal ${which === "first" ? 8000 : 1500} ms`);
    report(`${which} visit: the title's data in place`, times.titleData?.toFixed(0) ?? "–", "ms",
      conditions);
    report(`${which} visit: the title, after a tap at the end of the splash's fade-in`,
      times.title.toFixed(0), "ms", `${conditions}; of it waiting for data ` +
      `${Math.max(0, times.title - times.splash - splashFadeInMs - splashFadeOutMs).toFixed(0)} ms` +
      (which === "first" ? "; goal ≤ 3000 ms" : ""));
    report(`${which} visit: all data in place`,
      times.allData === undefined ? "–" : times.allData.toFixed(0), "ms",
      times.allData === undefined ? `${conditions}; the page did not tell (no pawsprint-all-data ` +
        `mark nor pawsprintAllDataMs within ${allDataWaitMs[which] / 1000} s of the splash)`
        : conditions);
  }

  // The tour starts from a save that can buy and read a chapter, when the fixture can make one.
  let save = "a fresh save";
  if (process.env.PAWSPRINT_SAVE_FIXTURE) {
    await storeAndReload(browser, madeSave(5000, 3000));
    await waitForScreen(browser, "SCENEFirst");
    await allDataInPlace(browser, allDataWaitMs.second);
    save = "a save of 5000 fish and 3000 m run in all";
  } else {
    await browser.goto(address);  // the visits ended on the title
    await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame");
    await waitForScreen(browser, "SCENEFirst");
    await allDataInPlace(browser, allDataWaitMs.second);
  }
  const tour = new Tour();
  const heaps = sampleHeaps(browser);
  await tour.place("the splash", () => showing(browser, "SCENEFirst"));
  await toTitle(browser);
  await tour.place("the title", () => showing(browser, "SCENEMain", "btnGameStart", "btnShop"));
  const frames = await runScreenFrames(browser, tour);
  if (touring) {
    await backToTitle(browser);
    await visitEveryScreen(browser, tour);
  }
  await heaps.stop();
  const missed = browser.console.filter((line) => /cannot load '/.test(line)).length;
  const places = tour.reached.length + tour.missed.length;
  report("heap tour: screens and panels reached", `${tour.reached.length} of ${places}`, "",
    `from ${save}; reached: ${tour.reached.join(", ")}; not reached: ` +
    (tour.missed.join("; ") || "none"));
  const over = `over the heap tour (its row), ${chosen} pictures, ${missed} files missed`;
  report("WebAssembly heap at its peak (memory size)", megabytes(heaps.peaks.wasm), "MB",
    `${over}; goal < 128 MB`);
  report("WebAssembly heap in use at its peak (malloc)", megabytes(heaps.peaks.inUse), "MB", over);
  report("JavaScript heap at its peak, used / total", `${megabytes(heaps.peaks.jsUsed)} / ` +
    megabytes(heaps.peaks.jsTotal), "MB", over);

  const where = `run screen, easy, no input, SwiftShader, ${frames.count} frames`;
  const stat = (values) => `${median(values).toFixed(2)} / ${quantile(values, 0.99).toFixed(2)}`;
  report("run screen: frame interval, median / p99", stat(frames.interval), "ms", where);
  report("run screen: CPU time per frame in the main loop, median / p99", stat(frames.work), "ms",
    where);
  report("run screen: of it in WebGL calls, median / p99", stat(frames.webGl), "ms", where);
  report("run screen: of it in our code, median / p99", stat(frames.program), "ms", where);
} finally {
  await browser.close();
  server.stop();
}
