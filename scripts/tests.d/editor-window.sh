#!/usr/bin/env bash
# The level editor in a real window under Xvfb, driven by real X events (xdotool): level 3 opened
# on a copy of the level files kept in a git repository of its own, a ground piece dragged, a
# second piece dragged, a test play (P, Escape), undo (Z), save with its confirmation, then a zoom
# by the wheel and a pan by the middle button; git diff shows just the first drag. Widget places come from --ui-map. Skips (exit 0, with the
# reason) where Xvfb or xdotool is missing. $1 is the build dir.
set -euo pipefail
dir="${1:?build dir}"
bin="$dir/bin/plankfall"
say() { echo "editor-window.sh: $*"; }
fail() { say "$*" >&2; [ -f "${tmp:-}/log" ] && tail -n 30 "$tmp/log" >&2; exit 1; }
for tool in Xvfb xdotool python3 git; do
  command -v "$tool" >/dev/null || { say "skipped: $tool is not installed"; exit 0; }
done
[ -x "$bin" ] || fail "$bin not built"

tmp=$(mktemp -d)
xvfb="" game=""
. "$(dirname "$0")/../xwindow.bash"
trap cleanup EXIT

# The editor saves into the first asset root: a copy under version control.
mkdir -p "$tmp/assets"
cp -r assets/Levels assets/solutions "$tmp/assets/"
git -C "$tmp/assets" init -q
git -C "$tmp/assets" add -A
git -C "$tmp/assets" -c user.name=t -c user.email=t@t commit -qm levels
export PLANKFALL_ASSETS="$tmp/assets:$dir/assets:$PWD/assets"

start_xvfb

map=$(SDL_VIDEODRIVER=dummy "$bin" --edit 3 --ui-map --frames 3 2>/dev/null)
# The first ground piece is moved and kept; another piece is moved and undone.
pieces=$(grep -o '"EditorCanvas/handles/piece_[A-Za-z0-9]*"' <<<"$map" | tr -d '"' | sed 's|.*/piece_||')
first=$(grep -m1 '^ground' <<<"$pieces") || fail "no ground piece handle in --ui-map"
other=$(grep -v -x "$first" <<<"$pieces" | head -n 1)
[ -n "$other" ] || fail "level 3 has one piece only"
read -r g2x g2y < <(centre "EditorCanvas/handles/piece_$first") || fail "no handle for $first"
read -r g1x g1y < <(centre "EditorCanvas/handles/piece_$other") || fail "no handle for $other"
read -r svx svy < <(centre "EditorCanvas/tools/save") || fail "no save button in --ui-map"
read -r cfx cfy < <(centre "EditorCanvas/tools/confirm") 2>/dev/null || { cfx=990; cfy=60; }

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$bin" --window 540x960 --edit 3 --solver-budget 2 --log-events --log-file "$tmp/log" >/dev/null 2>&1 &
game=$!
find_window
wait_for() {
  for _ in $(seq 50); do logged "$1" && return 0; sleep 0.1; done
  fail "${2:-never logged: $1}"
}
drag() {  # canvas px from, canvas px offset
  read -r ax ay < <(to_screen "$1" "$2")
  read -r bx by < <(to_screen $(($1 + $3)) $(($2 + $4)))
  xdotool mousemove "$ax" "$ay" mousedown 1
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $((ax + (bx - ax) * i / 6)) $((ay + (by - ay) * i / 6))
    sleep 0.03
  done
  xdotool mouseup 1
}
click() {
  read -r px py < <(to_screen "$1" "$2")
  xdotool mousemove "$px" "$py" click 1
}
wait_for "event SET_LEVEL_TEXT" "the editor did not build level 3"
sleep 0.5

drag "$g2x" "$g2y" 80 0
wait_for "editor: moved $first"
drag "$g1x" "$g1y" -40 0
wait_for "editor: moved $other"
xdotool key --window "$wid" p
wait_for "editor: test play"
sleep 0.5
xdotool key --window "$wid" Escape
wait_for "editor: back from the test play"
xdotool key --window "$wid" z
wait_for "editor: undone"
click "$svx" "$svy"
wait_for "editor: no solver run has won this level yet" "save did not ask for confirmation"
click "$cfx" "$cfy"
wait_for "editor: saved level 3"

# The view by the wheel and the middle button (no edits: the save above stays what it was).
# The wheel zooms about the spot under the mouse, 200 canvas px right of the middle: that spot stays.
read -r wx wy < <(to_screen 740 960)
xdotool mousemove "$wx" "$wy" click 4
wait_for "editor: view 1.25x at (40, 0)" "the wheel did not zoom about the mouse"
read -r mx my < <(to_screen 840 960)
xdotool mousemove "$wx" "$wy" mousedown 2
for i in 1 2 3 4; do xdotool mousemove $((wx + (mx - wx) * i / 4)) "$wy"; sleep 0.03; done
xdotool mouseup 2
wait_for "editor: view 1.25x at (-40, 0)" "the middle button did not drag the view"

kill -TERM "$game"
code=0
wait "$game" || code=$?
game=""
[ "$code" -eq 0 ] || fail "the editor exited with $code on SIGTERM"

# Only level3.json changed, and in it only the first piece's position.
changed=$(git -C "$tmp/assets" status --porcelain)
[ "$changed" = " M Levels/level3.json" ] || fail "the save changed more than level3.json: $changed"
git -C "$tmp/assets" show HEAD:Levels/level3.json >"$tmp/old.json"
python3 - "$tmp/old.json" "$tmp/assets/Levels/level3.json" "$first" <<'PY' || fail "the diff is not just $first's move"
import json, sys
old, new = (json.load(open(f)) for f in sys.argv[1:3])
first = sys.argv[3]
moved = {c["name"]: (o, c) for o, c in zip(old["children"], new["children"]) if o != c}
assert list(moved) == [first], moved.keys()
o, c = moved[first]
assert {k: v for k, v in o.items() if k != "position"} == {k: v for k, v in c.items() if k != "position"}
assert c["position"][0] > o["position"][0] + 60, (o["position"], c["position"])
assert {k: v for k, v in old.items() if k != "children"} == {k: v for k, v in new.items() if k != "children"}
PY
say "level 3: drag, test play, undo and save in a real window; the diff is $first's move alone"
git -C "$tmp/assets" diff --stat | tail -n 1
