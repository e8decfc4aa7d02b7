// The two browser engines beside Chromium, each driven by what it speaks, with the face of
// browser.mjs's Chromium that game.mjs and the tests use (goto, reload, evaluate, waitFor, tap,
// screenshot, console, close): Firefox ESR over WebDriver BiDi (puppeteer-core) and WebKitGTK
// over WebDriver (WebKitWebDriver driving its MiniBrowser). Both draw on a virtual display
// (Xvfb) of their own: headless, Firefox has no WebGL; and play sound into a silent PulseAudio
// output of their own (with no output at all, their Web Audio never starts). Touches are WebDriver
// pointer actions of the "touch" kind; WebKitGTK has no Touch Events and hands them to the page as
// a mouse's.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PNG } from "pngjs";
import { phone, sleep, waitForLine, waitInPage } from "./browser.mjs";

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

/// A virtual display (Xvfb picks a free number); `stop` ends it.
export async function startDisplay() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  const [, number] = await waitForLine(server.stdio[3], /(\d+)\n/, "Xvfb", 15000);
  const exited = new Promise((resolve) => server.once("exit", resolve));
  return { display: `:${number}`, stop: () => { server.kill(); return exited; } };
}

/// A PulseAudio server with one silent output, its socket where the browsers look for it (in the
/// XDG_RUNTIME_DIR of `env`); null when PulseAudio is not installed.
export async function startSoundServer() {
  const runtime = mkdtempSync(join(tmpdir(), "pawsprint-sound-"));
  const socket = join(runtime, "pulse", "native");
  mkdirSync(join(runtime, "pulse"));
  const server = spawn("pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1",
    "--system=false", "--disallow-exit", "--log-target=stderr", "--log-level=error",
    "-L", "module-null-sink sink_name=silent",
    "-L", `module-native-protocol-unix socket=${socket} auth-anonymous=1`], {
    stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, HOME: runtime, XDG_RUNTIME_DIR: runtime },
  });
  const started = await new Promise((resolve) => {
    server.once("error", () => resolve(false));
    const until = Date.now() + 10000;
    const look = () => {
      if (existsSync(socket)) resolve(true);
      else if (Date.now() > until || server.exitCode !== null) resolve(false);
      else setTimeout(look, 50);
    };
    look();
  });
  const exited = new Promise((resolve) => server.once("exit", resolve));
  const stop = async () => {
    if (server.exitCode === null) {
      server.kill();
      await exited;
    }
    rmSync(runtime, { recursive: true, force: true });
  };
  if (!started) {
    await stop();
    return null;
  }
  return { env: { XDG_RUNTIME_DIR: runtime }, stop };
}

