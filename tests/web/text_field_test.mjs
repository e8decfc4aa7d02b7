// The game's text entries on a phone, in Debian's headless Chromium at a phone's landscape size:
// the name picker of the ranking panel opens the page's own text field (the one a phone's
// keyboard types into), focused; what is typed there, composed Japanese included, reaches the
// picker and the field shows what the picker kept; Backspace and Return work from the field,
// and the field goes away with the picker. Keys typed in the field reach the game once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startServer, sleep, withBrowser } from "./browser.mjs";
import { openGame, pointOf, press, toTitle, until, waitForScreen } from "./game.mjs";

let server;
before(async () => {
  server = await startServer();
});
after(() => server?.stop());

const gameText = (browser) =>
  browser.evaluate("Module.UTF8ToString(Module._pawsprint_text_entry_text())");
const field = (browser) => browser.evaluate(`(() => {
  const field = document.getElementById("text-field");
  const box = field.getBoundingClientRect();
  return { value: field.value, shown: getComputedStyle(field).display !== "none",
    focused: document.activeElement === field, top: box.top, bottom: box.bottom,
    placeholder: field.placeholder, fontSize: parseFloat(getComputedStyle(field).fontSize) };
})()`);

/// From the title into the ranking panel's name picker (on its world page).
async function openNamePicker(browser) {
  await press(browser, "btnRanking");
  await press(browser, "btnRankingGlobal");
  await press(browser, "btnRankingName");
  await until(async () => (await field(browser)).shown, "the page's text field");
}

/// Keys pressed as a keyboard sends them to the focused field (Backspace has no text).
async function key(browser, key, code) {
  for (const type of ["keyDown", "keyUp"]) {
    await browser.client.Input.dispatchKeyEvent({
      type, key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code,
    });
  }
  await sleep(80);
}

test("the name picker takes a phone keyboard's text through the page's field", async () => {
  await withBrowser(async (browser) => {
    await openGame(browser, server.address);
    await toTitle(browser);
    await openNamePicker(browser);
    let now = await field(browser);
    assert.ok(now.focused, "the field takes the focus, so the phone's keyboard comes up");
    assert.equal(now.value, await gameText(browser), "the field starts from the picker's name");
    assert.ok(now.fontSize >= 16, "large enough that a phone does not zoom in on it");
    assert.equal(now.placeholder, "Tap here to type");

    // Whatever the field held is replaced as a keyboard would: all selected, then typed over.
    await browser.evaluate('document.getElementById("text-field").select()');
    await browser.client.Input.insertText({ text: "Tama" });
    await until(async () => (await gameText(browser)) === "Tama", "the typed name in the picker");
    assert.equal((await field(browser)).value, "Tama");

    // Backspace in the field erases one character, once (the game does not see the key too).
    await key(browser, "Backspace", 8);
    assert.equal(await gameText(browser), "Tam");
    assert.equal((await field(browser)).value, "Tam");

    // A phone's Japanese keyboard composes first; only the finished text reaches the game.
    const { Input } = browser.client;
    await Input.imeSetComposition({ text: "ね", selectionStart: 1, selectionEnd: 1 });
    await Input.imeSetComposition({ text: "ねこ", selectionStart: 2, selectionEnd: 2 });
    assert.equal(await gameText(browser), "Tam", "nothing while the text is being composed");
    await Input.insertText({ text: "ねこ" });
    await until(async () => (await gameText(browser)) === "Tamねこ", "the composed text");

    // The picker keeps at most 16 characters; the field shows what it kept.
    await Input.insertText({ text: "abcdefghijklmnopq" });
    await until(async () => (await gameText(browser)).length === 16, "the name cut at 16");
    assert.equal((await field(browser)).value, await gameText(browser));

    // Return in the field confirms the name: the picker and the field close, the name is kept.
    await browser.evaluate(`(() => { const field = document.getElementById("text-field");
      field.value = "Tama"; field.dispatchEvent(new InputEvent("input", { inputType: "insertText" }));
    })()`);
    assert.equal(await gameText(browser), "Tama");
    await key(browser, "Enter", 13);
    await until(async () => !(await field(browser)).shown, "the field gone with the picker");
    now = await field(browser);
    assert.ok(!now.focused && now.value === "", "the field is left empty and unfocused");
    const player = await until(() => browser.evaluate(
      `(FS.readFile("/save/ranking-player", { encoding: "utf8" }).match(/^name (.*)$/m) || [])[1]`),
    "the name kept beside the save");
    assert.equal(player, "Tama");
    assert.ok(await pointOf(browser, "btnRankingName"), "the ranking panel is still open");
  });
});

test("Escape in the page's field closes the picker, and the field follows", async () => {
  await withBrowser(async (browser) => {
    await browser.client.Emulation.setUserAgentOverride({ userAgent: "PawSprint test",
      acceptLanguage: "ja-JP" });
    await openGame(browser, server.address);
    await toTitle(browser);
    await openNamePicker(browser);
    assert.equal((await field(browser)).placeholder, "ここをタップして入力");
    await browser.keyPress("Escape");
    await until(async () => !(await field(browser)).shown, "the field closed by Escape");
    assert.equal(await gameText(browser), "", "no field of the game takes text");
    await waitForScreen(browser, "SCENEMain");
  });
});
