// Everything the page loads after its own scripts, each download tried again until it comes (a
// phone between two cells, a download the browser or the service worker cancels) while the page
// says that it waits for the network: the data packages, the program and its WebAssembly. A data
// package's loader (NAME.js, written by Emscripten's packager) is downloaded beside its bytes
// (NAME.data) and run once both are in: it puts the files in place at once (or, before the
// program runs, as the program starts). The rest of the data comes in parts, each with the
// packages data-packages.json names for it, one part after the other in the order listed there
// (the title's first): the program hears how much of each has come and when it is in, and a
// screen whose part is not in yet waits for it.
"use strict";

(function () {
  const retryDelaysMs = [1000, 2000, 4000, 8000];  // then every 8 s
  const fetched = new Map();  // a package's bytes until its loader takes them

  // The packager's loaders ask here before they would download their package themselves.
  Module.getPreloadedPackage = (name) => {
    const bytes = fetched.get(name) || null;
    fetched.delete(name);
    return bytes;
  };

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // What is failing now; the page shows its waiting message while anything is.
  const failing = new Set();
  function tellStalled() {
    if (Module.loadingStalled) Module.loadingStalled(failing.size > 0);
  }

  /// `task()`'s result, tried again after each failure; `what` names it in the console.
  async function patiently(what, task) {
    for (let attempt = 0; ; attempt++) {
      try {
        const result = await task();
        if (failing.delete(what)) tellStalled();
        return result;
      } catch (error) {
        console.warn(`pawsprint: downloading ${what} failed (${error.message || error}); trying again`);
        failing.add(what);
        tellStalled();
        await sleep(retryDelaysMs[Math.min(attempt, retryDelaysMs.length - 1)]);
      }
    }
  }
  Module.patiently = patiently;

  async function responseOf(address) {
    const response = await fetch(address);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    return response;
  }

  // The bytes at `address`; `received` hears the count so far as they arrive.
  async function download(address, received = () => {}) {
    const response = await responseOf(address);
    const chunks = [];
    let length = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      received(length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  const textOf = (address) => patiently(address, async () => (await responseOf(address)).text());

  // A script downloaded as text runs from the page itself: no second trip, and nothing that can
  // fail after the download.
  function runScript(text, name) {
    const script = document.createElement("script");
    script.textContent = `${text}\n//# sourceURL=${name}`;
    document.body.appendChild(script);
    script.remove();
  }

  let listing = null;
  /// data-packages.json: { packages: { NAME: { bytes } }, parts: [{ name, packages: { KIND: NAME } }] }.
  Module.dataListing = () => {
    listing = listing || patiently("data-packages.json", async () =>
      (await responseOf("data-packages.json")).json());
    return listing;
  };

  /// Downloads the packages `names` (without .data) side by side and runs each one's loader as
  /// soon as it is down (no file is in two of them); `progress(fraction)` follows their bytes.
  Module.loadPackages = async function (names, progress = () => {}) {
    const sizes = names.length ? (await Module.dataListing()).packages : {};
    const total = names.reduce((sum, name) => sum + ((sizes[name] && sizes[name].bytes) || 0), 0);
    const received = new Map();
    const tell = () => {
      let sum = 0;
      for (const count of received.values()) sum += count;
      if (total > 0) progress(Math.min(1, sum / total));
    };
    await Promise.all(names.map(async (name) => {
      const [bytes, loader] = await Promise.all([
        patiently(name + ".data", () => download(name + ".data", (count) => {
          received.set(name, count);
          tell();
        })),
        textOf(name + ".js"),
      ]);
      fetched.set(name + ".data", bytes);
      runScript(loader, name + ".js");
      if (fetched.delete(name + ".data")) {
        throw new Error(`the loader of ${name} did not take its bytes`);
      }
    }));
  };

  /// The packages of `part` for a page of picture set `set` and `language`.
  Module.packagesOfPart = (part, set, language) =>
    ["any", `${set}-common`, `${set}-${language}`].map((kind) => part.packages[kind]).filter(Boolean);

  /// Starts the program (pawsprint.js) once the packages it starts with (`before`, a promise of
  /// their names) are in place; the program's text, its WebAssembly and those packages download
  /// side by side.
  Module.loadProgram = async function (before) {
    const wasm = patiently("pawsprint.wasm", () => download("pawsprint.wasm"));
    Module.instantiateWasm = (imports, receive) => {
      wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((made) => receive(made.instance, made.module))
        .catch((error) => {
          console.error("pawsprint: the program cannot start: " + error);
          if (Module.broken) Module.broken();
        });
      return {};  // the exports come through receive
    };
    const program = textOf("pawsprint.js");
    await Module.loadPackages(await before);
    runScript(await program, "pawsprint.js");
  };

  /// Downloads `parts` one after the other into the running program. `page.progress(name,
  /// fraction)` follows each part's bytes, `page.arrived(name)` comes as each is in place.
  Module.streamParts = async function (parts, set, language, page) {
    for (const part of parts) {
      const tell = (fraction) => {
        Module.ccall("pawsprint_data_part_progress", null, ["string", "number"], [part.name, fraction]);
        page.progress(part.name, fraction);
      };
      await Module.loadPackages(Module.packagesOfPart(part, set, language), tell);
      Module.ccall("pawsprint_data_part_arrived", null, ["string"], [part.name]);
      page.arrived(part.name);
    }
  };

  /// Downloads `names` without putting them in place: the service worker keeps them for a later
  /// visit (in the other language).
  Module.keepForLater = async function (names) {
    for (const name of names) {
      await patiently(name + ".data", () => download(name + ".data"));
      await textOf(name + ".js");
    }
  };
})();
