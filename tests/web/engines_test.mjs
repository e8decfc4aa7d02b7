// The web build in the engine PAWSPRINT_ENGINE names ("firefox": Firefox ESR over WebDriver BiDi,
// "webkit": WebKitGTK over WebDriver, the engine of every iPhone browser), at a phone's landscape
// size on a virtual display: the golden replays end on the native hashes; a player's touches go
// from the splash through a run and its result to a purchase in the shop that a reload keeps;
// sound starts after the first touch; a second visit with the server gone plays from the service
// worker's cache. And what iPhones need: nothing waits on full screen, the page installs to the
// home screen (standalone, with a hint in both languages), the canvas keeps clear of a notch and
// the home indicator, and the saves are written when the page is hidden or left. What an engine
// cannot do is said by name: the test fails with the reason unless the engine is known to lack it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { site, sleep, startServer } from "./browser.mjs";
import { launchEngine, startDisplay, startSoundServer } from "./engines.mjs";
import { blessed, replayNames, replays } from "./golden_files.mjs";
import { buyACatAndReload, madeSave, openGame, pointOf, pressables, press, savesLanded,
  savesWritten, startEasyRun, storeAndReload, toTitle, until, waitForScreen } from "./game.mjs";

const engine = process.env.PAWSPRINT_ENGINE || "firefox";
// What each engine is known to lack, with the reason the test prints instead of the check.
const lacks = {
  webkit: {
    "touch events": "WebKitGTK has no Touch Events: WebDriver touch actions reach the page as a " +
      "mouse's pointer events (pointerType \"mouse\"), which the game takes as touches",
  },
  firefox: {
    "sound held back before the first touch": "Firefox under automation holds Web Audio back " +
      "only by a preference, which at times does not hold at the page's start: then the " +
      "AudioContext runs before any touch",
  },
}[engine];

