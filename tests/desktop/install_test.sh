#!/usr/bin/env bash
# An install as a new user makes it: `cmake --install` into a temporary prefix, the prefix then
# moved elsewhere (so nothing can point back into the build tree), and the program started from
# there, from an unrelated folder, with a fresh home. It must find its data under its own share
# folder, print its version, take --option=value, and its menu entry and metadata must validate.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
app=org.pawsprint.PawSprint

for file in bin/pawsprint share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
  share/pawsprint/data/pic/picCommon/Frame.png; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  # The PNG header's width, bytes 17 to 20.
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
  [[ "$width" == "$size" ]] || fail "the ${size}x${size} icon is $width wide"
done

desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "the menu entry is invalid"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "the AppStream metadata is invalid"; }

mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME=$work/home XDG_DATA_HOME= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

version=$("$prefix/bin/pawsprint" --version)
[[ "$version" =~ ^pawsprint\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"

"$prefix/bin/pawsprint" --headless --frames=120 --size=640x360 --lang=en --screenshot="$work/shot.png" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the installed program did not run"; }
[[ -s "$work/shot.png" ]] || fail "no screenshot from the installed program"
[[ -s "$work/home/.local/share/pawsprint/save.dat" ]] || fail "no save file in the user's data folder"

# It really reads the installed data: without it, it says so and stops.
mv "$prefix/share/pawsprint/data" "$prefix/share/pawsprint/moved"
if "$prefix/bin/pawsprint" --headless --frames=1 >"$work/none.log" 2>&1; then
  fail "ran without its data"
fi
grep -q "no data folder" "$work/none.log" || fail "no word about the missing data folder"
# And --data finds it anywhere.
"$prefix/bin/pawsprint" --headless --frames=30 --data="$prefix/share/pawsprint/moved" >/dev/null 2>&1 ||
  fail "--data did not find the data"
echo "install test: $prefix ran from $(pwd)"
