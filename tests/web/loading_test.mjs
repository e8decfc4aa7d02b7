// The splash first, the rest behind it, in Debian's headless Chromium at a phone's size: the
// splash draws from its own small package while the rest of the data is held back, a touch then
// waits for the rest and leads on to the title once it is in, and a failed download is tried
// again while the page says that it waits for the network.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, sleep, withBrowser } from "./browser.mjs";
import { openGame, screen, tapTheMiddle, until, waitForScreen } from "./game.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// Runs in the page before its scripts: the page's downloads of the packages behind the splash
// fail `failures` times each, then wait until the test calls window.releaseRest().
function holdBackTheRest({ failures = 0 } = {}) {
  return `(() => {
    const behind = /pawsprint-(shared|pictures-[a-z]+-[a-z]+)\\.data$/;
    const fetchFromNetwork = window.fetch.bind(window);
    const failed = new Map();
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    window.releaseRest = () => release();
    window.restRequests = [];
    window.fetch = async (input, options) => {
      const address = String(input && input.url ? input.url : input);
      if (behind.test(address)) {
        window.restRequests.push(address.replace(/^.*\\//, ""));
        const count = failed.get(address) || 0;
        if (count < ${failures}) {
          failed.set(address, count + 1);
          throw new TypeError("Failed to fetch");
        }
        await released;
      }
      return fetchFromNetwork(input, options);
    };
  })();`;
}

const missedFiles = (browser) => browser.console.filter((line) => /cannot load '/.test(line));
const loaderState = (browser) => browser.evaluate(
  "({ classes: document.getElementById('loader').className, " +
  "shown: getComputedStyle(document.getElementById('loader')).display !== 'none', " +
  "status: document.querySelector('#loader .status').textContent })");

test("the splash draws before the rest of the data, and a touch waits for it", async () => {
  await withBrowser(async (browser) => {
    await browser.beforeEveryPage(holdBackTheRest());
    await openGame(browser, server.address);
    assert.equal(await browser.evaluate("Module.dataStillArriving"), true);
    assert.deepEqual((await browser.evaluate("window.restRequests")).sort(),
      ["pawsprint-pictures-half-common.data", "pawsprint-pictures-half-en.data",
        "pawsprint-shared.data"]);
    const behind = await loaderState(browser);
    assert.ok(behind.shown && /\bbehind\b/.test(behind.classes),
      `a slim progress bar shows over the splash: ${JSON.stringify(behind)}`);

    await sleep(3000);  // past the splash's fade-in
    await tapTheMiddle(browser);
    await sleep(2500);  // longer than the fade-out the touch would start
    assert.equal(await screen(browser), "SCENEFirst", "the splash waits for the rest");
    assert.deepEqual(missedFiles(browser), [], "the splash finds all it reads in its package");

    await browser.evaluate("window.releaseRest()");
    await browser.waitFor("window.pawsprintAllDataMs", "all data in place");
    await waitForScreen(browser, "SCENEMain");
    assert.ok(!(await loaderState(browser)).shown, "the bar goes once the data is in");
    assert.deepEqual(missedFiles(browser), []);
  });
});

test("a failed download is tried again, and the page says it waits for the network", async () => {
  await withBrowser(async (browser) => {
    await browser.beforeEveryPage(holdBackTheRest({ failures: 2 }));
    await openGame(browser, server.address);
    await until(async () => /network/.test((await loaderState(browser)).status),
      "the page saying it waits for the network");
    await browser.evaluate("window.releaseRest()");
    await browser.waitFor("window.pawsprintAllDataMs", "all data in place after the retries");
    const retries = browser.console.filter((line) => /downloading \S+ failed/.test(line));
    assert.equal(retries.length, 6, `two failures of each of three packages:\n${retries.join("\n")}`);
    await sleep(2000);
    await tapTheMiddle(browser);
    await waitForScreen(browser, "SCENEMain");
    assert.deepEqual(missedFiles(browser), []);
  });
});