// WebKitGTK takes the page's language from the C library's locale: one of its own for `language`
// ("ja-JP"), compiled from Debian's locale sources into a folder of this process.
const locales = new Map();
function localeFor(language) {
  const name = `${language.replace("-", "_")}.UTF-8`;
  if (!locales.has(name)) {
    const folder = mkdtempSync(join(tmpdir(), "pawsprint-locale-"));
    process.once("exit", () => rmSync(folder, { recursive: true, force: true }));
    const made = spawnSync("localedef", ["-i", language.replace("-", "_"), "-f", "UTF-8",
      join(folder, name)], { encoding: "utf8" });
    if (made.status !== 0) throw new Error(`localedef ${name}: ${made.stderr}`);
    locales.set(name, folder);
  }
  return { LOCPATH: locales.get(name), LANG: name, LC_ALL: name,
    LANGUAGE: language.replace("-", "_") };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Statements or an expression, run in the page's global scope as the DevTools protocol runs them;
// its value once any promise settles.
const inPage = (expression) => `(0, eval)(${JSON.stringify(expression)})`;

/// What both engines share: waiting on the page, taps and drags built from pointer actions.
class DrivenBrowser {
  constructor(engine) {
    this.engine = engine;
    this.console = [];
  }

  async waitFor(expression, what, timeoutMs = 30000) {
    return waitInPage(this, expression, what, timeoutMs);
  }

  async tap({ x, y }) {
    await this.pointerActions([
      { type: "pointerMove", x: Math.round(x), y: Math.round(y) },
      { type: "pointerDown", button: 0 }, { type: "pause", duration: 80 },
      { type: "pointerUp", button: 0 }]);
    await sleep(80);
  }

  async drag(from, to) {
    const steps = [1, 2, 3, 4].map((step) => ({ type: "pointerMove", duration: 40,
      x: Math.round(from.x + (to.x - from.x) * step / 4),
      y: Math.round(from.y + (to.y - from.y) * step / 4) }));
    await this.pointerActions([
      { type: "pointerMove", x: Math.round(from.x), y: Math.round(from.y) },
      { type: "pointerDown", button: 0 }, ...steps, { type: "pointerUp", button: 0 }]);
    await sleep(80);
  }

  /// The page as pixels: { width, height, data (RGBA) }; also written to `path` when given.
  async screenshot(path) {
    const bytes = await this.screenshotBytes();
    if (path) (await import("node:fs")).writeFileSync(path, bytes);
    return PNG.sync.read(bytes);
  }
}

export class FirefoxBrowser extends DrivenBrowser {
  /// A fresh Firefox ESR with a profile of its own on `display`; `env` adds to its environment,
  /// `language` is the page's first one.
  static async launch({ display, env = {}, language = "en-US" }) {
    const { default: puppeteer } = await import("puppeteer-core");
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false,
      env: { ...process.env, ...env, DISPLAY: display },
      // Touch Events as a phone's browser has them (desktop Firefox keeps them off), and sound
      // that waits for the first touch, as on phones.
      extraPrefsFirefox: {
        "dom.w3c_touch_events.enabled": 1, "dom.w3c_touch_events.legacy_apis.enabled": true,
        "media.autoplay.default": 1, "media.autoplay.blocking_policy": 2,
        "intl.accept_languages": language, "media.autoplay.block-webaudio": true,
      },
    });
    const firefox = new FirefoxBrowser("Firefox", browser);
    firefox.page = (await browser.pages())[0] || await browser.newPage();
    firefox.page.on("console", (message) => firefox.console.push(message.text()));
    firefox.page.on("pageerror", (error) => firefox.console.push(`exception: ${error.message}`));
    await firefox.page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: 2 });
    return firefox;
  }

  constructor(engine, browser) {
    super(engine);
    this.browser = browser;
  }

  async close() {
    await this.browser.close().catch(() => this.browser.process()?.kill());
  }

  async goto(address) {
    await this.page.goto(address, { waitUntil: "load" });
  }

  /// Firefox opens the next page of the site in the same tab.
  async freshWindow() {}

  async reload() {
    await this.page.reload({ waitUntil: "load" });
  }

  // Not puppeteer's evaluate: that one lends the page a user activation, which would start the
  // page's sound before any touch.
  async evaluate(expression) {
    const context = this.page.mainFrame().browsingContext;
    const { result } = await context.userContext.browser.session.send("script.evaluate", {
      expression: `Promise.resolve(${inPage(expression)})
        .then((value) => JSON.stringify(value === undefined ? null : value))`,
      target: { context: context.id }, awaitPromise: true, userActivation: false,
      resultOwnership: "none",
    });
    if (result.type === "exception") {
      throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    }
    return JSON.parse(result.result.value);
  }

  async pointerActions(actions) {
    await this.page.mainFrame().browsingContext.performActions([
      { type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions }]);
  }

  async screenshotBytes() {
    return Buffer.from(await this.page.screenshot({ type: "png" }));
  }

  /// Keys typed into the page's element `selector` as a keyboard types them ("\n" is Return).
  async typeInto(selector, text) {
    for (const part of text.split(/(\n)/)) {
      if (part === "\n") await this.page.keyboard.press("Enter");
      else if (part) await this.page.type(selector, part, { delay: 20 });
    }
  }

  /// The network cut off (true) or back (false) for the page; false when this engine cannot.
  async setOffline(offline) {
    await this.page.setOfflineMode(offline);
  }
}

