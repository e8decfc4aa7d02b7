// Pictures of the web build on phones' engines at a phone's landscape size (844 x 390): the title
// and a run in WebKitGTK and Firefox ESR (on a virtual display), and the name picker with the
// page's text field (for a phone's own keyboard) and with the game's own keyboard (for a gamepad)
// in English and Japanese, from Chromium.
//   node tests/web/engine_screenshots.mjs OUTPUT-FOLDER     (scripts/web-screenshots)
import { join } from "node:path";
import { Browser, sleep, startServer } from "./browser.mjs";
import { launchEngine, startDisplay } from "./engines.mjs";
import { openGame, press, toTitle, until, waitForScreen } from "./game.mjs";

const out = process.argv[2] || "docs/screenshots";
const server = await startServer();
const display = await startDisplay();
try {
  for (const engine of ["webkit", "firefox"]) {
    const browser = await launchEngine(engine, { display: display.display });
    try {
      await openGame(browser, server.address);
      // As on an iPhone, no full screen: the page keeps the phone's size (WebKitGTK's would hide
      // its toolbar and grow the page).
      await browser.evaluate(`Element.prototype.requestFullscreen = undefined;
        Element.prototype.webkitRequestFullscreen = undefined; true`);
      await toTitle(browser);
      await sleep(1000);
      await browser.screenshot(join(out, `web-${engine}-title.png`));
      await press(browser, "btnGameStart");
      await press(browser, "btnGameModeOn");
      await press(browser, "btnEasy");
      await waitForScreen(browser, "SCENEGame");
      await sleep(4500);
      await browser.screenshot(join(out, `web-${engine}-run.png`));
    } finally {
      await browser.close();
    }
  }

  for (const language of ["en", "ja"]) {
    const browser = await Browser.launch();
    try {
      await browser.client.Emulation.setUserAgentOverride({ userAgent: "PawSprint screenshots",
        acceptLanguage: language === "ja" ? "ja-JP" : "en-US" });
      await openGame(browser, server.address);
      await toTitle(browser);
      await press(browser, "btnRanking");
      await press(browser, "btnRankingGlobal");
      await press(browser, "btnRankingName");
      await until(() => browser.evaluate(
        "document.activeElement === document.getElementById('text-field')"), "the page's field");
      await browser.evaluate('document.getElementById("text-field").select()');
      await browser.client.Input.insertText({ text: language === "ja" ? "たまねこ" : "Tama" });
      await sleep(1200);
      await browser.screenshot(join(out, `web-name-field-${language}.png`));
      // The game's own keyboard over the picker, for a gamepad, on its kana page in Japanese.
      await press(browser, "btnNameKeyboard");
      if (language === "ja") await press(browser, "btnKeyPage");
      if (language === "ja") await press(browser, "btnKeyPage");
      await sleep(1200);
      await browser.screenshot(join(out, `web-name-keyboard-${language}.png`));
    } finally {
      await browser.close();
    }
  }
  console.log(`screenshots: web-webkit-*, web-firefox-*, web-name-field-* and web-name-keyboard-* ` +
    `in ${out}`);
} finally {
  await server.stop();
  await display.stop();
}
