#!/usr/bin/env bash
# Stages the phone build's asset folder (what goes into the APK's assets/): the game's data files,
# the pictures and sounds a build made, and the fonts; then writes assets.list, the file list the
# game unpacks into its internal storage at start.
#   scripts/android-assets.sh BUILD_DIR OUT_DIR     (BUILD_DIR: a tree where `make build` ran)
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/android-assets.sh BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build=$1
out=$2
src=$(cd "$(dirname "$0")/.." && pwd)/assets
fonts=/usr/share/fonts/truetype/dejavu
list=assets.list

if [ ! -d "$build/assets/Sprites" ] || [ ! -d "$build/assets/Audio" ]; then
  echo "android-assets: $build/assets lacks the built pictures and sounds; build first" >&2
  exit 1
fi
# OUT_DIR is emptied first: only ever a folder this script made (or a new one).
if [ -e "$out" ] && { [ ! -d "$out" ] || { [ -n "$(ls -A "$out")" ] && [ ! -f "$out/$list" ]; }; }; then
  echo "android-assets: $out exists and is not a staged asset folder; refusing to empty it" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out/fonts"

# Every data folder of assets/ except the art sources (SVG, rendered by the build) and the
# solver's solutions, which the game never reads.
for d in "$src"/*/; do
  name=$(basename "$d")
  case "$name" in art | solutions) continue ;; esac
  cp -R "$d" "$out/$name"
done
# The build's asset folder also holds CMake's own files: take only the resource folders.
for d in "$build/assets"/*/; do
  name=$(basename "$d")
  [ "$name" = CMakeFiles ] && continue
  mkdir -p "$out/$name"
  cp -R "$d." "$out/$name/"
done
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  cp "$fonts/$f" "$out/fonts/$f"
done

(cd "$out" && find . -type f ! -name "$list" | sed 's|^\./||' | LC_ALL=C sort > "$list")
echo "android-assets: $(wc -l < "$out/$list") files in $out"
