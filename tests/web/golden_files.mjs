// The golden replays (tests/golden/replays) and the native build's blessed outcome of each
// (tests/golden/expected.txt), for the browsers to play and compare.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { here } from "./packages.mjs";

const golden = join(here, "..", "golden");
export const replays = join(golden, "replays");

/// The replays' names (without .replay), sorted.
export function replayNames() {
  return readdirSync(replays).filter((file) => file.endsWith(".replay"))
    .map((file) => file.slice(0, -".replay".length)).sort();
}

/// NAME -> { state, save }: the hashes the native build ends each replay on.
export function blessed() {
  const lines = readFileSync(join(golden, "expected.txt"), "utf8").split("\n");
  const hashes = new Map();
  for (const line of lines) {
    if (!line.trim() || line.startsWith("#")) continue;
    const [name, state, save] = line.trim().split(/\s+/);
    hashes.set(name, { state, save });
  }
  return hashes;
}
