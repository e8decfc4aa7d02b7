// The page downloads one picture set and puts one language in place: on a phone's screen the
// half-resolution pictures, in a desktop-sized window the full ones, and the pictures of the
// browser's language (and the splash's own few files of that set and language; the other
// language's come last, only to be kept for a later visit); the game draws its splash from each.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Browser, sleep, startServer, variety } from "./browser.mjs";
import { openGame } from "./game.mjs";
import { packagesOfPage } from "./site_data.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

const cases = [
  { name: "a phone in English", screen: { width: 844, height: 390, deviceScaleFactor: 3 },
    language: "en-US", set: "half", pictures: ["half-common", "half-en"] },
  { name: "a desktop window in English", screen: { width: 1280, height: 720, deviceScaleFactor: 1 },
    language: "en-GB", set: "full", pictures: ["full-common", "full-en"] },
  { name: "a phone in Japanese", screen: { width: 844, height: 390, deviceScaleFactor: 3 },
    language: "ja-JP", set: "half", pictures: ["half-common", "half-ja"] },
  { name: "a phone asking for the full set", screen: { width: 844, height: 390, deviceScaleFactor: 3 },
    language: "en-US", set: "full", pictures: ["full-common", "full-en"], query: "?pictures=full" },
];

for (const c of cases) {
  test(`${c.name}: the ${c.set} pictures of that language, and the splash drawn from them`,
    async () => {
      const browser = await Browser.launch();
      try {
        const { Network, Emulation } = browser.client;
        const fetched = [];
        Network.requestWillBeSent(({ request }) => fetched.push(request.url.replace(/^.*\//, "")));
        await Network.enable();
        await Emulation.setUserAgentOverride({ userAgent: "PawSprint test", acceptLanguage: c.language });
        await browser.setScreen(c.screen);
        await openGame(browser, server.address + (c.query || ""));
        assert.equal(await browser.evaluate("Module.pictureSet"), c.set);
        await browser.waitFor("window.pawsprintAllDataMs", "all data in place");
        const packages = fetched.filter((name) => name.endsWith(".data")).sort();
        // The other language's pictures come last, for the service worker to keep; nothing else.
        const [set, language] = c.pictures[1].split("-");
        const other = language === "en" ? "ja" : "en";
        const own = packages.filter((name) => !name.endsWith(`-${set}-${other}.data`));
        assert.deepEqual(own, packagesOfPage(set, language).sort());
        await sleep(1500);  // the splash fades in
        const { distinctColours, notTheCommonest } = variety(await browser.screenshot());
        assert.ok(distinctColours >= 12 && notTheCommonest >= 0.1, "the splash looks blank");
        const missing = browser.console.filter((line) => /no such picture|cannot draw/.test(line));
        assert.deepEqual(missing, []);
      } finally {
        await browser.close();
      }
    });
}
