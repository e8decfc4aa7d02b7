// The web build in Debian's headless Chromium at a phone's landscape size: the page loads and
// draws the splash, touches play from the title into a run and back, two fingers are two
// touches, a purchase survives a reload, a damaged stored save is set aside and the player told,
// a hidden page pauses the run, sharing reaches the share sheet or the service's page, and a
// phone held upright gets the hint to turn it. With PAWSPRINT_SCREENSHOT_DIR set, the screens
// are saved there as PNGs.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { startServer, sleep, variety, withBrowser } from "./browser.mjs";
import { describeSave, frameLoopRunning, madeSave, openGame, pointOf, press, saveFixture, savesLanded,
  savesWritten, screen, showing, storeAndReload, storedSave, toTitle, touchesDown, until, waitForScreen }
  from "./game.mjs";

const shots = process.env.PAWSPRINT_SCREENSHOT_DIR;

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

async function keepShot(browser, name) {
  const image = await browser.screenshot(shots ? join(shots, `${name}.png`) : undefined);
  return image;
}

function assertDrawn(image, what) {
  const { distinctColours, notTheCommonest } = variety(image);
  assert.ok(distinctColours >= 12 && notTheCommonest >= 0.1,
    `${what} looks blank: ${distinctColours} colours, ${Math.round(notTheCommonest * 100)}% ` +
    "of it outside the commonest one");
}

test("the page loads with its progress bar and draws the splash with WebGL", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    const loader = () => browser.evaluate(
      "[document.getElementById('loader').className, " +
      "getComputedStyle(document.getElementById('loader')).display]");
    const [classes, shown] = await loader();
    assert.ok(shown === "none" || /\bbehind\b/.test(classes),
      `the loader goes or steps aside once the game draws (${classes}: ${shown})`);
    await browser.waitFor("window.pawsprintAllDataMs", "all data in place");
    assert.equal((await loader())[1], "none", "the loader goes once all data is in");
    const webgl = await browser.evaluate(
      "Boolean(Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl'))");
    assert.ok(webgl, "the canvas draws with WebGL");
    await sleep(1500);
    const image = await keepShot(browser, "web-splash");
    assert.equal(image.width, 844 * 3, "the canvas fills the page at the device's pixel density");
    assertDrawn(image, "the splash");
    const firstFrame = await browser.evaluate("window.pawsprintFirstFrameMs");
    console.log(`# first frame drawn ${Math.round(firstFrame)} ms after the page started`);
  });
});

test("touches play from the title into a run and back, and a hidden page pauses the run",
  async () => {
    await withBrowser(async (browser) => {
      await openGame(browser, server.address);
      await toTitle(browser);
      assertDrawn(await keepShot(browser, "web-title"), "the title");
      await press(browser, "btnGameStart");
      await press(browser, "btnGameModeOn");
      await press(browser, "btnEasy");
      await waitForScreen(browser, "SCENEGame");
      await sleep(4000);
      assertDrawn(await keepShot(browser, "web-run"), "the run");

      // The tab goes to the background: the game stops and the run opens its pause panel,
      // which is still up when the tab comes back.
      assert.equal(await frameLoopRunning(browser), 1);
      await browser.setHidden(true);
      assert.equal(await frameLoopRunning(browser), 0, "a hidden page stops the game");
      await browser.setHidden(false);
      await until(async () => (await frameLoopRunning(browser)) === 1, "the game running again");
      assert.ok(await pointOf(browser, "btnPauseBackMain"), "the run waits on its pause panel");

      await press(browser, "btnPauseBackMain");
      await waitForScreen(browser, "SCENEMain");
    });
  });

test("two fingers are two touches in the engine, each ended on its own", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    await toTitle(browser);
    const first = { x: 200, y: 200, id: 11 };
    const second = { x: 600, y: 220, id: 12 };
    await browser.touch("touchStart", [first]);
    await until(async () => (await touchesDown(browser)) === 1, "the first finger");
    await browser.touch("touchStart", [first, second]);
    await until(async () => (await touchesDown(browser)) === 2, "the second finger");
    await browser.touch("touchMove", [{ ...first, x: 230 }, { ...second, x: 560 }]);
    await browser.touch("touchEnd", [{ ...second, x: 560 }]);
    await until(async () => (await touchesDown(browser)) === 1, "the first finger lifted");
    await browser.touch("touchEnd", []);
    await until(async () => (await touchesDown(browser)) === 0, "both fingers lifted");
  });
});

