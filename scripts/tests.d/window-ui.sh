#!/usr/bin/env bash
# The game in a real window under Xvfb, driven by real X pointer events (xdotool): the loading
# panel, the entrance panel's start button, a cut across level 1's plank that wins it, the
# level-complete panel's stars, then its next-level button. Widget places come from --ui-map. Skips (exit 0, with the reason) where Xvfb or xdotool is missing. $1 is the build dir.
set -euo pipefail
dir="${1:?build dir}"
bin="$dir/bin/plankfall"
say() { echo "window-ui.sh: $*"; }
fail() { say "$*" >&2; [ -f "${tmp:-}/log" ] && tail -n 30 "$tmp/log" >&2; exit 1; }
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { say "skipped: $tool is not installed"; exit 0; }
done
[ -x "$bin" ] || fail "$bin not built"

tmp=$(mktemp -d)
xvfb="" game=""
. "$(dirname "$0")/../xwindow.bash"
trap cleanup EXIT

# A display of our own.
start_xvfb

# Where the start button is, in canvas px (the layout does not move while loading).
map=$(SDL_VIDEODRIVER=dummy "$bin" --ui-map --prefs "$tmp/map.db" 2>/dev/null)
read -r sx sy < <(centre "UI_Canvas/EntrancePanel/startBtn") || fail "no start button in --ui-map"
read -r nx ny < <(centre "UI_Canvas/SucceedPanel/nextLevelBtn") || fail "no next-level button in --ui-map"

# Windowed runs leak inside the X and GL libraries; those are not ours.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$bin" --window 540x960 --prefs "$tmp/prefs.db" --log-events --log-file "$tmp/log" >/dev/null 2>&1 &
game=$!
find_window
for _ in $(seq 100); do logged "event INIT_UI" && break; sleep 0.1; done
logged "event INIT_UI" || fail "the game did not start"
# While the loading panel is up a press on the start button's place does nothing; the entrance
# panel shows after the 4 s fill. Press until the button answers (a slow machine gets longer).
read -r px py < <(to_screen "$sx" "$sy")
xdotool mousemove "$px" "$py" click 1
sleep 1
logged "StartGame按钮被点击" && fail "the start button answered through the loading panel"
for _ in $(seq 20); do
  sleep 0.5
  xdotool mousemove "$px" "$py" click 1
  sleep 0.2
  logged "StartGame按钮被点击" && break
done
logged "StartGame按钮被点击" || fail "the entrance panel's start button never answered"
logged "event SET_LEVEL_TEXT \[1\]" || fail "start did not build level 1"

# Slicing opens 0.5 s after the press. Then level 1's stored winning stroke, in steps.
sleep 1
read -r ax ay < <(to_screen 434 1040)
read -r bx by < <(to_screen 649 797)
xdotool mousemove "$ax" "$ay" mousedown 1
for i in 1 2 3 4 5 6; do
  xdotool mousemove $((ax + (bx - ax) * i / 6)) $((ay + (by - ay) * i / 6))
  sleep 0.03
done
xdotool mouseup 1
for _ in $(seq 30); do logged "event SET_TIPSBTN_HIDE" && break; sleep 0.1; done
logged "event SET_TIPSBTN_HIDE" || fail "the stroke did not cut the plank"

# The lead walks to the end point; the level-complete panel pops in and stamps three stars.
for _ in $(seq 150); do logged "event SET_GAME_SUCCEED \[1, 3, 1\]" && break; sleep 0.1; done
logged "event SET_GAME_SUCCEED \[1, 3, 1\]" || fail "level 1 was not won"
for _ in $(seq 50); do logged "event SET_STARSKIN_PROGRESS \[3\]" && break; sleep 0.1; done
logged "event SET_STARSKIN_PROGRESS \[3\]" || fail "the level-complete panel did not stamp its stars"
# The next-level button fades in over 0.5 s and answers only then.
read -r qx qy < <(to_screen "$nx" "$ny")
for _ in $(seq 20); do
  sleep 0.3
  xdotool mousemove "$qx" "$qy" click 1
  sleep 0.2
  logged "NextLevelBtnBtn按钮被点击" && break
done
logged "NextLevelBtnBtn按钮被点击" || fail "the next-level button never answered"
for _ in $(seq 30); do logged "event SET_LEVEL_TEXT \[2\]" && break; sleep 0.1; done
logged "event SET_LEVEL_TEXT \[2\]" || fail "next level did not build level 2"

# The window closes cleanly.
kill -TERM "$game"
code=0
wait "$game" || code=$?
game=""
[ "$code" -eq 0 ] || fail "the game exited with $code on SIGTERM"
say "loading, entrance, start, level 1 won by a cut, the level-complete panel and next level in a real window"
