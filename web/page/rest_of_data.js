// The rest of the data: every package but the splash's (page.js names them), downloaded while the
// splash shows. Each package's loader (NAME.js, written by Emscripten's packager) comes with its
// bytes and then puts its files in place at once; when all are in, the program hears of it (its
// splash opens the title only then). A download that fails, as on a phone between two cells, is
// tried again until it comes; the page says meanwhile that it waits for the network.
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

  async function patiently(what, task, stalled) {
    for (let attempt = 0; ; attempt++) {
      try {
        const result = await task();
        stalled(false);
        return result;
      } catch (error) {
        console.warn(`pawsprint: downloading ${what} failed (${error.message || error}); trying again`);
        stalled(true);
        await sleep(retryDelaysMs[Math.min(attempt, retryDelaysMs.length - 1)]);
      }
    }
  }

  async function responseOf(address) {
    const response = await fetch(address);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
    return response;
  }

  // The bytes at `address`; `received` hears the count so far as they arrive.
  async function download(address, received) {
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

  // The loader's text is downloaded beside its bytes, so that running it costs no second trip.
  function runLoader(text) {
    const script = document.createElement("script");
    script.textContent = text;
    document.body.appendChild(script);
    script.remove();
  }

  /// Downloads `names` (packages, without .data), puts their files in place and tells the
  /// program. `page.progress(fraction)` follows the bytes, `page.stalled(bool)` the network's
  /// failures, and `page.arrived()` comes last.
  Module.loadRestOfData = async function (names, page) {
    const sizes = await patiently("the list of packages", async () =>
      (await (await responseOf("data-packages.json")).json()).packages, page.stalled);
    const total = names.reduce((sum, name) => sum + ((sizes[name] && sizes[name].bytes) || 0), 0);
    const received = new Map();
    const tell = () => {
      let sum = 0;
      for (const count of received.values()) sum += count;
      if (total > 0) page.progress(Math.min(1, sum / total));
    };
    const packages = names.map((name) => patiently(name, async () => {
      const [bytes, loader] = await Promise.all([
        download(name + ".data", (count) => {
          received.set(name, count);
          tell();
        }),
        responseOf(name + ".js").then((response) => response.text()),
      ]);
      return { name, bytes, loader };
    }, page.stalled));
    // Each package's files go in as soon as it is down, in any order: no file is in two of them.
    await Promise.all(packages.map(async (arriving) => {
      const { name, bytes, loader } = await arriving;
      fetched.set(name + ".data", bytes);
      runLoader(loader);
      if (fetched.delete(name + ".data")) {
        throw new Error(`the loader of ${name} did not take its bytes`);
      }
    }));
    Module._pawsprint_data_arrived();
    page.arrived();
  };
})();
