// The browser tests' npm packages (package-lock.json pins them), installed on first use.
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

export const here = dirname(fileURLToPath(import.meta.url));

/// Installs the packages unless they are there; false when npm failed.
export function ensurePackages() {
  const wanted = ["chrome-remote-interface", "pngjs", "puppeteer-core"];
  if (wanted.every((name) => existsSync(join(here, "node_modules", name)))) return true;
  const installed = spawnSync("npm", ["ci", "--no-audit", "--no-fund", "--loglevel=error"],
    { cwd: here, stdio: "inherit" });
  return installed.status === 0;
}
