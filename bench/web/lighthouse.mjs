// Lighthouse (npm, pinned in bench/web/lighthouse/package-lock.json, installed on first use) on
// the web build in Debian's Chromium, in its mobile preset (a phone's screen, 4x CPU slow-down,
// 150 ms and 1.6 Mbit/s, simulated): its Performance, Accessibility and Best Practices scores,
// the Largest Contentful Paint and the Total Blocking Time. Run by scripts/bench --web; prints
// one tab-separated line per figure, as bench/web/budgets.mjs does: "web", figure, value, unit,
// note. A first visit: a fresh profile, no service worker yet.
//   node bench/web/lighthouse.mjs
// Environment: PAWSPRINT_SITE (default build/web/site), CHROME_PATH (default /usr/bin/chromium).
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../tests/web/browser.mjs";

const here = join(dirname(fileURLToPath(import.meta.url)), "lighthouse");
if (!existsSync(join(here, "node_modules", "lighthouse"))) {
  const installed = spawnSync("npm", ["ci", "--no-audit", "--no-fund", "--loglevel=error"],
    { cwd: here, stdio: "inherit" });
  if (installed.status !== 0) {
    console.error("lighthouse: npm could not install it");
    process.exit(1);
  }
}
process.env.CHROME_PATH ||= "/usr/bin/chromium";
const { default: lighthouse } = await import(join(here, "node_modules", "lighthouse", "core", "index.js"));
const chromeLauncher = await import(join(here, "node_modules", "chrome-launcher", "dist", "index.js"));

function report(figure, value, unit, note = "") {
  console.log(["web", figure, value, unit, note].join("\t"));
}

const server = await startServer();
const profile = mkdtempSync(join(tmpdir(), "pawsprint-lighthouse-"));
const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROME_PATH,
  userDataDir: profile,
  chromeFlags: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=no-user-gesture-required"],
});
try {
  const result = await lighthouse(server.address, {
    port: chrome.port,
    output: "json",
    logLevel: "error",
    onlyCategories: ["performance", "accessibility", "best-practices"],
  });
  const { categories, audits } = result.lhr;
  const conditions = "Lighthouse 12.2.3 mobile preset (simulated: 4× CPU, 150 ms, 1.6 Mbit/s), first visit";
  const score = (category) => Math.round(100 * (categories[category].score ?? 0));
  report("Lighthouse: Performance", score("performance"), "/100", `${conditions}; goal ≥ 90`);
  report("Lighthouse: Accessibility", score("accessibility"), "/100", `${conditions}; goal ≥ 90`);
  report("Lighthouse: Best Practices", score("best-practices"), "/100", conditions);
  report("Lighthouse: Largest Contentful Paint", audits["largest-contentful-paint"].numericValue.toFixed(0),
    "ms", conditions);
  report("Lighthouse: Total Blocking Time", audits["total-blocking-time"].numericValue.toFixed(0),
    "ms", conditions);
  // What held the scores down, for whoever improves them.
  const failing = Object.values(audits).filter((audit) => audit.score !== null && audit.score < 0.9 &&
    audit.scoreDisplayMode !== "informative" && audit.scoreDisplayMode !== "manual");
  for (const audit of failing) console.error(`lighthouse: ${audit.id}: ${audit.title} (${audit.score})`);
} finally {
  await chrome.kill();
  server.stop();
  rmSync(profile, { recursive: true, force: true });
}
