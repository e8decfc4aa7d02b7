// The saves in the browser under the faults players meet, through the real page in Chromium: a
// full disk (a tiny quota), two tabs, an IndexedDB open that fails, the site's data cleared in the
// middle of play, a browser without IndexedDB, and the browser killed right after a purchase.
// What IndexedDB holds is read from IndexedDB itself, never from the page's copy in memory.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser, sleep, startServer, withBrowser } from "./browser.mjs";
import { databaseFile, describeSave, madeSave, openGame, pointOf, press, savesLanded,
  savesWritten, showing, storeAndReload, tapTheMiddle, toTitle, until, waitForScreen }
  from "./game.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// Each page of the tests' browsers fails this many IndexedDB opens before it lets one through
// (localStorage "pawsprint-test-open-failures"): an injected UnknownError, thrown as the open
// is asked for.
const openFailures = `(() => {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (...args) {
    const left = Number(localStorage.getItem("pawsprint-test-open-failures") || 0);
    if (left > 0) {
      localStorage.setItem("pawsprint-test-open-failures", String(left - 1));
      throw new DOMException("injected failure", "UnknownError");
    }
    return open.apply(this, args);
  };
})();`;

async function storedSave(browser) {
  const bytes = await databaseFile(browser);
  assert.ok(bytes, "IndexedDB holds a save");
  return describeSave(bytes);
}

// The shop of a save with `fish`, from a fresh page.
async function toShop(browser, fish) {
  await openGame(browser, server.address);
  await storeAndReload(browser, madeSave(fish));
  await waitForScreen(browser, "SCENEFirst");
  await toTitle(browser);
  await press(browser, "btnShop");
  await waitForScreen(browser, "SCENEShop");
}

// Buys the cat of `button` and waits until the shop shows it bought.
async function buy(browser, button) {
  await press(browser, button);
  await press(browser, "btnItemBuy");
  await press(browser, "btnPopupYes");
  await until(async () => (await showing(browser, "imgBuyMark")) === 1, `${button} shown bought`);
}

// From the splash to the title of a save whose login bonus was taken today.
async function toTitleAgain(browser) {
  await sleep(3000);
  await tapTheMiddle(browser);
  await waitForScreen(browser, "SCENEMain");
}

async function closeNotice(browser, line) {
  await until(async () => (await showing(browser, line)) === 1, `the notice ${line}`);
  await press(browser, "btnPopupOk");
  await until(async () => (await showing(browser, line)) === 0, `the notice ${line} closed`);
}

test("a full disk: the failed write is told and logged, and everything lands once there is room",
  async () => {
    await withBrowser(async (browser) => {
      await toShop(browser, 5000);
      await until(() => browser.evaluate("!Module.savesPending()"), "the login bonus saved");
      // The quota, a full disk for the page, holds from the next time the browser opens the
      // origin's database: the page is left for a moment and opened again.
      const origin = new URL(server.address).origin;
      await browser.client.Storage.overrideQuotaForOrigin({ origin, quotaSize: 1 });
      await browser.goto("about:blank");
      await sleep(3000);
      await openGame(browser, server.address);
      await toTitleAgain(browser);
      // Leaving the title saves: that write fails, and the player is told once.
      await press(browser, "btnShop");
      await waitForScreen(browser, "SCENEShop");
      await closeNotice(browser, "imgExpSaveNotWritten");
      assert.ok(browser.console.some((line) => /saves: cannot write the save/.test(line)),
        "the console says the write failed");
      await buy(browser, "btnAqua");
      assert.equal(await browser.evaluate("Module.savesPending()"), true);
      assert.ok(!(await storedSave(browser)).cats.includes(1), "nothing landed on the full disk");

      await browser.client.Storage.overrideQuotaForOrigin({ origin });
      // Written again on its own, without another save...
      await until(() => browser.evaluate("!Module.savesPending()"), "the retried write", 40000);
      assert.ok((await storedSave(browser)).cats.includes(1), "the first purchase landed");
      // ...and every later save lands too.
      const written = await savesWritten(browser);
      await buy(browser, "btnPink");
      await savesLanded(browser, written, "the second purchase saved");
      await browser.reload();
      await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
      const saved = await storedSave(browser);
      assert.ok(saved.cats.includes(1) && saved.cats.includes(2), `both cats kept (${saved.cats})`);
      assert.equal(saved.fish, 5000 + 100 - 300 - 1000, "both prices paid, once each");
    });
  });

test("two tabs: the second plays without saving and says so; neither loses the other's save, " +
  "and a tab deletes nothing it did not load", async () => {
  await withBrowser(async (browser) => {
    await toShop(browser, 5000);
    const second = await browser.anotherTab();
    await openGame(second, server.address);
    await until(async () => (await showing(second, "imgExpSaveOtherTab")) === 1,
      "the second tab's notice");
    assert.equal(await second.evaluate("Module.saveMode"), "read-only");

    // An entry this tab never loaded (as another tab or an older page would leave one).
    await browser.evaluate(`new Promise((resolve, reject) => {
      const request = indexedDB.open("/save");
      request.onsuccess = () => {
        const transaction = request.result.transaction("FILE_DATA", "readwrite");
        transaction.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33188,
          contents: new Uint8Array([1, 2, 3]) }, "/save/elsewhere.txt");
        transaction.oncomplete = () => { request.result.close(); resolve(true); };
        transaction.onerror = () => reject(transaction.error);
      };
      request.onerror = () => reject(request.error);
    })`);
    await browser.activate();
    const written = await savesWritten(browser);
    await buy(browser, "btnAqua");
    await savesLanded(browser, written, "the first tab's purchase saved");
    const ranking = await databaseFile(browser, "/save/ranking-player");

    await second.activate();
    await closeNotice(second, "imgExpSaveOtherTab");
    await toTitleAgain(second);
    await press(second, "btnShop");
    await waitForScreen(second, "SCENEShop");
    await buy(second, "btnPink");
    await sleep(1500);
    assert.equal(await second.evaluate("Module.savesWritten"), 0, "the second tab wrote nothing");

    const saved = await storedSave(browser);
    assert.ok(saved.cats.includes(1), `the first tab's cat is kept (${saved.cats})`);
    assert.ok(!saved.cats.includes(2), "the read-only tab's purchase was not written over it");
    assert.deepEqual(await databaseFile(browser, "/save/elsewhere.txt"), [1, 2, 3],
      "the entry the first tab did not load is still there");
    assert.deepEqual(await databaseFile(browser, "/save/ranking-player"), ranking);
  });
});

