#!/usr/bin/env bash
# A recorded window run replays headless to the same result and picture: the game runs in a window
# on a private Xvfb display, xdotool swipes across level 1's plank with real X pointer events, and
# the recording (events and frame durations) is replayed headless twice. $1 is the build dir.
set -euo pipefail
dir="${1:?build dir}"
exe="$dir/bin/plankfall" diff="$dir/bin/pf-picture-diff"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "replay-window.sh: skipped: $tool is not installed (scripts/install-deps.sh installs xvfb, xauth, xdotool)"
    exit 0
  fi
done
[ -x "$exe" ] && [ -x "$diff" ] || { echo "replay-window.sh: $exe or $diff not built" >&2; exit 1; }
fail() { echo "replay-window.sh: $*" >&2; exit 1; }

tmp=$(mktemp -d)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"

frames=420
# Leak reports from Mesa and dbus are not ours (see DESIGN.md pitfalls).
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 "$exe" --level 1 --frames $frames --record "$tmp/rec.json" \
  --screenshot "$tmp/window.png" --prefs "$tmp/window/prefs.sqlite" >"$tmp/window.out" 2>"$tmp/window.err" &
gpid=$!
# The level is playing once it has been reported to the plugin.
for _ in $(seq 300); do grep -q MissionOnBegin "$tmp/window.err" && break; sleep 0.1; done
grep -q MissionOnBegin "$tmp/window.err" || fail "the window run never started level 1: $(tail -5 "$tmp/window.err")"
wid=$(timeout 20 xdotool search --sync --name '^plankfall$' | head -1)
[ -n "$wid" ] || fail "no plankfall window"
sleep 0.3
# Window pixels are half the canvas (540x960): across the plank, the stroke of level 1's solution.
xdotool mousemove --window "$wid" 217 520 mousedown 1
for i in 1 2 3 4 5 6; do
  sleep 0.03
  xdotool mousemove --window "$wid" $((217 + 18 * i)) $((520 - 20 * i))
done
sleep 0.03
xdotool mouseup 1
wait "$gpid" || fail "the window run failed: $(tail -5 "$tmp/window.err")"
gpid=""
grep -q '^level 1: ' "$tmp/window.out" || fail "no result line from the window run: $(cat "$tmp/window.out")"
grep -q '"frameTimes"' "$tmp/rec.json" || fail "the recording has no frame times"
grep -q '"type":"up"' "$tmp/rec.json" || fail "the swipe did not reach the window: $(cat "$tmp/rec.json")"

for run in 1 2; do
  "$exe" --headless --level 1 --frames $frames --input "$tmp/rec.json" --screenshot "$tmp/replay$run.png" \
    --prefs "$tmp/replay$run/prefs.sqlite" >"$tmp/replay$run.out" 2>/dev/null || fail "replay $run failed"
done
cmp -s "$tmp/replay1.out" "$tmp/replay2.out" || fail "two headless replays printed different results"
cmp -s "$tmp/replay1.png" "$tmp/replay2.png" || fail "two headless replays drew different pictures"
cmp -s "$tmp/window.out" "$tmp/replay1.out" ||
  fail "the replay differs from the window run: $(cat "$tmp/window.out") / $(cat "$tmp/replay1.out")"
# The window draws with its own backend: equal up to edge rounding (about 50 pixels here).
"$diff" "$tmp/window.png" "$tmp/replay1.png" --allow 250 >"$tmp/diff.out" ||
  fail "the replay's last picture differs from the window's: $(cat "$tmp/diff.out")"
echo "replay-window.sh: $(cat "$tmp/window.out"), replayed alike; pictures: $(cat "$tmp/diff.out")"