test("a purchase in the shop survives a reload", async () => {
  await withBrowser(async (browser) => {
    const rich = madeSave(1000);

    await openGame(browser, server.address);
    await storeAndReload(browser, rich);
    await waitForScreen(browser, "SCENEFirst");
    await toTitle(browser);
    await press(browser, "btnShop");
    await waitForScreen(browser, "SCENEShop");
    await press(browser, "btnAqua");
    const before = describeSave(await storedSave(browser));
    assert.ok(!before.cats.includes(1), "the aqua cat is not owned yet");
    const written = await savesWritten(browser);
    await press(browser, "btnItemBuy");
    await press(browser, "btnPopupYes");
    await savesLanded(browser, written, "the purchase saved");

    await browser.reload();
    await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
    const after = describeSave(await storedSave(browser));
    assert.ok(after.cats.includes(1), `the aqua cat is owned after the reload (${after.cats})`);
    assert.equal(after.fish, before.fish - 300, "the price was paid once");
  });
});

test("a damaged stored save is set aside and the game starts fresh", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    const damaged = Array.from(Buffer.from("not a save at all \u0000\u00ff", "latin1"));
    await storeAndReload(browser, damaged);
    await waitForScreen(browser, "SCENEFirst");
    assert.deepEqual(await storedSave(browser, "/save/save.dat.damaged"), damaged,
      "the damaged save is kept beside, byte for byte");
    // The player hears of it, in a popup over the splash.
    await until(async () => (await showing(browser, "imgExpSaveSetAside")) === 1,
      "the notice of the save set aside");
    await press(browser, "btnPopupOk");
    await until(async () => (await showing(browser, "imgExpSaveSetAside")) === 0, "it closed");
    await toTitle(browser);
    // Still there after another reload: the set-aside copy reached IndexedDB too.
    await browser.reload();
    await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
    assert.deepEqual(await storedSave(browser, "/save/save.dat.damaged"), damaged);
  });
});

test("sharing opens the share sheet where there is one and the service's page where not",
  async () => {
    await withBrowser(async (browser) => {
      await openGame(browser, server.address);
      await toTitle(browser);
      await press(browser, "btnTwitter");
      await press(browser, "btnPopupYes");
      const page = await until(() => browser.opened.find((url) => url.includes("twitter.com")),
        "the tweet page in a new tab");
      assert.match(page, /^https:\/\/twitter\.com\/intent\/tweet\?text=[^ ]+$/);
    });
    await withBrowser(async (browser) => {
      // A browser with a share sheet (as on phones): the sheet gets the text, no tab opens.
      await browser.beforeEveryPage(
        "navigator.share = (data) => { window.sharedWithSheet = data; return Promise.resolve(); };");
      await openGame(browser, server.address);
      await toTitle(browser);
      await press(browser, "btnTwitter");
      await press(browser, "btnPopupYes");
      const shared = await browser.waitFor("window.sharedWithSheet", "the share sheet");
      assert.ok(shared.text && shared.text.length > 0, "the sheet gets the share text");
      await sleep(500);
      assert.deepEqual(browser.opened, [], "no tab opens when the sheet takes the text");
    });
  });

test("held upright the page shows the turn-your-phone hint and the game waits", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    const hint = () => browser.evaluate("getComputedStyle(document.getElementById('turn')).display");
    assert.equal(await hint(), "none");
    await browser.setScreen({ width: 390, height: 844, deviceScaleFactor: 3 });
    await until(async () => (await hint()) === "flex", "the hint in portrait");
    assert.match(await browser.evaluate("document.querySelector('#turn .text').textContent"),
      /Turn your phone/);
    await until(async () => (await frameLoopRunning(browser)) === 0, "the game waiting");
    await browser.setScreen({ width: 844, height: 390, deviceScaleFactor: 3 });
    await until(async () => (await hint()) === "none", "the hint gone in landscape");
    await until(async () => (await frameLoopRunning(browser)) === 1, "the game running again");
  });
});
