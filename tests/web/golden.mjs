// The golden replays (tests/golden) played in the web build in headless Chromium: each page is
// opened with ?replay=golden/NAME.replay (and &save=golden/NAME.save when the replay starts from
// a save), the files served from tests/golden/replays by intercepting the page's requests, and
// must end on the blessed hashes of the native build (expected.txt). Chromium runs in UTC, as
// the native replays do: the daily calendar is local time. Prints the hashes side by side and
// keeps a differing web outcome in build/web/golden-actual/ beside the native one.
//   node tests/web/golden.mjs [NAME...]
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ensurePackages, here } from "./packages.mjs";

import { blessed, replayNames, replays } from "./golden_files.mjs";

const root = join(here, "..", "..");
const actual = join(root, "build", "web", "golden-actual");
// Where the native golden tests keep their outcome (the dump of a mismatch is compared with it).
const nativeActual = process.env.PAWSPRINT_GOLDEN_NATIVE ||
  join(root, "build", "asan", "tests", "golden", "actual");
// The longest replay takes a few seconds at full speed; a stuck one fails rather than hangs.
const replayTimeoutMs = 120000;

// The first line where two dumps part, for the report.
function firstDifference(web, native) {
  const a = web.split("\n");
  const b = native.split("\n");
  for (let line = 0; line < Math.max(a.length, b.length); line++) {
    if (a[line] !== b[line]) {
      return `line ${line + 1}:\n    web:    ${a[line] ?? "(end)"}\n    native: ${b[line] ?? "(end)"}`;
    }
  }
  return "none";
}

// Answers the page's requests under /golden/ from the replay folder; everything else goes on.
async function serveReplays(browser) {
  const { Fetch } = browser.client;
  Fetch.requestPaused(async ({ requestId, request }) => {
    const name = decodeURIComponent(new URL(request.url).pathname.split("/golden/")[1] || "");
    const file = join(replays, name);
    if (!/^[a-z0-9_-]+\.(replay|save)$/.test(name) || !existsSync(file)) {
      await Fetch.fulfillRequest({ requestId, responseCode: 404, body: "" });
      return;
    }
    await Fetch.fulfillRequest({
      requestId, responseCode: 200, body: readFileSync(file).toString("base64"),
      responseHeaders: [{ name: "Content-Type", value: "application/octet-stream" }],
    });
  });
  await Fetch.enable({ patterns: [{ urlPattern: "*/golden/*", requestStage: "Request" }] });
}

async function main() {
  if (!ensurePackages()) process.exit(1);
  const { Browser, startServer } = await import("./browser.mjs");
  const expected = blessed();
  const asked = process.argv.slice(2);
  const names = replayNames().filter((name) => asked.length === 0 || asked.includes(name));
  if (names.length === 0) {
    console.error(`golden --web: no replay named ${asked.join(", ")}`);
    process.exit(2);
  }

  const server = await startServer();
  const browser = await Browser.launch({ env: { TZ: "UTC" } });
  const failures = [];
  const rows = [];
  try {
    await serveReplays(browser);
    const zone = await browser.evaluate("Intl.DateTimeFormat().resolvedOptions().timeZone");
    if (zone !== "UTC") throw new Error(`Chromium runs in ${zone}, not UTC`);
    for (const name of names) {
      const started = Date.now();
      const save = existsSync(join(replays, `${name}.save`)) ? `&save=golden/${name}.save` : "";
      await browser.goto(`${server.address}?replay=golden/${name}.replay${save}`);
      const outcome = await browser.waitFor("window.pawsprintReplay", `the replay ${name}`,
        replayTimeoutMs);
      const seconds = ((Date.now() - started) / 1000).toFixed(1);
      const want = expected.get(name);
      if (outcome.error) {
        failures.push(`${name}: ${outcome.error}\n  ${browser.console.slice(-10).join("\n  ")}`);
        rows.push([name, want?.state ?? "-", "error", want?.save ?? "-", "error", seconds]);
        continue;
      }
      rows.push([name, want?.state ?? "-", outcome.state, want?.save ?? "-", outcome.save, seconds]);
      const problems = [];
      if (!want) problems.push("has no line in tests/golden/expected.txt");
      if (!outcome.complete) problems.push("has events after its last frame");
      if (want && outcome.state !== want.state) problems.push("ends on another state");
      if (want && outcome.save !== want.save) problems.push("saves another file");
      if (problems.length) {
        mkdirSync(actual, { recursive: true });
        writeFileSync(join(actual, `${name}.dump`), outcome.dump);
        writeFileSync(join(actual, `${name}.save.dat`), Buffer.from(outcome.saveBytes));
        const nativeDump = join(nativeActual, `${name}.dump`);
        const difference = existsSync(nativeDump)
          ? `; first difference from ${nativeDump}, ${firstDifference(outcome.dump,
            readFileSync(nativeDump, "utf8"))}` : "";
        failures.push(`${name} ${problems.join(", ")} in the browser (kept in ${actual})` +
          difference);
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }

  const header = ["replay", "state: native", "web", "save: native", "web", "s"];
  const widths = header.map((_, column) =>
    Math.max(header[column].length, ...rows.map((row) => String(row[column]).length)));
  const line = (cells) => cells.map((cell, column) => String(cell).padEnd(widths[column]))
    .map((cell, column) => (column === 2 || column === 4 ? "| " : "") + cell).join(" ");
  console.log(line(header));
  for (const row of rows) {
    const same = row[1] === row[2] && row[3] === row[4];
    console.log(line(row) + (same ? "" : "  DIFFERS"));
  }
  if (failures.length) {
    console.error(`\n${failures.join("\n")}`);
    process.exit(1);
  }
  console.log(`all ${rows.length} golden replays end on the native hashes in the browser`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
