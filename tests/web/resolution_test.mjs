// The drawing resolution keeps up with the frames, in Debian's headless Chromium at a phone's
// size (844 x 390 CSS pixels, 3 device pixels each), whose WebGL is a software one
// (SwiftShader): the page draws at one pixel per CSS pixel and says why in the console, touches
// still land on the buttons they touch, and ?pixels=N asks for another resolution.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, withBrowser } from "./browser.mjs";
import { openGame, toTitle, until } from "./game.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

const canvasRatio = (browser) => browser.evaluate("Module.canvas.width / Module.canvas.clientWidth");

test("software WebGL draws at one pixel per CSS pixel, and says so", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    await until(async () => Math.abs((await canvasRatio(browser)) - 1) < 0.01, "the canvas at one pixel per CSS pixel");
    assert.ok(browser.console.some((line) =>
      /drawing at 1 pixels per CSS pixel of the screen's 3 \(WebGL is a software one: .*SwiftShader/.test(line)),
    browser.console.join("\n"));
    await toTitle(browser);  // the touches find the splash and the bonus popup's button
  });
});

test("?pixels=N draws at N pixels per CSS pixel, at most the screen's", async () => {
  for (const [asked, drawn] of [[2, 2], [5, 3]]) {
    await withBrowser(async (browser) => {
      await openGame(browser, `${server.address}?pixels=${asked}`);
      await until(async () => Math.abs((await canvasRatio(browser)) - drawn) < 0.01,
        `the canvas at ${drawn} pixels per CSS pixel`);
    });
  }
});
