#!/bin/bash
# level_sheet.sh [OUT.png]: every level at its start and at its won end (the stored solution replayed),
# drawn at 540 x 960 and laid out by contact-sheet. Run after `make build`.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-level-sheet.png}
BIN="$ROOT/build/bin"
SHOTS=$(mktemp -d)
trap 'rm -rf "$SHOTS"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
for n in $(seq 1 30); do
  sol="$ROOT/assets/solutions/level$n.json"
  won=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['winFrame'])" "$sol")
  nn=$(printf %02d "$n")
  "$BIN/plankfall" --headless --level "$n" --frames 5 --window 540x960 --screenshot "$SHOTS/L${nn}a_start.png" >/dev/null 2>&1
  "$BIN/plankfall" --headless --level "$n" --frames $((won + 3)) --window 540x960 --input "$sol" \
    --screenshot "$SHOTS/L${nn}b_won.png" >/dev/null 2>&1
done
"$BIN/contact-sheet" --out "$OUT" --columns 10 --cell 180 "$SHOTS"
