// The monkey soak's input for the page: seeded taps, flicks, drags, two fingers, presses of what a
// finger could press now, the back key, and the tab sent to the background and back, at real
// speed through the DevTools protocol. The weights and ranges are the native monkey's
// (tests/soak/monkey.cpp), in CSS pixels of the canvas instead of design units.
import { sleep } from "./browser.mjs";

const frame = 1000 / 60;

/// A key pressed and let go (Escape is the back key).
export async function pressKey(browser, key) {
  const codes = { Escape: 27, Enter: 13, " ": 32 };
  const event = { key, code: key === " " ? "Space" : key, windowsVirtualKeyCode: codes[key] };
  await browser.client.Input.dispatchKeyEvent({ type: "keyDown", ...event });
  await sleep(50);
  await browser.client.Input.dispatchKeyEvent({ type: "keyUp", ...event });
}

// Buttons that lead into a run or back into one, pressed five times as often; buttons that close
// or leave something, for a screen on which nothing has changed for long.
const towardsRun = new Set(["btnGameStart", "btnGameModeOn", "btnEasy", "btnNormal", "btnHard",
  "btnSecret", "btnRetry", "btnPauseEnd"]);
const wayOut = new Set(["btnBack", "btnPopView", "btnPopupOk", "btnPopupNo", "btnPauseBackMain",
  "btnGameOverBackMain", "btnSkip", "btnNext"]);
const stuckMs = 150 * 1000;

// [action, weight on menus, weight in a run]
const weights = [
  ["press", 46, 5], ["tap", 10, 22], ["flick", 10, 38], ["drag", 5, 6], ["twoFingers", 5, 10],
  ["wait", 20, 15], ["background", 2, 2], ["pauseKey", 2, 2],
];

/// A small seeded generator (SplitMix32 steps): the same seed gives the same actions.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x9e3779b9) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
    z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
    return ((z ^ (z >>> 16)) >>> 0) / 4294967296;
  };
}

export class Monkey {
  constructor(browser, seed) {
    this.browser = browser;
    this.random = generator(seed);
    this.presses = new Map();
    this.escapes = 0;
    this.lastLook = "";
    this.lookSince = Date.now();
  }

  below(range) {
    return Math.floor(this.random() * range);
  }

  between(low, high) {
    return low + this.random() * (high - low);
  }

  async frames(count) {
    await sleep(count * frame);
  }

  /// The canvas in CSS pixels and CSS pixels per design unit (the view fills it, no border).
  async measure() {
    const [width, height] = await this.browser.evaluate("[innerWidth, innerHeight]");
    this.width = width;
    this.height = height;
    this.perUnit = Math.max(width / 2048, height / 1536);
  }

  anywhere() {
    return { x: this.between(0, this.width), y: this.between(0, this.height) };
  }

  /// The screen's name and what a finger could press on the canvas now.
  async look() {
    const [name, text, ratio] = await this.browser.evaluate(`[
      Module.UTF8ToString(Module._pawsprint_screen()),
      Module.UTF8ToString(Module._pawsprint_pressables()),
      Module.canvas.width / Module.canvas.clientWidth]`);
    const widgets = text.split("\n").filter(Boolean).map((line) => {
      const [widget, x, y] = line.split(" ");
      return { name: widget, x: Number(x) / ratio, y: Number(y) / ratio };
    }).filter(({ x, y }) => x >= 0 && y >= 0 && x < this.width && y < this.height);
    return { name, widgets };
  }

  async touch(type, points) {
    await this.browser.touch(type, points);
  }

  /// One action and the frames it takes; returns what was done, for the trace.
  async step() {
    await this.measure();
    const { name, widgets } = await this.look();
    const names = widgets.map((widget) => widget.name);
    const onPanel = names.some((n) => ["btnPauseEnd", "btnRetry", "btnSkip"].includes(n));
    const inRun = name === "SCENEGame" && !onPanel;
    const seen = [name, ...names].join(" ");
    if (seen !== this.lastLook) {
      this.lastLook = seen;
      this.lookSince = Date.now();
    }
    let done;
    if (Date.now() - this.lookSince > stuckMs) {
      done = "stuck: " + await this.press(widgets, true);
      this.escapes++;
      this.lookSince = Date.now();
    } else {
      const action = this.pick(inRun);
      done = await this[action](widgets);
    }
    await this.frames(this.below(20));
    return `${name}: ${done}`;
  }

