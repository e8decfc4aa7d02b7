// The service worker: the page plays without the network once it has been visited. Each build
// has a cache of its own, named by a hash of every file of the site (BUILD, written in by
// web/site_files.py), holding only that build's bytes, each checked against the build's hash of
// it: the page's own files are kept when the worker installs, the program and its data as the
// page downloads them. A new build installs beside the old one (taking over the files whose bytes
// did not change, downloading the rest) and takes over at once, but every page is served from the
// cache of the build it was loaded from, so a visit never mixes two builds; an older build's
// cache is deleted as soon as no open page uses it.
"use strict";

const BUILD = { version: "unbuilt", page: [], files: {} }; // written in by the build

const BUILDS = "pawsprint-build-";
const CACHE = BUILDS + BUILD.version;
// Which build each open page was loaded from: client id -> version.
const PAGES = "pawsprint-pages";
// A build's own list of files and hashes, kept in its cache (a name the site never serves).
const LIST = ".build-files.json";

const at = (path) => new URL(path, self.registration.scope).href;

// The path of a request's address below the worker's scope ("index.html" for the page itself),
// or null.
function pathOf(address) {
  const url = new URL(address);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  return path === "" ? "index.html" : decodeURIComponent(path);
}

function base64(buffer) {
  let text = "";
  const bytes = new Uint8Array(buffer);
  for (let from = 0; from < bytes.length; from += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(from, from + 0x8000));
  }
  return btoa(text);
}

async function sha256(buffer) {
  return base64(await crypto.subtle.digest("SHA-256", buffer));
}

// A build's list of files and hashes, from its cache; null when the cache is gone.
async function filesOf(version) {
  if (version === BUILD.version) return BUILD.files;
  if (!(await caches.has(BUILDS + version))) return null;
  const list = await (await caches.open(BUILDS + version)).match(at(LIST));
  return list ? list.json() : null;
}

// This build's bytes of `path` from the network; fails when the site holds other bytes.
async function download(path) {
  const response = await fetch(at(path), { cache: "no-store", integrity: "sha256-" + BUILD.files[path] });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response;
}

// Older builds' caches, each with its list of files and hashes.
async function olderBuilds() {
  const older = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith(BUILDS) || name === CACHE) continue;
    const files = await filesOf(name.slice(BUILDS.length));
    if (files) older.push({ cache: await caches.open(name), files });
  }
  return older;
}

// The page's own files, and every file an older build had kept (this browser used it): taken
// over where the bytes are the same, downloaded where they changed. A download that is not this
// build's bytes (the site moved on again) fails the install; the browser tries again later.
async function install() {
  const cache = await caches.open(CACHE);
  const older = await olderBuilds();
  const wanted = new Set(BUILD.page);
  for (const { cache: old } of older) {
    for (const request of await old.keys()) {
      const path = pathOf(request.url);
      if (path && path in BUILD.files) wanted.add(path);
    }
  }
  for (const path of wanted) {
    if (await cache.match(at(path))) continue;
    const same = older.find(({ files }) => files[path] === BUILD.files[path]);
    const kept = same && (await same.cache.match(at(path)));
    await cache.put(at(path), kept || (await download(path)));
  }
  await cache.put(at(LIST), new Response(JSON.stringify(BUILD.files),
    { headers: { "Content-Type": "application/json" } }));
  await self.skipWaiting();
}

// The build a page was loaded from; this one for a page it does not know (the first visit's).
async function versionOf(clientId) {
  if (!clientId) return BUILD.version;
  const noted = await (await caches.open(PAGES)).match(at(".pages/" + clientId));
  return noted ? noted.text() : BUILD.version;
}

async function note(clientId) {
  if (!clientId) return;
  await (await caches.open(PAGES)).put(at(".pages/" + clientId), new Response(BUILD.version));
}

// Deletes the caches of builds no open page uses, and the notes of pages that are gone. True
// while an older build is still in use.
async function prune() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  const pages = await caches.open(PAGES);
  const used = new Set([CACHE]);
  for (const request of await pages.keys()) {
    const id = request.url.slice(at(".pages/").length);
    if (open.has(id)) used.add(BUILDS + (await (await pages.match(request)).text()));
    else await pages.delete(request);
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(BUILDS) && !used.has(name)) await caches.delete(name);
  }
  return used.size > 1;
}

// A page just replaced by its successor may still count as open for a moment after the
// successor's first request, and a loaded page asks for nothing more: so while an older build
// is in use, look again a little later, for a while.
async function pruneUntilSettled() {
  for (let round = 0; round < 20 && (await prune()); ++round) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
}

async function activate() {
  await self.clients.claim();
  await prune();
}

// Keeps a downloaded file in its build's cache when its bytes are that build's.
async function keep(version, files, path, response) {
  const bytes = await response.clone().arrayBuffer();
  if ((await sha256(bytes)) !== files[path]) {
    console.warn(`sw: ${path} on the site is not the bytes of build ${version}; not kept`);
    return;
  }
  await (await caches.open(BUILDS + version)).put(at(path), response);
}

let pruning = null;

async function answer(event, path) {
  const navigation = event.request.mode === "navigate";
  let version = navigation ? BUILD.version : await versionOf(event.clientId);
  let files = await filesOf(version);
  if (!files) {
    version = BUILD.version;  // the page's build is gone (the browser cleared it): ours
    files = BUILD.files;
  }
  if (!(path in files)) return fetch(event.request);
  if (navigation) {
    event.waitUntil(note(event.resultingClientId));
  } else if (!pruning) {
    // The page that came before is gone once this one asks for its own files.
    pruning = pruneUntilSettled().finally(() => {
      pruning = null;
    });
    event.waitUntil(pruning);
  }
  const cached = await (await caches.open(BUILDS + version)).match(at(path));
  if (cached) return cached;
  const response = await fetch(event.request);
  if (response.status === 200) event.waitUntil(keep(version, files, path, response.clone()));
  return response;
}

self.addEventListener("install", (event) => event.waitUntil(install()));
self.addEventListener("activate", (event) => event.waitUntil(activate()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const path = pathOf(request.url);
  // Not one of the site's files (the ranking service, a replay): the network, as without us.
  if (path === null || !(path in BUILD.files)) return;
  event.respondWith(answer(event, path));
});

// What the page of the first visit loaded before the worker served it: kept too, so that the
// next visit finds everything (the page's loader may fetch more than the program asks for).
async function keepLoaded(addresses) {
  const cache = await caches.open(CACHE);
  for (const address of addresses) {
    const path = pathOf(address);
    if (path === null || !(path in BUILD.files) || (await cache.match(at(path)))) continue;
    try {
      await cache.put(at(path), await download(path));
    } catch (error) {
      console.warn(`sw: cannot keep ${path} (${error})`);
    }
  }
}

self.addEventListener("message", (event) => {
  if (event.data && event.data.type === "keep" && Array.isArray(event.data.addresses)) {
    event.waitUntil(keepLoaded(event.data.addresses.filter((item) => typeof item === "string")));
  }
});
