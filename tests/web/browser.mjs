// Debian's Chromium, headless with its software WebGL, driven over the DevTools protocol: a page
// at a phone's landscape size, touches through Input.dispatchTouchEvent, screenshots as pixels.
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import CDP from "chrome-remote-interface";
import { PNG } from "pngjs";

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, "..", "..");
export const site = process.env.PAWSPRINT_SITE || join(root, "build", "web", "site");

// A phone held in landscape: 844 x 390 CSS pixels at three device pixels each.
export const phone = { width: 844, height: 390, deviceScaleFactor: 3 };

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (found.status === 0) return found.stdout.trim();
  }
  throw new Error("no Chromium found; scripts/setup-deps --web installs Debian's");
}

export function waitForLine(stream, pattern, what, timeoutMs) {
  return new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`${what} did not start:\n${seen}`)), timeoutMs);
    stream.on("data", (chunk) => {
      seen += chunk.toString();
      const match = pattern.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
  });
}

/// The site (or `folder`) served by web/serve.py on loopback: a free port, or `port` (a server
/// started again where the page was). `requests` collects the paths asked for ("GET /sw.js").
export async function startServer({ folder = site, port = 0 } = {}) {
  if (!existsSync(join(folder, "index.html"))) {
    throw new Error(`no site in ${folder}; build it with scripts/web --build-only`);
  }
  const server = spawn("python3", [join(root, "web", "serve.py"), "--site", folder,
    "--port", String(port)], {
    stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, PAWSPRINT_SERVE_LOG: "1" },
  });
  const requests = [];
  server.stderr.on("data", (chunk) => {
    for (const match of chunk.toString().matchAll(/"(GET|HEAD|POST) (\S+)/g)) {
      requests.push(`${match[1]} ${match[2]}`);
    }
  });
  const [, address] = await waitForLine(server.stdout, /served at (\S+)/, "the server", 10000);
  const exited = new Promise((resolve) => server.once("exit", resolve));
  return {
    address,
    port: Number(new URL(address).port),
    requests,
    stop: () => {
      server.kill();
      return exited;
    },
  };
}

