// The monkey soak in the page: seeded random input (tests/web/monkey.mjs) at real speed for N
// minutes in Debian's headless Chromium at a phone's landscape size. Every half minute the save
// is read back from IndexedDB, where the page stores it, and checked by the game's own code
// (save_fixture check: it opens cleanly and keeps the player-data rules against the one before),
// and the tab's memory is sampled: the WebAssembly heap (its size, and what malloc holds) and the
// JavaScript heap. After the warm-up (the first fifth, at most five minutes) the memory must stay
// flat. Fails on a broken rule, an exception in the page, a file the game misses (the page loads
// one picture set and one language) or memory that keeps growing.
//   node tests/web/soak.mjs --minutes N [--seed S] [--out DIR]
// Environment: PAWSPRINT_SITE (default build/web/site), PAWSPRINT_SAVE_FIXTURE (the save_fixture
// program). DIR keeps the trace, the samples and every save read back.
import { spawnSync } from "node:child_process";
import { appendFileSync, mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser, startServer } from "./browser.mjs";
import { openGame } from "./game.mjs";
import { Monkey } from "./monkey.mjs";

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
}
const minutes = Number(option("--minutes", "30"));
const seed = Number(option("--seed", "1"));
const out = option("--out", "") || mkdtempSync(join(tmpdir(), "pawsprint-web-soak-"));
const fixtureTool = process.env.PAWSPRINT_SAVE_FIXTURE;
if (!fixtureTool || !(minutes > 0)) {
  console.error("usage: PAWSPRINT_SAVE_FIXTURE=PROGRAM node tests/web/soak.mjs --minutes N " +
    "[--seed S] [--out DIR]");
  process.exit(2);
}
mkdirSync(join(out, "saves"), { recursive: true });

const sampleEveryMs = 30 * 1000;
// A step (the longest drags a few seconds) or a sample that takes longer means the page hangs.
const stepTimeoutMs = 60 * 1000;