export class WebKitBrowser extends DrivenBrowser {
  /// A fresh MiniBrowser in automation mode (an ephemeral profile) driven by WebKitWebDriver on
  /// `display`, its page sized to a phone's landscape screen; the page's first language is the
  /// locale's (`language`).
  static async launch({ display, env = {}, language = "en-US" }) {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
      stdio: ["ignore", "pipe", "pipe"],
      env: { ...process.env, ...localeFor(language), ...env, DISPLAY: display },
    });
    const webkit = new WebKitBrowser("WebKitGTK", driver, `http://127.0.0.1:${port}`);
    const until = Date.now() + 15000;
    for (;;) {
      try {
        await webkit.call("GET", "/status");
        break;
      } catch (error) {
        if (Date.now() > until) throw new Error(`WebKitWebDriver did not start: ${error.message}`);
        await sleep(100);
      }
    }
    const session = await webkit.call("POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
    } } });
    webkit.session = `/session/${session.sessionId}`;
    await webkit.call("POST", `${webkit.session}/timeouts`, { script: 120000 });
    await webkit.fitWindow();
    return webkit;
  }

  constructor(engine, driver, address) {
    super(engine);
    this.driver = driver;
    this.address = address;
  }

  async call(method, path, body) {
    const answer = await fetch(this.address + path, {
      method, headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await answer.json();
    if (value && value.error) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  // The window grown by its own frame and toolbar, so that the page gets a phone's size.
  async fitWindow() {
    let width = phone.width;
    let height = phone.height;
    for (let attempt = 0; attempt < 3; attempt++) {
      await this.call("POST", `${this.session}/window/rect`, { width, height });
      const [inner, innerHeight] = await this.call("POST", `${this.session}/execute/sync`,
        { script: "return [innerWidth, innerHeight]", args: [] });
      if (inner === phone.width && innerHeight === phone.height) return;
      width += phone.width - inner;
      height += phone.height - innerHeight;
    }
  }

  async close() {
    const exited = new Promise((resolve) => this.driver.once("exit", resolve));
    await this.call("DELETE", this.session).catch(() => {});
    this.driver.kill();
    await exited;
  }

  async goto(address) {
    await this.call("POST", `${this.session}/url`, { url: address });
  }

  /// The next page in a window of its own, the old window closed: a page left by navigating
  /// stays alive in WebKitGTK (its back-forward cache) and the next one of this site never starts
  /// (its save folder is never read).
  async freshWindow() {
    const { handle } = await this.call("POST", `${this.session}/window/new`, { type: "tab" });
    await this.call("DELETE", `${this.session}/window`);
    await this.call("POST", `${this.session}/window`, { handle });
    await this.fitWindow();
  }

  async reload() {
    await this.call("POST", `${this.session}/refresh`, {});
  }

  async evaluate(expression) {
    const answer = await this.call("POST", `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => ${inPage(expression)})
          .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`,
      args: [],
    });
    if (answer && answer.error) throw new Error(`${expression}: ${answer.error}`);
    return answer ? answer.value : undefined;
  }

  async pointerActions(actions) {
    await this.call("POST", `${this.session}/actions`, { actions: [
      { type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions }] });
    await this.call("DELETE", `${this.session}/actions`);
  }

  async screenshotBytes() {
    return Buffer.from(await this.call("GET", `${this.session}/screenshot`), "base64");
  }

  /// Keys typed into the page's element `selector` as a keyboard types them ("\n" is Return).
  async typeInto(selector, text) {
    const found = await this.call("POST", `${this.session}/element`,
      { using: "css selector", value: selector });
    const element = Object.values(found)[0];
    await this.call("POST", `${this.session}/element/${element}/value`,
      { text: text.replaceAll("\n", "\uE007") });
  }
}

/// The engine PAWSPRINT_ENGINE (or `name`) names: "firefox" or "webkit".
export async function launchEngine(name, options) {
  if (name === "firefox") return FirefoxBrowser.launch(options);
  if (name === "webkit") return WebKitBrowser.launch(options);
  throw new Error(`no browser engine ${name} (firefox, webkit)`);
}
