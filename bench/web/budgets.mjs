// A phone's budgets for the web build, in Debian's headless Chromium at a phone's landscape size
// (844 x 390 CSS pixels, three device pixels each, touch) on a link throttled through the DevTools
// protocol (the page's and its service worker's): bytes and times of a first and a second visit, the heaps over a run, a retry and a
// visit to every screen, and the run screen's frames with the CPU time spent in the program's
// frame and in WebGL calls. Run by scripts/bench --web, pinned to the benchmark's cores; prints
// one tab-separated line per figure: "web", figure, value, unit, note.
//   node bench/web/budgets.mjs [--pictures full|half]   (the page's choice when not given)
// Environment: PAWSPRINT_SITE (default build/web/site), RUN_SECONDS (run-screen frames to
// measure, default 20).
import { Browser, startServer, sleep } from "../../tests/web/browser.mjs";
import { pressKey } from "../../tests/web/monkey.mjs";
import { openGame, pointOf, press, screen, toTitle, until, waitForScreen }
  from "../../tests/web/game.mjs";

// The link of the goals: 10 Mbit/s down and up, 40 ms each way.
const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const runSeconds = Number(process.env.RUN_SECONDS || 20);
const pictures = (() => {
  const at = process.argv.indexOf("--pictures");
  return at > 0 ? process.argv[at + 1] : "";
})();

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
  client.on("Network.loadingFinished", ({ requestId, encodedDataLength }, sessionId) => {
    const id = key(sessionId, requestId);
    if (fromWorker.has(id)) return;
    const name = names.get(id) || requestId;
    counted.bytes += encodedDataLength;
    counted.files.set(name, (counted.files.get(name) || 0) + encodedDataLength);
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

/// One visit of the page: bytes on the wire, the loader's first paint and the splash's first
/// frame, in ms from the navigation's start.
async function visit(browser, transfers, address) {
  await browser.goto("about:blank");
  transfers.bytes = 0;
  transfers.files.clear();
  await browser.goto(address);
  await browser.waitFor("performance.getEntriesByName('pawsprint-first-frame').length",
    "the splash's first frame", 180000);
  await waitForScreen(browser, "SCENEFirst");
  await sleep(500);  // anything the page fetches just after its first frame counts too
  const [loader, splash] = await browser.evaluate(`[
    (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime,
    performance.getEntriesByName("pawsprint-first-frame")[0].startTime]`);
  const files = [...transfers.files].map(([name, bytes]) => `${name} ${megabytes(bytes)}`);
  return { bytes: transfers.bytes, loader, splash, files: files.join(", ") };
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

/// The run screen's frames on easy: measured while the cat runs, a retry after each fall.
async function runScreenFrames(browser) {
  await browser.evaluate(frameTimer);
  await press(browser, "btnGameStart");
  await press(browser, "btnGameModeOn");
  await press(browser, "btnEasy");
  await waitForScreen(browser, "SCENEGame");
  let retries = 0;
  const until = Date.now() + Math.max(90, 4 * runSeconds) * 1000;
  await sleep(2000);  // past the run's opening
  for (;;) {
    await browser.evaluate("pawsprintFrames.measuring = true");
    while (!(await pointOf(browser, "btnRetry")) && !(await pointOf(browser, "btnSkip"))) {
      await sleep(250);
      const count = await browser.evaluate("pawsprintFrames.frames.length");
      if (count >= runSeconds * 60 || Date.now() > until) break;
    }
    await browser.evaluate("pawsprintFrames.measuring = false");
    const count = await browser.evaluate("pawsprintFrames.frames.length");
    if ((count >= runSeconds * 60 || Date.now() > until) && retries > 0) break;
    // The result: past a revival offer, then a retry.
    if (await pointOf(browser, "btnSkip")) await press(browser, "btnSkip");
    await press(browser, "btnRetry", 30000);
    retries++;
    await waitForScreen(browser, "SCENEGame");
    await sleep(2000);
  }
  const frames = await browser.evaluate("pawsprintFrames.frames");
  const intervals = frames.slice(1).map(([start], i) => start - frames[i][0]).filter((ms) => ms < 250);
  return {
    retries,
    count: frames.length,
    interval: intervals,
    work: frames.map(([, work]) => work),
    webGl: frames.map(([, , webGl]) => webGl),
    program: frames.map(([, work, webGl]) => work - webGl),
  };
}

/// Back to the title from any screen or panel, by the buttons that close or leave things, or the
/// back key where none is within the canvas.
async function backToTitle(browser) {
  const wayOut = ["btnBack", "btnPopView", "btnSkip", "btnPopupNo", "btnPopupOk",
    "btnGameOverBackMain", "btnPauseBackMain"];
  const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
  const within = (point) => point && point.x >= 0 && point.y >= 0 && point.x < width &&
    point.y < height;
  for (let tries = 0; tries < 30; tries++) {
    if ((await screen(browser)) === "SCENEMain" && (await pointOf(browser, "btnShop"))) return;
    let pressed = false;
    for (const name of wayOut) {
      if (within(await pointOf(browser, name))) {
        await press(browser, name);
        pressed = true;
        break;
      }
    }
    if (!pressed) await pressKey(browser, "Escape");
    await sleep(700);
  }
  throw new Error(`cannot get back to the title from ${await screen(browser)}`);
}

/// Every screen and panel the title leads to, each left again; one that cannot be reached is
/// noted and the tour goes on.
async function visitEveryScreen(browser) {
  const seen = [];
  const visit = async (name, enter) => {
    try {
      await enter();
      await sleep(3000);
      seen.push(`${name} (${await screen(browser)})`);
    } catch (error) {
      seen.push(`${name} not reached (${error.message})`);
    }
    await backToTitle(browser);
  };
  for (const name of ["btnShop", "btnOption", "btnTrophy", "btnRanking", "btnStory"]) {
    await visit(name.slice(3), () => press(browser, name));
  }
  // The tutorial is behind the equipment panel.
  await visit("Tutorial", async () => {
    await press(browser, "btnGameStart");
    await press(browser, "btnTutorial");
    await waitForScreen(browser, "SCENETutorial");
    await sleep(2000);
  });
  return seen;
}

const server = await startServer();
const browser = await Browser.launch();
try {
  const { client } = browser;
  await client.Performance.enable();
  const transfers = await countTransfers(client);
  const address = server.address + (pictures ? `?pictures=${pictures}` : "");
  const conditions = "844×390 CSS px at DPR 3, touch, 10 Mbit/s and 40 ms";

  const first = await visit(browser, transfers, address);
  const second = await visit(browser, transfers, address);
  const chosen = await browser.evaluate("Module.pictureSet || 'full'");
  report("first visit: bytes transferred (compressed)", megabytes(first.bytes), "MB", first.files);
  report("second visit: bytes transferred", megabytes(second.bytes), "MB", second.files);
  for (const [which, times] of [["first", first], ["second", second]]) {
    report(`${which} visit: the loader's progress bar (first paint)`, times.loader.toFixed(0), "ms",
      conditions);
    report(`${which} visit: the splash's first drawn frame`, times.splash.toFixed(0), "ms",
      `${conditions}; goal ${which === "first" ? 8000 : 1500} ms`);
  }

  const heaps = sampleHeaps(browser);
  await toTitle(browser);
  const frames = await runScreenFrames(browser);
  await backToTitle(browser);
  const seen = await visitEveryScreen(browser);
  await heaps.stop();
  const missed = browser.console.filter((line) => /cannot load '/.test(line)).length;
  const tour = `a run, ${frames.retries} retries, ${seen.join(", ")}; ${chosen} pictures, ` +
    `${missed} files missed`;
  report("WebAssembly heap at its peak (memory size)", megabytes(heaps.peaks.wasm), "MB",
    `${tour}; goal < 128 MB`);
  report("WebAssembly heap in use at its peak (malloc)", megabytes(heaps.peaks.inUse), "MB", tour);
  report("JavaScript heap at its peak, used / total", `${megabytes(heaps.peaks.jsUsed)} / ` +
    megabytes(heaps.peaks.jsTotal), "MB", tour);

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
