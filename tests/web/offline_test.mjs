// The web build offline and installable, in Debian's headless Chromium: the first visit keeps the
// page, the program and its data in the service worker's cache of that build; the manifest and
// the worker come with their types and the browser can install the page; with the network cut
// (the server stopped and DevTools' offline emulation) a second visit starts and a touch reaches
// a run; a new build (one changed file) installs beside the old one and takes over while the open
// page keeps getting the old build's files, the next visit is the new build whole, and one cache
// is left holding exactly the new build's bytes, the unchanged files not downloaded again. Runs on
// a copy of the site, so the changed build never touches build/web/site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { Browser, root, site, startServer } from "./browser.mjs";
import { openGame, startEasyRun, toTitle, waitForScreen } from "./game.mjs";
import { packagesOfPage } from "./site_data.mjs";

let folder;
let server;
let browser;
before(async () => {
  folder = mkdtempSync(join(tmpdir(), "pawsprint-site-"));
  cpSync(site, folder, { recursive: true });
  // A file of the site that the page fetches before the worker serves it (as a loader might):
  // it must be kept as well.
  writeFileSync(join(folder, "early.json"), '{ "early": true }\n');
  rewriteWorker(buildOf(folder).page);
  server = await startServer({ folder });
  browser = await Browser.launch();
  await browser.beforeEveryPage("fetch('early.json')");
});
after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(folder, { recursive: true, force: true });
});

// The data a phone in English loads: the splash's, and every part's with the half-resolution
// pictures.
const dataPackages = packagesOfPage("half", "en");

/// The BUILD list written into a site's sw.js: { version, page, files: { path: sha256 } }.
function buildOf(siteFolder) {
  const worker = readFileSync(join(siteFolder, "sw.js"), "utf8");
  return JSON.parse(/^const BUILD = (.*);$/m.exec(worker)[1]);
}

/// Writes the site's worker anew, as the build does, after a change of its files.
function rewriteWorker(page) {
  const written = spawnSync("python3", [join(root, "web", "site_files.py"), "--site", folder,
    "--template", join(root, "web", "page", "sw.js"), "--page", ...page], { encoding: "utf8" });
  assert.equal(written.status, 0, written.stderr);
  writeFileSync(join(folder, "sw.js.gz"), gzipSync(readFileSync(join(folder, "sw.js"))));
}

/// The builds' caches: { name: { path: sha256 of the cached bytes } }, paths below the site
/// (without the build's own list of files).
function cachedFiles() {
  return browser.evaluate(`(async () => {
    const scope = new URL(".", location.href).href;
    const result = {};
    for (const name of await caches.keys()) {
      if (!name.startsWith("pawsprint-build-")) continue;
      const cache = await caches.open(name);
      result[name] = {};
      for (const request of await cache.keys()) {
        if (request.url.endsWith("/.build-files.json")) continue;
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
        result[name][request.url.slice(scope.length)] = btoa(String.fromCharCode(...digest));
      }
    }
    return result;
  })()`);
}

/// The site's files the page has downloaded in this visit (the page itself among them).
async function loadedFiles(build) {
  const urls = await browser.evaluate(
    "[location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]");
  const base = new URL(server.address);
  const paths = urls.map((url) => new URL(url)).filter((url) => url.origin === base.origin)
    .map((url) => url.pathname.slice(1) || "index.html");
  return [...new Set(paths.filter((path) => path in build.files))].sort();
}

async function until(probe, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}; page console:\n` +
        browser.console.slice(-20).join("\n"));
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

async function setOffline(offline) {
  await browser.client.Network.enable();
  await browser.client.Network.emulateNetworkConditions({
    offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
  });
}

function pngSize(bytes) {
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test("the first visit keeps the page, the program and its data in the build's cache", async () => {
  const build = buildOf(folder);
  await openGame(browser, server.address);
  await until(() => browser.evaluate("Boolean(navigator.serviceWorker.controller)"),
    "the service worker serving the page");
  await browser.waitFor("window.pawsprintAllDataMs", "the data behind the splash");
  await browser.waitFor("window.pawsprintKeptForLaterMs", "the other language's pictures kept");
  const loaded = await loadedFiles(build);
  for (const file of ["index.html", "early.json", "pawsprint.js", "pawsprint.wasm",
    ...dataPackages]) {
    assert.ok(loaded.includes(file), `the page loaded ${file} (${loaded})`);
  }
  const name = `pawsprint-build-${build.version}`;
  const caches = await until(async () => {
    const now = await cachedFiles();
    const kept = now[name] || {};
    return [...loaded, ...build.page].every((path) => path in kept) && now;
  }, "every file the page loaded in the cache");
  assert.deepEqual(Object.keys(caches), [name], "one cache, named by the build");
  for (const [path, hash] of Object.entries(caches[name])) {
    assert.equal(hash, build.files[path], `${path} is the build's`);
  }
});

