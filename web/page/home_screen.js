// What a phone's browser needs of the page beyond the game, iPhones above all (every browser
// there is WebKit): no full screen (iPhone Safari has none), so a hint to add the game to the home
// screen, from where it opens standalone (manifest.webmanifest, apple-mobile-web-app-capable);
// sound resumed on a touch's end, the only moment WebKit lets it start (and again after a call or
// another app suspended it); the saves written when the page is hidden or left, since a phone's
// browser may end a hidden page without any unload.
"use strict";

(function () {
  const japanese = document.documentElement.lang === "ja";
  const texts = japanese
    ? { hint: "ホーム画面に追加すると全画面で遊べます：共有ボタン から「ホーム画面に追加」",
        close: "閉じる" }
    : { hint: "Add PawSprint to your Home Screen to play full screen: tap Share, then " +
          "\u201cAdd to Home Screen\u201d.", close: "Close" };
  const dismissedKey = "pawsprint-home-screen-hint-dismissed";

  const standalone = () => navigator.standalone === true ||
    window.matchMedia("(display-mode: standalone)").matches ||
    window.matchMedia("(display-mode: fullscreen)").matches;

  function dismissed() {
    try {
      return localStorage.getItem(dismissedKey) === "1";
    } catch {
      return false;
    }
  }

  // Shown where the browser can neither go full screen nor offer its own install prompt, but can
  // add the page to the home screen: iPhone Safari (the one with navigator.standalone).
  function wanted() {
    const root = document.documentElement;
    const fullScreen = root.requestFullscreen || root.webkitRequestFullscreen;
    return navigator.standalone === false && !fullScreen && !standalone() && !dismissed();
  }

  let hint = null;
  function show() {
    if (hint) return hint;
    hint = document.createElement("div");
    hint.id = "home-screen-hint";
    hint.setAttribute("role", "note");
    const text = document.createElement("span");
    text.textContent = texts.hint;
    const close = document.createElement("button");
    close.type = "button";
    close.textContent = "\u00d7";
    close.setAttribute("aria-label", texts.close);
    close.addEventListener("click", () => {
      try {
        localStorage.setItem(dismissedKey, "1");
      } catch {
        // a private window keeps nothing; the hint just closes
      }
      hint.remove();
    });
    hint.append(text, close);
    document.body.appendChild(hint);
    // It says its piece for a while, then leaves the screen to the game.
    setTimeout(() => hint && hint.classList.add("faded"), 12000);
    return hint;
  }

  Module.homeScreenHint = { wanted, show, standalone, texts };
  if (wanted()) show();

  function resumeSound() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== "running" && audio.state !== "closed") {
      audio.resume().catch(() => {});
    }
  }
  window.addEventListener("touchend", resumeSound, { capture: true, passive: true });
  window.addEventListener("click", resumeSound, { capture: true, passive: true });

  function writeSaves() {
    if (Module.calledRun && Module.persistSaves) Module.persistSaves();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") writeSaves();
  });
  window.addEventListener("pagehide", writeSaves);
})();
