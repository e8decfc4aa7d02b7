// The game in the page as the browser tests and the screenshots see it: which screen is up, where
// a button is, and touches that press it, all through the page's probe (web/page_probe.cpp); and
// saves made by the game's own code (tests/web/save_fixture) put in the page's store.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { sleep } from "./browser.mjs";

// Curtains and panels take up to about a second; a button is pressed once it has settled.
const settle = 900;

export async function until(probe, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

export const screen = (browser) => browser.evaluate("Module.UTF8ToString(Module._pawsprint_screen())");
export const touchesDown = (browser) => browser.evaluate("Module._pawsprint_touches_down()");
export const frameLoopRunning = (browser) => browser.evaluate("Module._pawsprint_frame_loop_running()");

export async function waitForScreen(browser, name, timeoutMs = 20000) {
  await until(async () => (await screen(browser)) === name, `the screen ${name}`, timeoutMs)
    .catch((error) => {
      throw new Error(`${error.message} (on ${name}?); page console:\n` +
        browser.console.slice(-20).join("\n"));
    });
}

/// Where a finger could press the button `name` now, in CSS pixels; null when nowhere.
export async function pointOf(browser, name) {
  const text = await browser.evaluate(
    `Module.ccall("pawsprint_pressable_at", "string", ["string"], [${JSON.stringify(name)}])`);
  if (!text) return null;
  const [x, y] = text.split(" ").map(Number);
  const ratio = await browser.evaluate("Module.canvas.width / Module.canvas.clientWidth");
  return { x: x / ratio, y: y / ratio };
}

/// The names of every widget a finger could press now on the canvas (within the page).
export async function pressables(browser) {
  const [text, ratio, width, height] = await browser.evaluate(`[
    Module.UTF8ToString(Module._pawsprint_pressables()),
    Module.canvas.width / Module.canvas.clientWidth, innerWidth, innerHeight]`);
  return text.split("\n").filter(Boolean).map((line) => line.split(" "))
    .filter(([, x, y]) => x / ratio >= 0 && y / ratio >= 0 && x / ratio < width &&
      y / ratio < height)
    .map(([name]) => name);
}

/// Waits for the button, lets it settle and taps it once; a button off the screen fails, as a
/// finger could not reach it.
export async function press(browser, name, timeoutMs = 15000) {
  await until(() => pointOf(browser, name), `the button ${name}`, timeoutMs);
  await sleep(settle);
  const point = await until(() => pointOf(browser, name), `the button ${name} after settling`,
    timeoutMs);
  const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
  if (!(point.x >= 0 && point.x < width && point.y >= 0 && point.y < height)) {
    throw new Error(`the button ${name} is off the ${width} x ${height} screen, at ` +
      `(${Math.round(point.x)}, ${Math.round(point.y)})`);
  }
  await browser.tap(point);
}

/// Opens the page at `address` and waits for the splash.
export async function openGame(browser, address) {
  await browser.goto(address);
  await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame");
  await waitForScreen(browser, "SCENEFirst");
}

/// A tap in the middle of the page (the splash and the story's pages take one anywhere).
export async function tapTheMiddle(browser) {
  const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
  await browser.tap({ x: width / 2, y: height / 2 });
}

/// From the splash to the title, past the login bonus of a save on its first day (every save the
/// tests start from).
export async function toTitle(browser) {
  await sleep(3000);  // the splash waits and fades in (about 2 s) before it takes a touch
  await tapTheMiddle(browser);
  await waitForScreen(browser, "SCENEMain");
  await press(browser, "btnPopupOk");
  await until(async () => !(await pointOf(browser, "btnPopupOk")), "the bonus popup closed");
}

/// Runs the save_fixture program that PAWSPRINT_SAVE_FIXTURE names; its output.
export function saveFixture(...args) {
  const tool = process.env.PAWSPRINT_SAVE_FIXTURE;
  if (!tool) throw new Error("PAWSPRINT_SAVE_FIXTURE names no save_fixture program");
  const run = spawnSync(tool, args, { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`save_fixture ${args.join(" ")}: ${run.stderr}`);
  return run.stdout;
}

/// The bytes of a save the fixture writes (`save_fixture write FILE ...writeArgs`).
export function madeSave(...writeArgs) {
  const folder = mkdtempSync(join(tmpdir(), "pawsprint-fixture-"));
  try {
    const file = join(folder, "save.dat");
    saveFixture("write", file, ...writeArgs.map(String));
    return Array.from(readFileSync(file));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/// The fish and cats of a save, read by the game's own code.
export function describeSave(bytes) {
  const folder = mkdtempSync(join(tmpdir(), "pawsprint-save-"));
  try {
    const file = join(folder, "save.dat");
    writeFileSync(file, Buffer.from(bytes));
    const text = saveFixture("show", file);
    return {
      fish: Number(/fish (-?\d+)/.exec(text)[1]),
      cats: /cats(.*)/.exec(text)[1].trim().split(/\s+/).filter(Boolean).map(Number),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/// The bytes of `file` as IndexedDB holds it (not the page's copy in memory), null when it holds
/// none.
export async function databaseFile(browser, file = "/save/save.dat") {
  return browser.evaluate(`new Promise((resolve, reject) => {
    const request = indexedDB.open("/save");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const database = request.result;
      if (!database.objectStoreNames.contains("FILE_DATA")) {
        database.close();
        resolve(null);
        return;
      }
      const read = database.transaction("FILE_DATA").objectStore("FILE_DATA").get(${JSON.stringify(file)});
      read.onerror = () => reject(read.error);
      read.onsuccess = () => {
        database.close();
        resolve(read.result && read.result.contents ? Array.from(read.result.contents) : null);
      };
    };
  })`);
}

/// 1 when the widget `name` shows on the running screen.
export const showing = (browser, name) =>
  browser.evaluate(`Module.ccall("pawsprint_showing", "number", ["string"], [${JSON.stringify(name)}])`);

/// How many times the page has written its saves to IndexedDB.
export const savesWritten = (browser) => browser.evaluate("Module.savesWritten");

/// Waits until IndexedDB holds every save asked for since `written` writes had landed: a write
/// under way when the game saved again ends first, and the newer one follows it.
export async function savesLanded(browser, written, what) {
  await until(async () => (await savesWritten(browser)) > written &&
    !(await browser.evaluate("Module.savesPending()")), what);
}

/// The bytes of `file` in the page's store, null when there is none.
export async function storedSave(browser, file = "/save/save.dat") {
  const name = JSON.stringify(file);
  return browser.evaluate(
    `FS.analyzePath(${name}).exists ? Array.from(FS.readFile(${name})) : null`);
}

/// Replaces the stored save with `bytes` and reloads, as if the tab had been closed and opened.
export async function storeAndReload(browser, bytes) {
  const written = await savesWritten(browser);
  await browser.evaluate(`FS.writeFile("/save/save.dat", new Uint8Array(${JSON.stringify(bytes)}));
    Module.persistSaves(); true`);
  await savesLanded(browser, written, "the save written to IndexedDB");
  await browser.reload();
  await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
}