// The site with the golden replays beside it (under golden/), served as the page's own files.
let folder;
let server;
let display;
let sound;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), "pawsprint-engine-site-"));
  for (const name of readdirSync(site)) symlinkSync(join(site, name), join(folder, name));
  symlinkSync(replays, join(folder, "golden"));
  server = await startServer({ folder });
  display = await startDisplay();
  sound = await startSoundServer();
});
after(async () => {
  await server?.stop();
  await display?.stop();
  await sound?.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function withEngine(body, language = "en-US") {
  const browser = await launchEngine(engine, { display: display.display,
    env: { TZ: "UTC", ...sound?.env }, language });
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

/// Says what the engine cannot do, by name, when it is known to lack it; otherwise fails.
function cannot(t, feature, detail) {
  if (lacks[feature]) {
    t.diagnostic(`${engine}: no ${feature}: ${lacks[feature]}`);
    return;
  }
  assert.fail(`${engine}: no ${feature} (${detail})`);
}

const audioState = (browser) =>
  browser.evaluate("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state");

test(`${engine}: the golden replays end on the native hashes`, async () => {
  const expected = blessed();
  await withEngine(async (browser) => {
    const zone = await browser.evaluate("Intl.DateTimeFormat().resolvedOptions().timeZone");
    assert.equal(zone, "UTC", "the replays' calendar is UTC's");
    const differing = [];
    for (const name of replayNames()) {
      const save = readdirSync(replays).includes(`${name}.save`) ? `&save=golden/${name}.save` : "";
      await browser.freshWindow();
      await browser.goto(`${server.address}?replay=golden/${name}.replay${save}`);
      const outcome = await browser.waitFor("window.pawsprintReplay &&" +
        "{ error: pawsprintReplay.error, state: pawsprintReplay.state, save: pawsprintReplay.save," +
        " complete: pawsprintReplay.complete }", `the replay ${name}`, 120000);
      const want = expected.get(name);
      if (outcome.error || !outcome.complete || outcome.state !== want?.state ||
          outcome.save !== want?.save) {
        differing.push(`${name}: ${outcome.error || `state ${outcome.state}, save ${outcome.save}` +
          `${outcome.complete ? "" : ", not complete"}`} (native: ${want?.state} ${want?.save})`);
      }
    }
    assert.deepEqual(differing, [], `replays that end elsewhere in ${engine}`);
  });
});

test(`${engine}: a player's touches from the splash through a run, its result and a purchase`,
  async (t) => {
    await withEngine(async (browser) => {
      await openGame(browser, server.address);
      assert.ok(await browser.evaluate("!!document.getElementById('canvas').getContext"),
        "the canvas draws");
      const touchEvents = await browser.evaluate("'ontouchstart' in window");
      if (!touchEvents) cannot(t, "touch events", "the page sees no Touch Events");

      // Sound waits for the first touch; then it plays. No full screen is asked of the page:
      // iPhone Safari has none, so it is gone here before the first touch.
      await browser.evaluate(`Element.prototype.requestFullscreen = undefined;
        Element.prototype.webkitRequestFullscreen = undefined; true`);
      if (await audioState(browser) === "running") {
        cannot(t, "sound held back before the first touch", "the AudioContext ran before any touch");
      }
      await storeAndReload(browser, madeSave(1000));
      await waitForScreen(browser, "SCENEFirst");
      await browser.evaluate(`Element.prototype.requestFullscreen = undefined;
        Element.prototype.webkitRequestFullscreen = undefined; true`);
      await toTitle(browser);
      if (sound) {
        await until(async () => (await audioState(browser)) === "running",
          "the sound running after the first touch");
        await until(async () => {
          await browser.evaluate("Module._pawsprint_loudest_mixed()");
          await sleep(300);
          return (await browser.evaluate("Module._pawsprint_loudest_mixed()")) > 0.05;
        }, "the title's music heard");
        // Sound the system stopped (a call, another app) comes back on the next touch's end.
        await browser.evaluate("Module.SDL2.audioContext.suspend()");
        await browser.tap({ x: 2, y: 2 });
        await until(async () => (await audioState(browser)) === "running",
          "the sound back after the next touch");
      } else {
        cannot(t, "sound output", "PulseAudio (scripts/setup-deps --web) is not installed");
      }

      // A run on Easy that the cat loses (no jumps), and its result.
      await startEasyRun(browser);
      await until(() => pointOf(browser, "btnGameOverBackMain"), "the run's result", 120000);
      await press(browser, "btnGameOverBackMain");
      await waitForScreen(browser, "SCENEMain");

      // A cat bought in the shop is still the player's after a reload.
      await buyACatAndReload(browser);
      assert.equal(await browser.evaluate("!!document.fullscreenElement"), false,
        "all of it without full screen");
    });
  });

test(`${engine}: a second visit with the server gone plays from the service worker's cache`,
  async (t) => {
    const address = server.address;
    await withEngine(async (browser) => {
      await openGame(browser, address);
      if (!(await browser.evaluate("'serviceWorker' in navigator"))) {
        cannot(t, "service workers", "navigator.serviceWorker is missing");
        return;
      }
      await browser.waitFor("navigator.serviceWorker.controller && window.pawsprintAllDataMs",
        "the page served by its worker with all its data", 60000);
      await server.stop();
      try {
        await browser.reload();
        await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame offline", 60000);
        await waitForScreen(browser, "SCENEFirst");
        await toTitle(browser);
        await startEasyRun(browser);
      } finally {
        server = await startServer({ folder, port: Number(new URL(address).port) });
      }
    });
  });

test(`${engine}: what an iPhone needs: home screen, safe area, no full screen, saves on hide`,
  async () => {
    await withEngine(async (browser) => {
      await openGame(browser, server.address);
      const head = await browser.evaluate(`Promise.all([
        document.querySelector('meta[name=viewport]').content,
        document.querySelector('meta[name=apple-mobile-web-app-capable]').content,
        document.querySelector('link[rel=apple-touch-icon]').href,
        fetch(document.querySelector('link[rel=manifest]').href).then((answer) => answer.json())])`);
      const [viewport, capable, icon, manifest] = head;
      assert.match(viewport, /viewport-fit=cover/, "the page reaches under the notch");
      assert.equal(capable, "yes");
      assert.equal(manifest.display, "standalone", "opened from the home screen, standalone");
      const iconStatus = await browser.evaluate(`fetch(${JSON.stringify(icon)}).then((a) => a.status)`);
      assert.equal(iconStatus, 200, "the home screen's icon is there");

      // iPhone Safari: navigator.standalone false, no full screen. The hint shows, in English.
      await browser.evaluate(`Object.defineProperty(navigator, "standalone",
          { value: false, configurable: true });
        Element.prototype.requestFullscreen = undefined;
        Element.prototype.webkitRequestFullscreen = undefined; true`);
      assert.ok(await browser.evaluate("Module.homeScreenHint.wanted()"), "the hint is wanted");
      const hint = await browser.evaluate(`(() => { const hint = Module.homeScreenHint.show();
        const box = hint.getBoundingClientRect();
        return { text: hint.textContent, bottom: box.bottom, top: box.top };
      })()`);
      assert.match(hint.text, /Add PawSprint to your Home Screen/);
      assert.ok(hint.top >= 0 && hint.bottom <= 390, "the hint is on the screen");
      // Closed, it stays closed on the next visit.
      await browser.evaluate("document.querySelector('#home-screen-hint button').click(); true");
      assert.equal(await browser.evaluate("!!document.getElementById('home-screen-hint')"), false);
      assert.equal(await browser.evaluate("Module.homeScreenHint.wanted()"), false,
        "a hint closed is not shown again");
      await browser.evaluate("localStorage.clear(); true");

      // A notch on the left and a home indicator at the bottom: the canvas and every button a
      // finger can press keep out of them.
      await browser.evaluate(`const root = document.documentElement.style;
        root.setProperty("--safe-left", "47px"); root.setProperty("--safe-right", "47px");
        root.setProperty("--safe-bottom", "21px"); dispatchEvent(new Event("resize")); true`);
      await sleep(500);
      const canvas = await browser.evaluate(`(() => { const box =
        document.getElementById("canvas").getBoundingClientRect();
        return [box.left, box.top, box.right, box.bottom]; })()`);
      assert.deepEqual(canvas.map(Math.round), [47, 0, 844 - 47, 390 - 21]);
      await until(async () => (await browser.evaluate("Module.canvas.clientWidth")) === 844 - 94,
        "the game fitted to the safe area");
      await sleep(500);
      await toTitle(browser);
      for (const name of await pressables(browser)) {
        const point = await pointOf(browser, name);
        if (!point) continue;
        assert.ok(point.x >= 47 && point.x <= 844 - 47 && point.y <= 390 - 21,
          `${name} at (${Math.round(point.x)}, ${Math.round(point.y)}) is clear of the notch`);
      }

      // The page hidden or left writes the saves: a phone may end it without an unload.
      for (const event of ["new Event('pagehide')", "new Event('visibilitychange')"]) {
        const written = await savesWritten(browser);
        await browser.evaluate(`Object.defineProperty(document, "visibilityState",
            { value: "hidden", configurable: true });
          (${event}.type === "pagehide" ? window : document).dispatchEvent(${event}); true`);
        await savesLanded(browser, written, `the saves written on ${event}`);
      }
    });
  });

test(`${engine}: the name picker takes a keyboard's text through the page's field`, async () => {
  await withEngine(async (browser) => {
    await openGame(browser, server.address);
    await toTitle(browser);
    await press(browser, "btnRanking");
    await press(browser, "btnRankingGlobal");
    await press(browser, "btnRankingName");
    await browser.waitFor("document.activeElement === document.getElementById('text-field')",
      "the page's field open and focused");
    const gameText = () => browser.evaluate(
      "Module.UTF8ToString(Module._pawsprint_text_entry_text())");
    const before = await gameText();
    await browser.evaluate("document.getElementById('text-field').select(); true");
    await browser.typeInto("#text-field", "Mike");
    await until(async () => (await gameText()) === "Mike", `the typed name (was ${before})`);
    await browser.typeInto("#text-field", "\n");
    await browser.waitFor("getComputedStyle(document.getElementById('text-field')).display === 'none'",
      "the field closed with the picker");
    const kept = await browser.evaluate(
      `(FS.readFile("/save/ranking-player", { encoding: "utf8" }).match(/^name (.*)$/m) || [])[1]`);
    assert.equal(kept, "Mike");
  });
});

test(`${engine}: the home-screen hint in Japanese`, async () => {
  await withEngine(async (browser) => {
    await openGame(browser, server.address);
    assert.equal(await browser.evaluate("document.documentElement.lang"), "ja");
    const text = await browser.evaluate("Module.homeScreenHint.show().textContent");
    assert.match(text, /ホーム画面に追加/);
  }, "ja-JP");
});