/// `promise`, or a failure naming `what` once it has taken longer than the step's limit.
function withinLimit(promise, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page stopped answering during ${what}`)),
      stepTimeoutMs);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}
const warmUpMs = Math.min(5 * 60 * 1000, minutes * 60 * 1000 / 5);
// Memory that grows after the warm-up by more than this share fails the soak.
const allowedGrowth = 0.1;

// The stored save as IndexedDB holds it (Emscripten's IDBFS: one database per mount point).
const readStoredSave = `new Promise((resolve, reject) => {
  const open = indexedDB.open("/save");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(null); return; }
    const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get("/save/save.dat");
    get.onsuccess = () => { db.close(); resolve(get.result ? Array.from(get.result.contents) : null); };
    get.onerror = () => { db.close(); reject(get.error); };
  };
})`;

async function sampleMemory(browser) {
  // Collected first, so that the JavaScript heap shows what is held rather than when V8 last ran.
  await browser.client.HeapProfiler.collectGarbage();
  const [wasm, inUse] = await browser.evaluate("[Module.HEAP8.length, Module._pawsprint_heap_in_use()]");
  const { metrics } = await browser.client.Performance.getMetrics();
  const metric = (name) => metrics.find((m) => m.name === name)?.value || 0;
  return { wasm, inUse, jsUsed: metric("JSHeapUsedSize"), jsTotal: metric("JSHeapTotalSize") };
}

const mb = (bytes) => (bytes / 1e6).toFixed(1);

/// Growth of `key` after the warm-up: the highest of the last third of the samples against the
/// highest of the first third, as a share.
function growth(samples, key) {
  const steady = samples.filter((s) => s.at >= warmUpMs);
  if (steady.length < 3) return { first: NaN, last: NaN, share: 0 };
  const third = Math.max(1, Math.floor(steady.length / 3));
  const first = Math.max(...steady.slice(0, third).map((s) => s[key]));
  const last = Math.max(...steady.slice(-third).map((s) => s[key]));
  return { first, last, share: (last - first) / first };
}

const server = await startServer();
const browser = await Browser.launch();
const tracePath = join(out, "trace.txt");
writeFileSync(tracePath, "");
const samples = [];
const failures = [];
let steps = 0;
let savesChecked = 0;
try {
  await browser.client.Performance.enable();
  // A dialog would stop the page's scripts, and every call into it, until someone answers.
  browser.client.Page.javascriptDialogOpening(({ type, message }) => {
    failures.push(`the page opened a ${type} dialog: ${message}`);
    browser.client.Page.handleJavaScriptDialog({ accept: false }).catch(() => {});
  });
  // Pages the game opens (sharing, the creator's homepage) are closed at once and the game's tab
  // brought back, as a player returns from them: a tab in the background takes no touches.
  const { Target } = browser.client;
  const { targetInfo: own } = await Target.getTargetInfo();
  let pagesClosed = 0;
  const closeOpened = ({ targetInfo }) => {
    if (targetInfo.type !== "page" || targetInfo.targetId === own.targetId ||
        !/^https?:/.test(targetInfo.url) || targetInfo.url.startsWith(server.address)) return;
    pagesClosed++;
    Target.closeTarget({ targetId: targetInfo.targetId })
      .then(() => Target.activateTarget({ targetId: own.targetId })).catch(() => {});
  };
  Target.targetCreated(closeOpened);
  Target.targetInfoChanged(closeOpened);
  await openGame(browser, server.address);
  const monkey = new Monkey(browser, seed);
  const start = Date.now();
  let nextSample = start;
  let previousSave = null;
  while (Date.now() - start < minutes * 60 * 1000 && !failures.length) {
    const done = await withinLimit(monkey.step(), `step ${steps + 1}`);
    steps++;
    appendFileSync(tracePath, `${((Date.now() - start) / 1000).toFixed(1)} ${done}\n`);
    // A file the game asks for and the page did not download is as bad as a crash.
    const exceptions = browser.console.filter((line) =>
      /^exception:|Aborted|RuntimeError|cannot load '/.test(line));
    if (exceptions.length) {
      failures.push(`the page failed after step ${steps}: ${exceptions[0]}`);
      break;
    }
    if (Date.now() < nextSample) continue;
    nextSample += sampleEveryMs;

    const at = Date.now() - start;
    samples.push({ at, step: steps, ...(await withinLimit(sampleMemory(browser), "a sample")) });
    const bytes = await withinLimit(browser.evaluate(readStoredSave), "reading the save back");
    if (!bytes) continue;  // nothing saved yet
    const file = join(out, "saves", `${String(samples.length).padStart(4, "0")}.dat`);
    writeFileSync(file, Buffer.from(bytes));
    const checked = spawnSync(fixtureTool, ["check", ...(previousSave ? [previousSave] : []), file],
      { encoding: "utf8" });
    savesChecked++;
    if (checked.status !== 0) {
      failures.push(`the save read back after step ${steps} breaks the rules:\n` +
        checked.stdout + checked.stderr);
      break;
    }
    previousSave = file;
  }
  samples.push({ at: Date.now() - start, step: steps,
    ...(await withinLimit(sampleMemory(browser), "the last sample")) });
  const pressed = [...monkey.presses].sort((a, b) => b[1] - a[1]).slice(0, 12)
    .map(([name, count]) => `${name} ${count}`).join(", ");
  console.log(`web soak: seed ${seed}, ${minutes} min, ${steps} steps, ${savesChecked} saves ` +
    `read back and checked, ${monkey.escapes} escapes, ${pagesClosed} pages the game opened ` +
    `closed; most pressed: ${pressed}`);
} catch (error) {
  failures.push(`${error.message} (after step ${steps}; the trace's last line is the step)`);
} finally {
  writeFileSync(join(out, "samples.json"), JSON.stringify(samples, null, 1));
  await withinLimit(browser.close(), "closing").catch(() => browser.process.kill());
  server.stop();
}

console.log("minute  step  wasm heap MB  in use MB  JS heap used/total MB");
for (const s of samples) {
  console.log(`${(s.at / 60000).toFixed(1).padStart(6)} ${String(s.step).padStart(5)} ` +
    `${mb(s.wasm).padStart(13)} ${mb(s.inUse).padStart(10)}  ${mb(s.jsUsed)}/${mb(s.jsTotal)}`);
}
for (const [key, what] of [["wasm", "WebAssembly heap size"], ["inUse", "WebAssembly heap in use"],
  ["jsUsed", "JavaScript heap used"]]) {
  const { first, last, share } = growth(samples, key);
  console.log(`web soak: ${what} after warm-up (${(warmUpMs / 60000).toFixed(1)} min): ` +
    `${mb(first)} MB -> ${mb(last)} MB (${(share * 100).toFixed(1)}%)`);
  if (share > allowedGrowth) failures.push(`the ${what} grew by ${(share * 100).toFixed(1)}% after warm-up`);
}
console.log(`web soak: trace, samples and saves in ${out}`);
if (failures.length) {
  console.error("web soak FAILED: " + failures.join("\n"));
  process.exit(1);
}
