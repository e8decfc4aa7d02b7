// The game in the page as the browser tests and the screenshots see it: which screen is up, where
// a button is, and touches that press it, all through the page's probe (web/page_probe.cpp).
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

/// Waits for the button, lets it settle and taps it once; a button off the screen fails, as a
/// finger could not reach it.
export async function press(browser, name, timeoutMs = 15000) {
  await until(() => pointOf(browser, name), `the button ${name}`, timeoutMs);
  await sleep(settle);
  const point = await pointOf(browser, name);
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

/// From the splash to the title, past the login bonus of a save on its first day (every save the
/// tests start from).
export async function toTitle(browser) {
  await sleep(3000);  // the splash waits and fades in (about 2 s) before it takes a touch
  const [width, height] = await browser.evaluate("[innerWidth, innerHeight]");
  await browser.tap({ x: width / 2, y: height / 2 });
  await waitForScreen(browser, "SCENEMain");
  await press(browser, "btnPopupOk");
  await until(async () => !(await pointOf(browser, "btnPopupOk")), "the bonus popup closed");
}