export class Browser {
  /// A fresh Chromium with a profile of its own, or on `profile` (a folder the caller keeps, as
  /// a browser started again after a kill); `env` adds to its environment (TZ=UTC).
  static async launch({ env = {}, profile: kept } = {}) {
    const profile = kept || mkdtempSync(join(tmpdir(), "pawsprint-chromium-"));
    // Sound waits for the page's first touch, as on phones (the older user-gesture-required
    // policy lets Web Audio play from the start).
    const flags = [
      "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
      "--no-default-browser-check", "--autoplay-policy=document-user-activation-required",
      `--window-size=${phone.width},${phone.height}`, "about:blank",
    ];
    // Chromium's sandbox refuses to run as root; everyone else keeps it.
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    const chromium = spawn(chromiumPath(), flags, {
      stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, ...env },
    });
    const [, port] = await waitForLine(chromium.stderr, /DevTools listening on ws:\/\/[^:]+:(\d+)\//,
      "Chromium", 30000);
    const browser = new Browser(chromium, profile, Number(port));
    browser.keepProfile = Boolean(kept);
    await browser.openTab();
    return browser;
  }

  /// Another tab of this browser, driven like the first (evaluate, tap...); closing the browser
  /// closes it.
  async anotherTab() {
    const tab = new Browser(this.process, this.profile, this.port);
    await tab.openTab();
    return tab;
  }

  /// Brings this tab to the front (the others are hidden and stop drawing).
  async activate() {
    await CDP.Activate({ port: this.port, id: this.targetId });
  }

  /// Ends Chromium at once (SIGKILL), as a phone's system or a crash does; the profile stays.
  async kill() {
    const exited = new Promise((resolve) => this.process.once("exit", resolve));
    this.process.kill("SIGKILL");
    await exited;
  }

  constructor(process, profile, port) {
    this.process = process;
    this.profile = profile;
    this.port = port;
    this.console = [];
  }

  async openTab() {
    const target = await CDP.New({ port: this.port });
    this.targetId = target.id;
    this.client = await CDP({ port: this.port, target });
    const { Page, Runtime, Emulation } = this.client;
    await Promise.all([Page.enable(), Runtime.enable()]);
    Runtime.consoleAPICalled(({ args }) =>
      this.console.push(args.map((arg) => arg.value ?? arg.description ?? "").join(" ")));
    Runtime.exceptionThrown(({ exceptionDetails }) =>
      this.console.push("exception: " + (exceptionDetails.exception?.description ||
        exceptionDetails.text)));
    // Pages the game opens show up as new targets; their addresses are kept in `opened`.
    this.opened = [];
    const { Target } = this.client;
    const note = ({ targetInfo }) => {
      if (targetInfo.type === "page" && targetInfo.targetId !== target.id &&
          targetInfo.url && targetInfo.url !== "about:blank") {
        this.opened.push(targetInfo.url);
      }
    };
    Target.targetCreated(note);
    Target.targetInfoChanged(note);
    await Target.setDiscoverTargets({ discover: true });
    await Emulation.setDeviceMetricsOverride({ ...phone, mobile: true });
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  }

  async close() {
    const exited = new Promise((resolve) => this.process.once("exit", resolve));
    try {
      // Closed by the protocol, Chromium ends its helper processes before it exits.
      await this.client.Browser.close();
      await this.client.close();
    } catch {
      this.process.kill();
    }
    await exited;
    if (!this.keepProfile) {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  }

  /// Runs `source` in every page before its own scripts (a stand-in for a browser feature).
  async beforeEveryPage(source) {
    await this.client.Page.addScriptToEvaluateOnNewDocument({ source });
  }

  /// Another screen size for the page (CSS pixels and device pixels per CSS pixel).
  async setScreen(metrics) {
    await this.client.Emulation.setDeviceMetricsOverride({ ...metrics, mobile: true });
  }

  async goto(address) {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.navigate({ url: address });
    await loaded;
  }

  async reload() {
    const loaded = this.client.Page.loadEventFired();
    await this.client.Page.reload({ ignoreCache: false });
    await loaded;
  }

  /// The value of `expression` in the page (promises are awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.client.Runtime.evaluate({
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ||
        exceptionDetails.text}`);
    }
    return result.value;
  }

  /// Waits until `expression` is truthy in the page and returns its value.
  async waitFor(expression, what, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) {
        throw new Error(`timed out waiting for ${what}; page console:\n` +
          this.console.slice(-30).join("\n"));
      }
      await sleep(100);
    }
  }

  /// The page as pixels: { width, height, data (RGBA) }.
  async screenshot(path) {
    const { data } = await this.client.Page.captureScreenshot({ format: "png" });
    const bytes = Buffer.from(data, "base64");
    if (path) (await import("node:fs")).writeFileSync(path, bytes);
    return PNG.sync.read(bytes);
  }

  /// One touch event of the page: `points` are {x, y, id} in CSS pixels.
  async touch(type, points) {
    await this.client.Input.dispatchTouchEvent({
      type, touchPoints: points.map(({ x, y, id }) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /// A key pressed and released, as a keyboard sends it: `key` is the KeyboardEvent's key
  /// ("Enter", "Escape", "ArrowDown"...).
  async keyPress(key) {
    const code = keyCodes[key];
    if (!code) throw new Error(`no key code for ${key}`);
    for (const type of ["keyDown", "keyUp"]) {
      await this.client.Input.dispatchKeyEvent({
        type, key, code: key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code,
      });
    }
    await sleep(80);
  }

  /// A finger down at `from`, moved to `to` in a few steps and lifted there.
  async drag(from, to, id = 1) {
    await this.touch("touchStart", [{ ...from, id }]);
    for (let step = 1; step <= 4; step++) {
      await sleep(40);
      await this.touch("touchMove", [{ x: from.x + (to.x - from.x) * step / 4,
        y: from.y + (to.y - from.y) * step / 4, id }]);
    }
    await sleep(40);
    await this.touch("touchEnd", []);
    await sleep(80);
  }

  /// A finger down and up at one place.
  async tap({ x, y }, id = 1) {
    await this.touch("touchStart", [{ x, y, id }]);
    await sleep(80);
    await this.touch("touchEnd", []);
    await sleep(80);
  }

  /// The player switches to another tab (the page is hidden) or back to the game's.
  async setHidden(hidden) {
    if (hidden && !this.otherTab) {
      this.otherTab = await CDP.New({ port: this.port, url: "about:blank" });
      await CDP.Activate({ port: this.port, id: this.otherTab.id });
    } else if (!hidden && this.otherTab) {
      await CDP.Close({ port: this.port, id: this.otherTab.id });
      this.otherTab = null;
    }
    await this.waitFor(`document.visibilityState === "${hidden ? "hidden" : "visible"}"`,
      hidden ? "the page hidden" : "the page shown", 5000);
  }
}

/// Runs `body` with a fresh browser, closed afterwards however `body` ends.
export async function withBrowser(body) {
  const browser = await Browser.launch();
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

// The keys the tests press, with the key codes a keyboard sends for them.
const keyCodes = { Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40 };

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/// Share of the pixels in `image` that are not (near) one colour: 0 for a blank frame.
export function variety(image) {
  const counts = new Map();
  const { data } = image;
  let total = 0;
  for (let at = 0; at < data.length; at += 4 * 97) {
    const key = (data[at] >> 4) << 8 | (data[at + 1] >> 4) << 4 | (data[at + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
    total++;
  }
  const most = Math.max(...counts.values());
  return { distinctColours: counts.size, notTheCommonest: 1 - most / total };
}
