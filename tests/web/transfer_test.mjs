// Data transfer through the real page, served by the ranking service: a transfer code got in the
// options, the page's storage cleared, the code typed on the fresh game, and the save and the
// ranking identity are back (after the game asked before replacing the fresh save, and told the
// player). With PAWSPRINT_SCREENSHOT_DIR set, the popup's code and notice are saved as PNGs.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { site, sleep, waitForLine, withBrowser } from "./browser.mjs";
import { databaseFile, describeSave, madeSave, openGame, press, showing, storeAndReload,
  toTitle, until, waitForScreen } from "./game.mjs";

const program = process.env.PAWSPRINT_RANKING_PROGRAM;
const shots = process.env.PAWSPRINT_SCREENSHOT_DIR;
const work = mkdtempSync(join(tmpdir(), "pawsprint-web-transfer-"));
after(() => rmSync(work, { recursive: true, force: true }));

async function startService() {
  assert.ok(program, "PAWSPRINT_RANKING_PROGRAM names the pawsprint-ranking program");
  const child = spawn(program, ["--listen", "127.0.0.1:0", "--db", join(work, "ranking.sqlite3"),
    "--static", site, "--quiet"], { stdio: ["ignore", "pipe", "pipe"] });
  const [, address] = await waitForLine(child.stdout, /listening on (http:\/\/127\.0\.0\.1:\d+)/,
    "the ranking service", 20000);
  const exited = new Promise((resolve) => child.once("exit", resolve));
  return { address: address + "/", stop: async () => { child.kill("SIGTERM"); await exited; } };
}

const labelText = (browser, name) => browser.evaluate(
  `Module.ccall("pawsprint_label_text", "string", ["string"], [${JSON.stringify(name)}])`);

async function openTransfer(browser) {
  await press(browser, "btnOption");
  await waitForScreen(browser, "SCENEOption");
  await press(browser, "btnTransfer");
  await until(async () => (await showing(browser, "imgExpTransferMenu")) === 1, "the transfer popup");
}

async function line(browser, name) {
  await until(async () => (await showing(browser, name)) === 1, `the line ${name}`)
    .catch((error) => {
      throw new Error(`${error.message}; page console:\n${browser.console.slice(-15).join("\n")}`);
    });
}

for (const language of ["en", "ja"]) {
  test(`a transfer code brings the save and the ranking identity back after the storage is ` +
    `cleared (${language})`, async () => {
    const service = await startService();
    try {
      await withBrowser(async (browser) => {
        await browser.client.Emulation.setUserAgentOverride({ userAgent: "PawSprint test",
          acceptLanguage: language === "ja" ? "ja-JP" : "en-US" });
        await openGame(browser, service.address);
        await storeAndReload(browser, madeSave(4321));
        await waitForScreen(browser, "SCENEFirst");
        await toTitle(browser);
        const identity = await databaseFile(browser, "/save/ranking-player");
        assert.ok(identity, "the page has a ranking identity");

        await openTransfer(browser);
        if (shots) await browser.screenshot(join(shots, `transfer-menu-${language}.png`));
        await press(browser, "btnTransferIssue");
        await line(browser, "imgExpTransferCode");
        const code = await labelText(browser, "dlabTransferCode");
        assert.match(code, /^[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}$/);
        if (shots) await browser.screenshot(join(shots, `transfer-code-${language}.png`));

        // Everything of the page's origin goes, as "clear site data" does, while it is closed.
        await browser.goto("about:blank");
        await browser.client.Storage.clearDataForOrigin({
          origin: new URL(service.address).origin, storageTypes: "all" });
        await sleep(1000);
        await openGame(browser, service.address);
        await toTitle(browser);
        assert.notDeepEqual(await databaseFile(browser, "/save/ranking-player"), identity,
          "the cleared page started with a new identity");

        await openTransfer(browser);
        await press(browser, "btnTransferEnter");
        await line(browser, "imgExpTransferEnter");
        for (const character of code.toLowerCase().replaceAll("-", " ")) {
          await browser.client.Input.dispatchKeyEvent({ type: "char", text: character });
        }
        await until(async () => (await labelText(browser, "dlabTransferCode")).length >= 19,
          "the code typed");
        if (shots) await browser.screenshot(join(shots, `transfer-enter-${language}.png`));
        await press(browser, "btnPopupYes");
        // The fresh game holds its login bonus: the game asks before replacing it.
        await line(browser, "imgExpTransferAsk");
        await browser.evaluate("window.beforeTheRestore = true");
        await press(browser, "btnPopupYes");

        await browser.waitFor(`!window.beforeTheRestore &&
          Module.ccall("pawsprint_showing", "number", ["string"], ["imgExpSaveRestored"]) === 1`,
        "the page started again with the restored save, telling so", 30000);
        if (shots) await browser.screenshot(join(shots, `save-restored-${language}.png`));
        const saved = describeSave(await databaseFile(browser));
        assert.equal(saved.fish, 4321 + 100, "the fish of the save the code was got for");
        assert.deepEqual(await databaseFile(browser, "/save/ranking-player"), identity,
          "the ranking identity came back with it");

        // The code opens once.
        const again = await fetch(`${service.address}v1/vault/open`, {
          method: "POST", headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ code }) });
        assert.equal(again.status, 404);
        await sleep(200);
      });
    } finally {
      await service.stop();
    }
  });
}
