#!/usr/bin/env bash
# The window's cost on a machine without a GPU: CPU of one core at the standing menu and while a
# level's stored solution plays (from /proc, over 10 s and 8 s), then the peak RSS of one window
# that plays levels 1..N in turn through the real menus from an empty store (the level-complete
# panel's next-level button, declining the star-reward boxes, the lottery's three chests).
# Usage: scripts/window-cost.sh [build dir] [N, default 20]
set -euo pipefail
dir=${1:-build} last=${2:-20}
exe="$dir/bin/plankfall"
tmp=$(mktemp -d)
game="" xvfb=""
fail() { echo "window-cost.sh: $*" >&2; exit 1; }
. "$(dirname "$0")/xwindow.bash"
trap cleanup EXIT
[ -x "$exe" ] || fail "$exe not built"
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
start_xvfb
export SDL_AUDIODRIVER=dummy
tck=$(getconf CLK_TCK)
cpu() {  # pid, seconds to wait, seconds to measure
  sleep "$2"
  local a b
  a=$(awk '{print $14+$15}' "/proc/$1/stat")
  sleep "$3"
  b=$(awk '{print $14+$15}' "/proc/$1/stat")
  echo "$(((b - a) * 100 / (tck * $3)))%"
}
peak() {  # pid: its VmHWM once it exits
  local p=0 h
  while kill -0 "$1" 2>/dev/null; do
    h=$(awk '/VmHWM/{print $2}' "/proc/$1/status" 2>/dev/null || true)
    [ -n "$h" ] && p=$h
    sleep 0.5
  done
  echo "$p kB"
}

"$exe" --window 540x960 --prefs "$tmp/menu.sqlite" >/dev/null 2>&1 &
game=$!
echo "standing menu: $(cpu $game 3 10) of a core"
kill $game
wait $game 2>/dev/null || true
game=""

"$exe" --window 540x960 --level 26 --frames 600 --input assets/solutions/level26.json \
  --prefs "$tmp/level.sqlite" >/dev/null 2>&1 &
game=$!
echo "level 26's solution playing: $(cpu $game 1 8) of a core"
wait $game 2>/dev/null || true
game=""

# One script: start, then each level's solution after the tap that builds its level, the next-level
# tap 4 s after the win, and the panels that come in between. A solution is an exact replay from its
# level's first frame, but here it starts later (the covering panel holds cuts for half a second), and
# some levels then play out otherwise: each level's start is the first of a few delays after the tap
# with which the same script, played headless (deterministic), wins it.
frames=$(python3 - "$last" "$tmp/levels.json" "$exe" "$tmp" <<'EOF'
import json, os, subprocess, sys
last, out, exe, tmp = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
box = "UI_Canvas/RewardBoxPanel/noThanksBtn"
lottery = [(240, "UI_Canvas/SucceedPanel/lotteryBtn")] + \
    [(300 + 60 * i, f"UI_Canvas/LotteryPanel/boxContent/box{i + 1}") for i in range(3)] + \
    [(800, "UI_Canvas/LotteryPanel/noThanksBtn")]
# Every level wins with 3 stars: the star-reward box comes after each fifth level, and the third key
# (a key on the second win of each five) opens the lottery on the win after it.
extra = {**{level: [(450, box)] for level in (5, 10, 15, 20, 25)}, 13: lottery, 28: lottery}
solutions = {n: json.load(open(f"assets/solutions/level{n}.json")) for n in range(1, last + 1)}
delays = [30, 35, 29, 31, 40, 28, 45, 33, 50]


def script(offsets):
    """Events for the levels given their delays, and the frame after the last one's win."""
    events = [{"frame": 280, "type": "tap", "target": "UI_Canvas/EntrancePanel/startBtn"}]
    start = 280
    for level, off in enumerate(offsets, 1):
        start += off
        solution = solutions[level]
        events += [dict(e, frame=start + e["frame"]) for e in solution["events"]]
        win, after = start + solution["winFrame"], 240
        for delay, target in extra.get(level, []):
            events.append({"frame": win + delay, "type": "tap", "target": target})
            after = delay + 240
        if level < last:
            events.append({"frame": win + after, "type": "tap", "target": "UI_Canvas/SucceedPanel/nextLevelBtn"})
        start = win + after
    return events, start


def wins(offsets):
    events, end = script(offsets)
    path, prefs = os.path.join(tmp, "try.json"), os.path.join(tmp, "try.sqlite")
    for f in (prefs, prefs + "-wal", prefs + "-shm"):
        if os.path.exists(f):
            os.remove(f)
    json.dump({"events": events}, open(path, "w"))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    tag = f"SET_GAME_SUCCEED [{len(offsets)},"
    run = subprocess.run([exe, "--headless", "--frames", str(end + 200), "--input", path, "--log-events",
                          "--until-log", tag, "--prefs", prefs], env=env, capture_output=True, text=True)
    return tag in run.stdout + run.stderr


offsets = []
for level in range(1, last + 1):
    offsets.append(next((d for d in delays if wins(offsets + [d])), delays[0]))
events, end = script(offsets)
json.dump({"events": events}, open(out, "w"))
print(end + 200)
EOF
)
"$exe" --window 540x960 --frames "$frames" --input "$tmp/levels.json" --log-events \
  --prefs "$tmp/levels.sqlite" >/dev/null 2>"$tmp/levels.log" &
game=$!
echo "levels 1-$last in one window: peak RSS $(peak $game)," \
  "$(grep -c 'event SET_GAME_SUCCEED' "$tmp/levels.log") levels won"
game=""