test("the manifest and the worker are served with their types, the icons at their sizes, and " +
  "the browser can install the page", async () => {
    const served = await browser.evaluate(`Promise.all(["manifest.webmanifest", "sw.js"].map(
      (path) => fetch(path, { cache: "no-store" }).then((response) =>
        [path, response.headers.get("Content-Type")])))`);
    assert.deepEqual(Object.fromEntries(served), {
      "manifest.webmanifest": "application/manifest+json",
      "sw.js": "text/javascript; charset=utf-8",
    });
    const manifest = JSON.parse(readFileSync(join(folder, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "PawSprint");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.orientation, "landscape");
    assert.ok(manifest.icons.some((icon) => icon.purpose === "maskable"), "a maskable icon");
    for (const icon of manifest.icons) {
      const [width, height] = icon.sizes.split("x").map(Number);
      assert.deepEqual(pngSize(readFileSync(join(folder, icon.src))), { width, height }, icon.src);
    }
    const linked = await browser.evaluate(
      "document.querySelector('link[rel=manifest]').getAttribute('href')");
    assert.equal(linked, "manifest.webmanifest");
    const { errors } = await browser.client.Page.getAppManifest();
    assert.deepEqual(errors, [], "the browser reads the manifest without complaint");
    const { installabilityErrors } = await browser.client.Page.getInstallabilityErrors();
    assert.deepEqual(installabilityErrors, [], "nothing keeps the page from being installed");
  });

test("with the network cut a second visit starts and a touch reaches a run", async () => {
  await server.stop();
  await setOffline(true);
  try {
    await openGame(browser, server.address);
    await toTitle(browser);
    await startEasyRun(browser);
  } finally {
    await setOffline(false);
  }
});

test("a new build takes over, each page keeps its own build, and the old cache goes", async () => {
  const old = buildOf(folder);
  // The next build: one file changed, the worker written anew as the build writes it.
  const changed = join(folder, "page.js");
  writeFileSync(changed, readFileSync(changed, "utf8") +
    '\nwindow.pawsprintSiteMark = "next build";\n');
  writeFileSync(`${changed}.gz`, gzipSync(readFileSync(changed)));
  rewriteWorker(old.page);
  const next = buildOf(folder);
  assert.notEqual(next.version, old.version);
  server = await startServer({ folder, port: server.port });

  // A visit of the old build finds the new one, which installs and takes over; the open page
  // still gets the old build's files.
  await openGame(browser, server.address);
  assert.equal(await browser.evaluate("window.pawsprintSiteMark"), undefined);
  await until(() => browser.evaluate(`(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const cache = await caches.open(${JSON.stringify(`pawsprint-build-${next.version}`)});
    return Boolean(registration.active && !registration.waiting && !registration.installing &&
      await cache.match(".build-files.json"));
  })()`), "the new build installed and active");
  assert.equal(await browser.evaluate(
    "fetch('page.js').then((response) => response.text()).then((text) => text.includes('pawsprintSiteMark'))"),
  false, "the open page of the old build is still served the old build's page.js");

  // The next visit is the new build's, whole; the old build's cache goes with the old page.
  await browser.goto(server.address);
  await browser.waitFor("window.pawsprintSiteMark", "the new build's page");
  await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame of the new build");
  await waitForScreen(browser, "SCENEFirst");
  const name = `pawsprint-build-${next.version}`;
  const caches = await until(async () => {
    const now = await cachedFiles();
    return Object.keys(now).length === 1 && now;
  }, "the old build's cache deleted");
  assert.deepEqual(Object.keys(caches), [name]);
  const kept = Object.entries(caches[name]);
  for (const [path, hash] of kept) assert.equal(hash, next.files[path], `${path} is the new build's`);
  for (const file of ["index.html", "page.js", "pawsprint.js", "pawsprint.wasm", ...dataPackages]) {
    assert.ok(kept.some(([path]) => path === file), `${file} is in the new cache`);
  }
  assert.ok(server.requests.includes("GET /page.js"), "the changed file was downloaded");
  assert.ok(!server.requests.some((request) => /pawsprint[-a-z]*\.(data|wasm)/.test(request)),
    `the unchanged program and data came from the old cache (${server.requests})`);
});
