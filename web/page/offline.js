// Offline play: registers the service worker (sw.js), which keeps the program and its data after
// the first visit, and starts the program once the worker serves the page (Module.startProgram of
// page.js: the splash's data package, then pawsprint.js), so that every download of the program
// goes through it and is kept. Without service workers (an older
// browser, a page not on https or this machine) the program starts at once from the network.
"use strict";

(function () {
  // A first visit waits this long for the worker at most; the program then loads without it.
  const longestWaitMs = 5000;
  let started = false;
  function startProgram() {
    if (started) return;
    started = true;
    Module.startProgram();
  }

  const workers = navigator.serviceWorker;
  if (!workers || !window.isSecureContext) {
    startProgram();
    return;
  }
  if (workers.controller) {
    startProgram();
  } else {
    // The first visit: the worker takes the page once it has kept the page's own files, and
    // keeps what the page loaded before that as well.
    workers.addEventListener("controllerchange", () => {
      const loaded = performance.getEntriesByType("resource").map((entry) => entry.name);
      workers.controller.postMessage({ type: "keep", addresses: [location.href, ...loaded] });
      startProgram();
    }, { once: true });
    setTimeout(startProgram, longestWaitMs);
  }
  // Also the check for a newer build (the browser compares sw.js with the one it has).
  workers.register("sw.js").catch((error) => {
    console.warn("offline: no service worker (" + error + "); the game needs the network");
    startProgram();
  });
})();