test("a failed IndexedDB open at load: tried again, and never a write over a store not read",
  async () => {
    await withBrowser(async (browser) => {
      await browser.beforeEveryPage(openFailures);
      await openGame(browser, server.address);
      await storeAndReload(browser, madeSave(1100));
      await waitForScreen(browser, "SCENEFirst");

      // Once: the page tries again and reads the save.
      await browser.evaluate(`localStorage.setItem("pawsprint-test-open-failures", "1"); true`);
      await browser.reload();
      await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
      const written = await savesWritten(browser);
      await toTitle(browser);
      await savesLanded(browser, written, "the login bonus saved");
      assert.equal((await storedSave(browser)).fish, 1100 + 100, "the bonus went to the stored save");

      // Every time: play goes on without saving, says so, and the store stays as it was.
      await browser.evaluate(`localStorage.setItem("pawsprint-test-open-failures", "1000"); true`);
      await browser.reload();
      await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
      await until(async () => (await showing(browser, "imgExpSaveNotRead")) === 1,
        "the notice that the save could not be read");
      assert.equal(await browser.evaluate("Module.saveMode"), "unread");
      await press(browser, "btnPopupOk");
      await toTitle(browser);
      await sleep(1000);
      await browser.evaluate(`localStorage.setItem("pawsprint-test-open-failures", "0"); true`);
      assert.equal((await storedSave(browser)).fish, 1200, "the unread store was not overwritten");
    });
  });

test("the site's data cleared in the middle of play: the whole save is written again",
  async () => {
    await withBrowser(async (browser) => {
      await toShop(browser, 5000);
      const identity = await databaseFile(browser, "/save/ranking-player");
      assert.ok(identity, "the ranking identity is stored");
      await browser.client.Storage.clearDataForOrigin({
        origin: new URL(server.address).origin, storageTypes: "indexeddb" });
      const written = await savesWritten(browser);
      await buy(browser, "btnAqua");
      await savesLanded(browser, written, "the purchase saved after the clearing");
      const saved = await storedSave(browser);
      assert.ok(saved.cats.includes(1), `the cat is stored (${saved.cats})`);
      assert.equal(saved.fish, 5000 + 100 - 300);
      assert.deepEqual(await databaseFile(browser, "/save/ranking-player"), identity,
        "the files not changed since are written again too");
    });
  });

test("without IndexedDB the game plays without saving and says so", async () => {
  await withBrowser(async (browser) => {
    await browser.beforeEveryPage(
      `Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });`);
    await openGame(browser, server.address);
    await until(async () => (await showing(browser, "imgExpSaveNotKept")) === 1,
      "the notice that this browser keeps no saves");
    assert.equal(await browser.evaluate("Module.saveMode"), "unavailable");
    await press(browser, "btnPopupOk");
    await toTitle(browser);
    await press(browser, "btnShop");
    await waitForScreen(browser, "SCENEShop");
  });
});

test("a purchase shown bought survives the browser killed at that moment", async () => {
  const profile = mkdtempSync(join(tmpdir(), "pawsprint-killed-"));
  try {
    const buttons = ["btnAqua", "btnPink", "btnGreen"];
    for (let round = 0; round < buttons.length; round++) {
      const browser = await Browser.launch({ profile });
      if (round === 0) {
        await toShop(browser, 10000);
      } else {
        await openGame(browser, server.address);
        await toTitleAgain(browser);
        await press(browser, "btnShop");
        await waitForScreen(browser, "SCENEShop");
      }
      await press(browser, buttons[round]);
      await press(browser, "btnItemBuy");
      // The finger lifts from Yes, and the browser dies the moment the cat shows as bought.
      await until(() => pointOf(browser, "btnPopupYes"), "the Yes button");
      await sleep(900);
      const yes = await pointOf(browser, "btnPopupYes");
      await browser.touch("touchStart", [{ ...yes, id: 1 }]);
      await sleep(80);
      await browser.touch("touchEnd", []);
      const end = Date.now() + 20000;
      while (!(await showing(browser, "imgBuyMark"))) {
        if (Date.now() > end) throw new Error("the cat never showed as bought");
      }
      await browser.kill();

      const again = await Browser.launch({ profile });
      try {
        await openGame(again, server.address);
        const saved = await storedSave(again);
        for (let cat = 1; cat <= round + 1; cat++) {
          assert.ok(saved.cats.includes(cat), `round ${round}: cat ${cat} kept (${saved.cats})`);
        }
      } finally {
        await again.close();
      }
    }
  } finally {
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
});

test("a healthy start tells nothing about the saves", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    assert.equal(await pointOf(browser, "btnPopupOk"), null, "no notice on a healthy start");
    assert.equal(await browser.evaluate("Module.saveMode"), "saving");
  });
});
