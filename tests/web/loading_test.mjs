// Play first, the rest behind, in Debian's headless Chromium at a phone's size: the splash draws
// from its own small package while the rest is held back, a touch waits for the title's part and
// leads on to the title once it is in; a screen whose part has not come waits on a covered
// screen with a progress bar and opens once it is in; and every load of the page that fails once
// (its scripts, the program, its WebAssembly, each data package and its loader, the list of
// packages), in the player's mode and in replay mode, is tried again while the page says that it
// waits for the network, and nothing of the game is missing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { root, startServer, sleep, withBrowser } from "./browser.mjs";
import { openGame, press, screen, tapTheMiddle, toTitle, until, waitForScreen } from "./game.mjs";
import { packagesOfPart, packagesOfPage } from "./site_data.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

// Runs in the page before its scripts: the page's downloads of the packages behind the splash
// (but those of the parts in `free`) fail `failures` times each, then wait until the test calls
// window.releaseRest().
function holdBackTheRest({ failures = 0, free = [] } = {}) {
  return `(() => {
    const behind = /pawsprint-(?!splash-)[a-z]+(-[a-z]+-[a-z]+)?\\.data$/;
    const free = new Set(${JSON.stringify(free)});
    const fetchFromNetwork = window.fetch.bind(window);
    const failed = new Map();
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    window.releaseRest = () => release();
    window.restRequests = [];
    window.fetch = async (input, options) => {
      const address = String(input && input.url ? input.url : input);
      const name = address.replace(/^.*\\//, "");
      if (behind.test(address) && !free.has(name)) {
        window.restRequests.push(name);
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

test("the splash draws before the rest of the data, and a touch waits for the title's", async () => {
  await withBrowser(async (browser) => {
    await browser.beforeEveryPage(holdBackTheRest());
    await openGame(browser, server.address);
    assert.deepEqual(await browser.evaluate("Module.dataPartsArriving.slice(0, 2)"), ["title", "run"]);
    await sleep(500);
    assert.deepEqual((await browser.evaluate("window.restRequests")).sort(),
      packagesOfPart("title", "half", "en").sort(), "the title's part first, alone");
    const behind = await loaderState(browser);
    assert.ok(behind.shown && /\bbehind\b/.test(behind.classes),
      `a slim progress bar shows over the splash: ${JSON.stringify(behind)}`);

    await sleep(2500);  // past the splash's fade-in
    await tapTheMiddle(browser);
    await sleep(2500);  // longer than the fade-out the touch would start
    assert.equal(await screen(browser), "SCENEFirst", "the splash waits for the title's data");
    assert.deepEqual(missedFiles(browser), [], "the splash finds all it reads in its package");

    await browser.evaluate("window.releaseRest()");
    await browser.waitFor("window.pawsprintTitleDataMs", "the title's data in place");
    await waitForScreen(browser, "SCENEMain");
    assert.ok(!(await loaderState(browser)).shown, "the bar goes once the title's data is in");
    await browser.waitFor("window.pawsprintAllDataMs", "all data in place");
    // Then every other part; the other language's pictures only once all is in (for the
    // service worker to keep).
    const requests = await browser.evaluate("window.restRequests");
    const english = requests.filter((name) => !/-ja\.data$/.test(name));
    assert.deepEqual(english.sort(), packagesOfPage("half", "en").slice(1).sort());
    assert.deepEqual(requests.slice(english.length).filter((name) => !/-ja\.data$/.test(name)), []);
    assert.deepEqual(missedFiles(browser), []);
  });
});

test("a screen whose data has not come waits with a progress bar, then opens", async () => {
  await withBrowser(async (browser) => {
    const free = ["title", "run", "ranking", "trophies", "tutorial", "shop", "option"]
      .flatMap((part) => packagesOfPart(part, "half", "en"));
    await browser.beforeEveryPage(holdBackTheRest({ free }));
    await openGame(browser, server.address);
    await toTitle(browser);
    await press(browser, "btnStory");
    await waitForScreen(browser, "SCENEWaitingForData");
    await sleep(1500);
    assert.equal(await screen(browser), "SCENEWaitingForData", "the story waits for its pictures");
    assert.ok(browser.console.some((line) => /waiting for the data of title, story/.test(line)),
      browser.console.slice(-10).join("\n"));
    await browser.evaluate("window.releaseRest()");
    await waitForScreen(browser, "SCENEStory");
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
    // The page's own packages (the other language's come after, for the service worker).
    const own = new Set(packagesOfPage("half", "en").slice(1));
    const retries = browser.console.filter((line) =>
      own.has((/downloading (\S+) failed/.exec(line) || [])[1]));
    const behind = own.size;
    assert.equal(retries.length, 2 * behind,
      `two failures of each of the ${behind} packages:\n${retries.join("\n")}`);
    // Where the service worker already holds the page, the other language's packages follow,
    // one after the other, each failing twice too: the message goes once they are in as well.
    await until(async () => (await loaderState(browser)).status === "",
      "the message going with the failures", 60000);
    await sleep(1000);
    await tapTheMiddle(browser);
    await waitForScreen(browser, "SCENEMain");
    assert.deepEqual(missedFiles(browser), []);
  });
});

// Fails the first request for each of the site's files but the page itself (the document cannot
// be tried again from within), below the service worker, which is bypassed; the files it failed.
async function failEveryLoadOnce(browser, replays = {}) {
  const { Fetch, Network } = browser.client;
  const failed = new Set();
  Fetch.requestPaused(async ({ requestId, request, resourceType }) => {
    const path = new URL(request.url).pathname.replace(/^\//, "");
    if (path in replays) {
      await Fetch.fulfillRequest({ requestId, responseCode: 200, body: replays[path],
        responseHeaders: [{ name: "Content-Type", value: "application/octet-stream" }] });
    } else if (resourceType !== "Document" && !failed.has(path)) {
      failed.add(path);
      await Fetch.failRequest({ requestId, errorReason: "ConnectionReset" });
    } else {
      await Fetch.continueRequest({ requestId });
    }
  });
  await Network.enable();
  await Network.setBypassServiceWorker({ bypass: true });
  await Fetch.enable({ patterns: [{ urlPattern: `${server.address}*`, requestStage: "Request" }] });
  return failed;
}

// What every page loads, whatever its mode: its scripts and style, the program and the list of
// packages; the data packages besides, each with its loader.
const everyPageLoads = ["page.css", "page.js", "rest_of_data.js", "offline.js", "pawsprint.js",
  "pawsprint.wasm", "data-packages.json"];
const withLoaders = (packages) => packages.flatMap((name) => [name, name.replace(/\.data$/, ".js")]);

test("every load of the page fails once and is tried again: the game plays on", async () => {
  await withBrowser(async (browser) => {
    const failed = await failEveryLoadOnce(browser);
    await browser.goto(server.address);
    await browser.waitFor("window.pawsprintAllDataMs", "all data in place after a failure each", 60000);
    for (const file of [...everyPageLoads, ...withLoaders(packagesOfPage("half", "en"))]) {
      assert.ok(failed.has(file), `${file} was made to fail once (${[...failed]})`);
    }
    assert.ok(browser.console.some((line) => /downloading pawsprint\.wasm failed/.test(line)));
    await toTitle(browser);
    assert.deepEqual(missedFiles(browser), []);
  });
});

test("in replay mode too, in the language it plays, a failed load is tried again", async () => {
  const record = readFileSync(join(root, "tests", "golden", "replays", "story.replay")).toString("base64");
  const [name, state] = readFileSync(join(root, "tests", "golden", "expected.txt"), "utf8")
    .split("\n").map((line) => line.trim().split(/\s+/)).find(([entry]) => entry === "story");
  assert.equal(name, "story");
  await withBrowser(async (browser) => {
    await browser.client.Emulation.setUserAgentOverride({ userAgent: "PawSprint test",
      acceptLanguage: "ja-JP" });
    const save = readFileSync(join(root, "tests", "golden", "replays", "story.save")).toString("base64");
    const failed = await failEveryLoadOnce(browser,
      { "golden/story.replay": record, "golden/story.save": save });
    await browser.goto(`${server.address}?replay=golden/story.replay&save=golden/story.save`);
    const outcome = await browser.waitFor("window.pawsprintReplay", "the replay's end", 120000);
    assert.equal(outcome.error, undefined, outcome.error);
    assert.equal(outcome.state, state, "the replay ends on the native hash");
    for (const file of [...everyPageLoads, ...withLoaders(packagesOfPage("half", "en"))]) {
      assert.ok(failed.has(file), `${file} was made to fail once (${[...failed]})`);
    }
    assert.ok(![...failed].some((file) => /-ja\.data$/.test(file)), "no Japanese pictures");
  });
});

test("a replay whose data is missing fails with an error, not an outcome", async () => {
  const golden = join(root, "tests", "golden", "replays");
  const files = { "golden/story.replay": readFileSync(join(golden, "story.replay")),
    "golden/story.save": readFileSync(join(golden, "story.save")) };
  const story = new Set(packagesOfPart("story", "half", "en"));
  // The story's loaders take their bytes and put nothing in place.
  for (const name of story) {
    files[name.replace(/\.data$/, ".js")] =
      Buffer.from(`Module.getPreloadedPackage(${JSON.stringify(name)});`);
  }
  await withBrowser(async (browser) => {
    const { Fetch } = browser.client;
    Fetch.requestPaused(async ({ requestId, request }) => {
      const path = new URL(request.url).pathname.replace(/^\//, "");
      if (path in files) {
        await Fetch.fulfillRequest({ requestId, responseCode: 200, body: files[path].toString("base64"),
          responseHeaders: [{ name: "Content-Type", value: "text/javascript" }] });
      } else {
        await Fetch.continueRequest({ requestId });
      }
    });
    await browser.client.Network.enable();
    await browser.client.Network.setBypassServiceWorker({ bypass: true });
    await Fetch.enable({ patterns: [{ urlPattern: `${server.address}*`, requestStage: "Request" }] });
    await browser.goto(`${server.address}?replay=golden/story.replay&save=golden/story.save`);
    const outcome = await browser.waitFor("window.pawsprintReplay", "the replay's end", 120000);
    assert.match(String(outcome.error), /data is missing: \d+ files, e\.g\. 'data\/pic\/picUIStory\//);
    assert.equal(outcome.state, undefined, "no outcome");
  });
});
