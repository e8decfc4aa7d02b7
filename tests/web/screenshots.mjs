// The README's pictures of the web build, from headless Chromium at a phone's landscape size
// (844 x 390 CSS pixels at 3 device pixels each): the splash, the title, the shop with a cat
// chosen, a run and its result.
//   node tests/web/screenshots.mjs OUTPUT-FOLDER     (scripts/web-screenshots)
import { join } from "node:path";
import { Browser, startServer, sleep } from "./browser.mjs";
import { openGame, pointOf, press, toTitle, until, waitForScreen } from "./game.mjs";

const out = process.argv[2] || "docs/screenshots";
const server = await startServer();
const browser = await Browser.launch();
try {
  // At the phone's three pixels per CSS pixel, which the page would lower for SwiftShader.
  await openGame(browser, `${server.address}?pixels=3`);
  await sleep(2500);
  await browser.screenshot(join(out, "web-splash.png"));
  await toTitle(browser);
  await sleep(1000);
  await browser.screenshot(join(out, "web-title.png"));
  await press(browser, "btnShop");
  await waitForScreen(browser, "SCENEShop");
  await press(browser, "btnAqua");
  await sleep(1000);
  await browser.screenshot(join(out, "web-shop.png"));
  await press(browser, "btnPopView");
  await waitForScreen(browser, "SCENEMain");
  await press(browser, "btnGameStart");
  await press(browser, "btnGameModeOn");
  await press(browser, "btnEasy");
  await waitForScreen(browser, "SCENEGame");
  await sleep(4500);
  await browser.screenshot(join(out, "web-run.png"));
  // Nobody plays: the cat runs into the course until the run ends and the result counts up.
  await until(() => pointOf(browser, "btnGameOverBackMain"), "the result", 120000);
  await sleep(4000);
  await browser.screenshot(join(out, "web-result.png"));
  console.log(`screenshots: web-splash, web-title, web-shop, web-run and web-result in ${out}`);
} finally {
  await browser.close();
  server.stop();
}