  pick(inRun) {
    const column = inRun ? 2 : 1;
    let roll = this.below(weights.reduce((sum, row) => sum + row[column], 0));
    for (const row of weights) {
      roll -= row[column];
      if (roll < 0) return row[0];
    }
    return "wait";
  }

  async press(widgets, escaping = false) {
    const choice = [];
    for (const widget of widgets) {
      if (escaping) {
        if (wayOut.has(widget.name)) choice.push(widget);
      } else {
        for (let i = towardsRun.has(widget.name) ? 5 : 1; i > 0; i--) choice.push(widget);
      }
    }
    if (!choice.length) {
      if (escaping) return this.pauseKey();
      return this.tap();
    }
    const widget = choice[this.below(choice.length)];
    this.presses.set(widget.name, (this.presses.get(widget.name) || 0) + 1);
    await this.touch("touchStart", [{ ...widget, id: 1 }]);
    await this.frames(1 + this.below(6));
    await this.touch("touchEnd", []);
    return `press ${widget.name}`;
  }

  async tap() {
    const point = this.anywhere();
    await this.touch("touchStart", [{ ...point, id: 1 }]);
    await this.frames(1 + this.below(4));
    await this.touch("touchEnd", []);
    return `tap ${Math.round(point.x)},${Math.round(point.y)}`;
  }

  async flick() {
    const from = this.anywhere();
    const angle = this.between(0, 2 * Math.PI);
    const length = this.between(40, 700) * this.perUnit;
    const steps = 2 + this.below(7);
    await this.touch("touchStart", [{ ...from, id: 1 }]);
    let at = from;
    for (let i = 1; i <= steps; i++) {
      await this.frames(1);
      const t = i / steps;
      at = { x: from.x + Math.cos(angle) * length * t, y: from.y + Math.sin(angle) * length * t };
      await this.touch("touchMove", [{ ...at, id: 1 }]);
    }
    await this.touch("touchEnd", []);
    return `flick ${Math.round(from.x)},${Math.round(from.y)} -> ${Math.round(at.x)},${Math.round(at.y)}`;
  }

  async drag() {
    let at = this.anywhere();
    const steps = 30 + this.below(120);
    await this.touch("touchStart", [{ ...at, id: 1 }]);
    for (let i = 0; i < steps; i++) {
      await this.frames(1);
      // A wandering finger that may leave the screen, as real ones do at its edge.
      at = { x: at.x + this.between(-40, 40) * this.perUnit, y: at.y + this.between(-40, 40) * this.perUnit };
      await this.touch("touchMove", [{ ...at, id: 1 }]);
    }
    const cancelled = this.below(8) === 0;
    await this.touch(cancelled ? "touchCancel" : "touchEnd", []);
    return `drag${cancelled ? " (cancelled)" : ""} in ${steps}`;
  }

  async twoFingers() {
    const fingers = [{ ...this.anywhere(), id: 1 }, { ...this.anywhere(), id: 2 + this.below(9) }];
    await this.touch("touchStart", [fingers[0]]);
    await this.frames(this.below(3));
    await this.touch("touchStart", fingers);
    const steps = 1 + this.below(12);
    for (let i = 0; i < steps; i++) {
      await this.frames(1);
      const finger = fingers[this.below(2)];
      finger.x += this.between(-120, 120) * this.perUnit;
      finger.y += this.between(-120, 120) * this.perUnit;
      await this.touch("touchMove", fingers);
    }
    // Either finger may lift first; both may also go up in one event.
    const order = this.below(3);
    if (order < 2) {
      await this.touch("touchEnd", [fingers[1 - order]]);
      await this.frames(this.below(3));
    }
    await this.touch("touchEnd", []);
    return `two fingers (order ${order})`;
  }

  async wait() {
    const count = 6 + this.below(4 * 60);
    await this.frames(count);
    return `wait ${count}`;
  }

  async background() {
    await this.browser.setHidden(true);
    await this.frames(1 + this.below(30));
    await this.browser.setHidden(false);
    return "background and back";
  }

  async pauseKey() {
    await pressKey(this.browser, "Escape");
    return "back key";
  }
}
