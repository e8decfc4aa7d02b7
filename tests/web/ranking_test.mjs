// The web build with the online ranking of its own origin: the ranking service, started here on a
// loopback port, serves the page too. A run played by touches ends, its proof reaches the service
// and the service's replay of it puts its distance on the boards; with the service gone the next
// run's proof waits in the browser's store, goes once it is back, and survives a reload while it
// waits.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser, root, site, sleep, waitForLine } from "./browser.mjs";
import { openGame, press, pointOf, toTitle, until, waitForScreen } from "./game.mjs";

const program = process.env.PAWSPRINT_RANKING_PROGRAM;
const work = mkdtempSync(join(tmpdir(), "pawsprint-web-ranking-"));
const database = join(work, "ranking.sqlite3");

/// The ranking service on `port` (0: a free one), serving the site; resolves once it listens.
async function startService(port = 0) {
  assert.ok(program, "PAWSPRINT_RANKING_PROGRAM names the pawsprint-ranking program");
  const child = spawn(program, ["--listen", `127.0.0.1:${port}`, "--db", database,
    "--static", site], { stdio: ["ignore", "pipe", "pipe"] });
  const log = [];
  child.stderr.on("data", (chunk) => log.push(chunk.toString()));
  const [, address, chosen] = await waitForLine(child.stdout,
    /listening on (http:\/\/127\.0\.0\.1:(\d+))/, "the ranking service", 20000);
  const exited = new Promise((resolve) => child.once("exit", resolve));
  return {
    address: address + "/", port: Number(chosen), log,
    stop: async () => { child.kill("SIGTERM"); await exited; },
  };
}

/// The same page from web/serve.py's handler on `port`, with no ranking behind it. The address
/// was the service's a moment ago and holds its closed connections: SO_REUSEPORT takes it anyway.
async function startPlainServer(port) {
  const script = `
import functools, http.server, socket, sys
sys.path.insert(0, ${JSON.stringify(join(root, "web"))})
import serve
class Server(http.server.ThreadingHTTPServer):
    def server_bind(self):
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
        super().server_bind()
server = Server(("127.0.0.1", ${port}), functools.partial(serve.SiteHandler, directory=sys.argv[1]))
print("served", flush=True)
server.serve_forever()`;
  const child = spawn("python3", ["-c", script, site], { stdio: ["ignore", "pipe", "inherit"] });
  await waitForLine(child.stdout, /served/, "the plain server", 10000);
  const exited = new Promise((resolve) => child.once("exit", resolve));
  return { stop: async () => { child.kill(); await exited; } };
}

async function standings(service, token) {
  const headers = token ? { Authorization: `Bearer ${token}` } : {};
  const answer = await fetch(`${service.address}v1/standings?top=10`, { headers });
  assert.equal(answer.status, 200);
  return (await answer.json()).boards;
}

/// "BOARD VALUE" lines of a file in the page's save folder (the local boards, the queue).
async function boardFile(browser, name) {
  const text = await browser.evaluate(`FS.analyzePath("/save/${name}").exists ?
    FS.readFile("/save/${name}", { encoding: "utf8" }) : ""`);
  const values = new Map();
  for (const line of text.split("\n")) {
    const match = /^(\d) (\d+)/.exec(line);
    if (match) values.set(Number(match[1]), Number(match[2]));
  }
  return values;
}

/// The player id the page keeps beside its save.
async function playerToken(browser) {
  const text = await browser.evaluate(
    'FS.readFile("/save/ranking-player", { encoding: "utf8" })');
  return /^id ([0-9a-f]{32})$/m.exec(text)[1];
}

/// From the title through a run on Easy that the cat loses (no jumps) to the result screen.
async function playRun(browser) {
  await press(browser, "btnGameStart");
  await press(browser, "btnGameModeOn");
  await press(browser, "btnEasy");
  return finishRun(browser);
}

/// Waits for the run under way to end: its distance on the local boards, the result screen up.
/// Returns the local boards.
async function finishRun(browser) {
  const before = (await boardFile(browser, "ranking.txt")).get(6) ?? 0;
  await waitForScreen(browser, "SCENEGame");
  const local = await until(async () => {
    const boards = await boardFile(browser, "ranking.txt");
    return boards.get(6) > before && boards;
  }, "the run's end", 90000);
  await until(() => pointOf(browser, "btnRetry"), "the result screen");
  return local;
}

