// What the page does from the player's first touch on, in Debian's headless Chromium at a phone's
// landscape size: the sound starts only then (the browser refuses it before), the music plays at
// the options' volumes and pauses with a hidden tab; the page asks for full screen; and the
// keyboard drives the game as on the desktop, Escape included while in full screen.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, sleep, withBrowser } from "./browser.mjs";
import { frameLoopRunning, openGame, pointOf, press, toTitle, until, waitForScreen } from "./game.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

const audioState = (browser) => browser.evaluate("Module.SDL2.audioContext.state");
const mixedFrames = (browser) => browser.evaluate("Module._pawsprint_mixed_frames()");
const focused = (browser) => browser.evaluate("Module.UTF8ToString(Module._pawsprint_focused())");
const fullScreen = (browser) =>
  browser.evaluate("document.fullscreenElement === document.documentElement");

/// The mixer as the page's probe reads it: volumes 0-128, and whether its music plays or pauses.
async function mixer(browser) {
  const text = await browser.evaluate("Module.UTF8ToString(Module._pawsprint_mixer())");
  assert.ok(text, "the mixer is open");
  const [music, effects, playing, paused] = text.split(" ").map(Number);
  return { music, effects, playing: playing === 1, paused: paused === 1 };
}

/// The loudest sample the mixer sends out over `ms`, and the sample frames it mixed meanwhile.
async function listen(browser, ms = 700) {
  const frames = await mixedFrames(browser);
  await browser.evaluate("Module._pawsprint_loudest_mixed()");
  await sleep(ms);
  return {
    loudest: await browser.evaluate("Module._pawsprint_loudest_mixed()"),
    frames: (await mixedFrames(browser)) - frames,
  };
}

/// Drags the slider `name` to its left (0 %) or right (100 %) end and beyond.
async function slideToEnd(browser, name, end) {
  await until(() => pointOf(browser, name), `the slider ${name}`);
  const centre = await pointOf(browser, name);
  const width = await browser.evaluate("innerWidth");
  await browser.drag(centre, { x: end === "left" ? 1 : width - 1, y: centre.y });
}

// Quieter than this is silence; the title's music peaks far above it.
const silence = 0.01;

test("sound starts with the first touch and the music follows the options and the tab",
  async () => {
    await withBrowser(async (browser) => {
      await openGame(browser, server.address);
      await sleep(1000);
      assert.equal(await audioState(browser), "suspended", "the browser holds sound back");
      assert.equal(await mixedFrames(browser), 0, "nothing is mixed before the first touch");

      await toTitle(browser);
      await until(async () => (await audioState(browser)) === "running", "the audio running");
      await until(async () => (await listen(browser, 300)).loudest > 0.05, "the title's music");
      const heard = await mixer(browser);
      assert.ok(heard.playing && !heard.paused, "the mixer plays the music");

      // The options' sliders set the mixer's volumes: the music at 0 is silence, at 100 % loud.
      await press(browser, "btnOption");
      await waitForScreen(browser, "SCENEOption");
      await sleep(900);
      await slideToEnd(browser, "sliBgm", "left");
      assert.equal((await mixer(browser)).music, 0);
      const muted = await listen(browser);
      assert.ok(muted.frames > 0, "the mixer still runs");
      assert.ok(muted.loudest < silence, `the music at 0 is silent (${muted.loudest})`);
      await slideToEnd(browser, "sliBgm", "right");
      assert.equal((await mixer(browser)).music, 128);
      await until(async () => (await listen(browser, 300)).loudest > 0.05, "the music loud again");
      await slideToEnd(browser, "sliSound", "left");
      assert.equal((await mixer(browser)).effects, 0);
      await slideToEnd(browser, "sliSound", "right");
      assert.equal((await mixer(browser)).effects, 128);

      // A hidden tab pauses the music (the output keeps running, silent); back, it plays on.
      await browser.setHidden(true);
      await until(async () => (await mixer(browser)).paused, "the music paused", 5000);
      const hidden = await listen(browser);
      assert.ok(hidden.loudest < silence, `a hidden tab is silent (${hidden.loudest})`);
      await browser.setHidden(false);
      await until(async () => !(await mixer(browser)).paused, "the music playing again", 5000);
      await until(async () => (await listen(browser, 300)).loudest > 0.05, "the music heard again");
    });
  });

test("the first tap asks for full screen", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    assert.equal(await fullScreen(browser), false, "not before a touch: the browser refuses it");
    await browser.tap({ x: 400, y: 200 });
    await until(() => fullScreen(browser), "the page in full screen", 5000);
    const [canvas, page] = await browser.evaluate(
      "[Module.canvas.clientWidth, innerWidth]");
    assert.equal(canvas, page, "the canvas still fills the page");
  });
});

test("the keyboard moves the focus and presses buttons, and Escape pauses a run", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    await toTitle(browser);
    await until(() => fullScreen(browser), "the page in full screen", 5000);
    await sleep(900);

    // The arrows move the focus over the title's buttons; Return presses the focused one.
    const seen = [];
    while (seen.length < 8 && (await focused(browser)) !== "btnGameStart") {
      await browser.keyPress("ArrowDown");
      seen.push(await focused(browser));
    }
    assert.equal(await focused(browser), "btnGameStart", `the focus went ${seen.join(", ")}`);
    assert.equal(await pointOf(browser, "btnGameModeOn"), null);
    await browser.keyPress("Enter");
    await until(() => pointOf(browser, "btnGameModeOn"), "the game modes after Return");

    await press(browser, "btnGameModeOn");
    await press(browser, "btnEasy");
    await waitForScreen(browser, "SCENEGame");
    await sleep(3500);  // the run's opening

    // Escape opens the pause panel, in full screen too, and closes it again.
    await browser.keyPress("Escape");
    await until(() => pointOf(browser, "btnPauseBackMain"), "the pause panel after Escape", 5000);
    assert.ok(await fullScreen(browser), "Escape went to the game, not to leave full screen");
    await browser.keyPress("Escape");
    await until(async () => !(await pointOf(browser, "btnPauseBackMain")),
      "the pause panel closed by Escape", 5000);
    assert.equal(await frameLoopRunning(browser), 1);
  });
});
