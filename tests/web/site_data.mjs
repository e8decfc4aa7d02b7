// The site's data packages as its data-packages.json lists them: what a page of one picture set
// and language loads, part by part (web/package_data.py writes the list).
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { site } from "./browser.mjs";

export function dataListing(folder = site) {
  return JSON.parse(readFileSync(join(folder, "data-packages.json"), "utf8"));
}

/// The .data files of `part` (a name) for a page of `set` ("half", "full") and `language`.
export function packagesOfPart(part, set, language, folder = site) {
  const { packages } = dataListing(folder).parts.find((entry) => entry.name === part);
  return ["any", `${set}-common`, `${set}-${language}`].map((kind) => packages[kind])
    .filter(Boolean).map((name) => name + ".data");
}

/// Every .data file such a page loads: its splash's, then each part's.
export function packagesOfPage(set, language, folder = site) {
  return [`pawsprint-splash-${set}-${language}.data`].concat(...dataListing(folder).parts.map(
    (part) => packagesOfPart(part.name, set, language, folder)));
}
