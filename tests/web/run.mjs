// Runs browser tests (the files named; page_test.mjs, first_touch_test.mjs, pictures_test.mjs,
// loading_test.mjs and resolution_test.mjs by default) when the web site is built, installing their npm packages first
// (package-lock.json pins them); exits 77, which CTest counts as skipped, when there is no site.
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { ensurePackages, here } from "./packages.mjs";

const site = process.env.PAWSPRINT_SITE || join(here, "..", "..", "build", "web", "site");
if (!existsSync(join(site, "pawsprint.wasm"))) {
  console.log(`web.browser: no web build in ${site} (scripts/web --build-only makes one); skipped`);
  process.exit(77);
}
if (!ensurePackages()) process.exit(1);
const named = process.argv.slice(2);
const tests = (named.length ? named
  : ["page_test.mjs", "first_touch_test.mjs", "pictures_test.mjs", "loading_test.mjs",
    "resolution_test.mjs"])
  .map((file) => join(here, file));
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...tests],
  { cwd: here, stdio: "inherit", env: { ...process.env, PAWSPRINT_SITE: site } });
process.exit(run.status ?? 1);