/// The boards a run's proof establishes: the six bests and the total distance. The local trophy
/// and fish boards also count what no run proves (the login bonus's fish, say).
const kProvenBoards = 7;

/// True when every proven value of `local` is the player's own on the service.
function onService(boards, local) {
  return [...local].filter(([board]) => board < kProvenBoards)
    .every(([board, value]) => boards[board]?.you?.value === value);
}

/// How many run proofs wait in the page's queue.
async function queuedRuns(browser) {
  const text = await browser.evaluate(`FS.analyzePath("/save/ranking-queue-runs").exists ?
    FS.readFile("/save/ranking-queue-runs", { encoding: "utf8" }) : ""`);
  return (text.match(/^run \d+$/gm) ?? []).length;
}

let service;
before(async () => {
  service = await startService();
});
after(async () => {
  await service?.stop();
  rmSync(work, { recursive: true, force: true });
});

test("a finished run reaches the ranking service of the page's origin; offline, it waits",
  async () => {
    const browser = await Browser.launch();
    try {
      await openGame(browser, service.address);
      await toTitle(browser);
      const local = await playRun(browser);
      const token = await playerToken(browser);
      // The service plays each run again before it counts (a sanitizer build, on CI's two cores
      // beside the other tests): the waits leave room for that.
      const delivered = await until(async () => {
        const boards = await standings(service, token);
        return onService(boards, local) && boards;
      }, "the run's distance on the service", 30000);
      assert.equal(delivered[0].rows[0].value, local.get(0), "the only player heads Easy");
      assert.ok(!service.log.join("").includes(token), "the id never reaches the service's log");
      await until(async () => (await queuedRuns(browser)) === 0, "the queue emptied");

      // The service goes away; the next run's proof waits in the browser's store.
      await service.stop();
      await press(browser, "btnRetry");
      const second = await finishRun(browser);
      await until(async () => (await queuedRuns(browser)) === 1, "the run's proof queued");
      const stored = await browser.evaluate(`new Promise((resolve) => {
        const open = indexedDB.open("/save");
        open.onsuccess = () => {
          const files = open.result.transaction("FILE_DATA").objectStore("FILE_DATA");
          const read = files.get("/save/ranking-queue-runs");
          read.onsuccess = () => resolve(read.result ?
            new TextDecoder().decode(read.result.contents) : "");
        };
      })`);
      assert.match(stored, /^run \d+$/m, "the queue is in IndexedDB");

      // Back on the same address: the page delivers without being asked.
      service = await startService(service.port);
      await until(async () => onService(await standings(service, token), second),
        "the queued run delivered", 30000);
      await until(async () => (await queuedRuns(browser)) === 0, "the queue emptied");
    } finally {
      await browser.close();
    }
  });

test("a proof queued while the service is away survives a reload and goes once it is back",
  async () => {
    const browser = await Browser.launch();
    try {
      await openGame(browser, service.address);
      await toTitle(browser);
      const token = await playerToken(browser);
      const port = service.port;
      await service.stop();
      const local = await playRun(browser);
      await until(async () => (await queuedRuns(browser)) === 1, "the run's proof queued");

      // The page comes back from a server with no ranking behind it (as from a cache): it
      // says so once, stays local and keeps the queue.
      const plain = await startPlainServer(port);
      try {
        await browser.reload();
        await browser.waitFor("window.pawsprintAllDataMs", "all data in place after the reload");
        await until(() => browser.console.some((line) => line.includes("no ranking service")),
          "the page noticing there is no ranking");
        const logged = browser.console.length;
        await sleep(2000);
        assert.deepEqual(browser.console.slice(logged), [], "nothing more is logged while it plays");
        assert.equal(await queuedRuns(browser), 1, "the proof still queued");
        assert.equal(await playerToken(browser), token, "the same player after the reload");
      } finally {
        await plain.stop();
      }

      service = await startService(port);
      await browser.reload();
      await browser.waitFor("window.pawsprintFirstFrameMs", "the first frame after the reload");
      await until(async () => onService(await standings(service, token), local),
        "the values delivered after the reload", 30000);
      await until(async () => (await queuedRuns(browser)) === 0, "the queue emptied");
    } finally {
      await browser.close();
    }
  });
