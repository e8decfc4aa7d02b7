// The page's text field for whichever of the game's fields takes text (the name picker, a code):
// a phone brings up its own keyboard only for a real field on the page. The program tells the
// page when a field opens or closes (Module.textEntryChanged); while one is open this field shows
// its text, takes the focus (a phone that wants a tap for its keyboard gets one on the field) and
// hands every edit to the game: the characters typed, Backspace, Return. The game keeps what it
// accepts and the field shows that again. Keys typed here stay here: the game's keyboard handling
// would see them twice. Escape still goes to the game, which closes its field.
"use strict";

(function () {
  const japanese = document.documentElement.lang === "ja";
  const field = document.createElement("input");
  field.id = "text-field";
  field.type = "text";
  field.autocomplete = "off";
  field.spellcheck = false;
  field.enterKeyHint = "done";
  field.setAttribute("autocapitalize", "off");
  field.setAttribute("autocorrect", "off");
  field.placeholder = japanese ? "ここをタップして入力" : "Tap here to type";
  field.setAttribute("aria-label", japanese ? "名前を入力" : "Type the name");
  document.body.appendChild(field);

  let held = "";  // what the game's field holds, as last read
  let composing = false;

  const gameText = () => Module.UTF8ToString(Module._pawsprint_text_entry_text());

  function showGameText() {
    held = gameText();
    if (field.value !== held) field.value = held;
  }

  // The edit from what the game holds to what the field shows: the characters after the common
  // start are erased and the field's new ones typed.
  function handOver() {
    const now = Array.from(field.value);
    const before = Array.from(held);
    let same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) same++;
    for (let erased = same; erased < before.length; erased++) Module._pawsprint_text_erased();
    const typed = now.slice(same).join("");
    if (typed) Module.ccall("pawsprint_text_typed", null, ["string"], [typed]);
    showGameText();
  }

  field.addEventListener("compositionstart", () => { composing = true; });
  field.addEventListener("compositionend", () => {
    composing = false;
    handOver();
  });
  field.addEventListener("input", (event) => {
    if (!composing && !event.isComposing) handOver();
  });
  field.addEventListener("keydown", (event) => {
    if (event.key === "Escape") return;
    event.stopPropagation();
    if (event.key === "Enter" && !event.isComposing && event.keyCode !== 229) {
      event.preventDefault();
      handOver();
      Module._pawsprint_text_confirmed();
    }
  });
  for (const type of ["keypress", "keyup"]) {
    field.addEventListener(type, (event) => {
      if (event.key !== "Escape") event.stopPropagation();
    });
  }

  Module.textEntryChanged = (open) => {
    if (open) {
      composing = false;
      showGameText();
      field.classList.add("open");
      field.focus({ preventScroll: true });
    } else {
      field.classList.remove("open");
      field.blur();
      field.value = "";
      held = "";
    }
  };
})();
