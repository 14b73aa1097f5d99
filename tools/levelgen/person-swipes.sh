#!/usr/bin/env bash
# Plays levels in a real window under a private Xvfb, each by a person-like swipe: the stored first
# stroke moved by 8 canvas px, drawn in 12 motion steps over 0.2 s with real X pointer events, then
# the rest of the stored solution. Prints each level's result line. Each run may go on for 1800 frames,
# so a late win after a press delayed by a busy machine still counts. Usage: person-swipes.sh BUILD [N...]
set -euo pipefail
dir="${1:?build dir}"; shift
levels=("${@:-1 5 12 20}")
exe="$dir/bin/plankfall"
tmp=$(mktemp -d)
xpid=""
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
for n in ${levels[*]}; do
  sol="assets/solutions/level$n.json"
  # Every stroke's frame, press and release in canvas px; the first one moved by 8 px along x and y,
  # towards the middle where moving out would press outside the window (no finger lands there).
  python3 -c "
import json
ev=json.load(open('$sol'))['events']
downs=[e for e in ev if e['type']=='down']; ups=[e for e in ev if e['type']=='up']
for k,(d,u) in enumerate(zip(downs,ups)):
    sx=sy=0
    if k==0:
        sx=8 if d['x']+8<1080 else -8
        sy=8 if d['y']+8<1920 else -8
    print(d['frame'], d['x']+sx, d['y']+sy, u['x']+sx, u['y']+sy)" >"$tmp/strokes$n"
  ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 "$exe" --level "$n" --frames 1800 --no-banner \
    --prefs "$tmp/p$n/prefs.sqlite" >"$tmp/out$n" 2>"$tmp/err$n" &
  g=$!
  for _ in $(seq 300); do grep -q MissionOnBegin "$tmp/err$n" && break; sleep 0.1; done
  wid=$(timeout 20 xdotool search --sync --name '^plankfall$' | head -1)
  sleep 0.3
  first="" start=$(date +%s.%N)
  while read -r f ax ay bx by; do
    # Later strokes at their stored time after the first, at 60 frames a second.
    if [ -z "$first" ]; then first=$f; else
      sleep "$(python3 -c "import time; print(max(0, $start + ($f - $first) / 60 - time.time()))")"
    fi
    [ "$f" = "$first" ] && start=$(date +%s.%N)
    # Window pixels are half the canvas (540x960).
    xdotool mousemove --window "$wid" $((ax / 2)) $((ay / 2)) mousedown 1
    for i in $(seq 1 12); do
      sleep 0.0167
      xdotool mousemove --window "$wid" $(((ax + (bx - ax) * i / 12) / 2)) $(((ay + (by - ay) * i / 12) / 2))
    done
    xdotool mouseup 1
  done <"$tmp/strokes$n"
  wait "$g" || true
  echo "level $n (stroke moved by 8 px, 12 steps over 0.2 s): $(grep '^level' "$tmp/out$n" || echo 'no result')"
done
