# xwindow.bash: shared steps of the window tests under Xvfb (sourced, not run): a private display,
# the game's window, canvas px to screen px, and widget centres from a --ui-map listing.
# The caller sets $tmp (a private folder), $game and $xvfb (pids, or empty) and defines fail().

# Stops the game and the display, removes $tmp (for trap ... EXIT).
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}

# Starts Xvfb on a free display (it writes the number to fd 3) and exports DISPLAY; $xvfb is its pid.
start_xvfb() {
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1024x1100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$tmp/display")"
}

# Waits for the game's window; sets $wid and the window's X Y WIDTH HEIGHT.
find_window() {
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name plankfall 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Canvas px to screen px: the 1080 x 1920 canvas letterboxed into the window.
to_screen() {
  python3 -c 'import sys
cx, cy, X, Y, W, H = map(float, sys.argv[1:])
s = min(W / 1080, H / 1920); ox = (W - 1080 * s) / 2; oy = (H - 1920 * s) / 2
print(round(X + ox + cx * s), round(Y + oy + cy * s))' "$1" "$2" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Centre (canvas px) of the widget at path $1 in the --ui-map listing held in $map.
centre() {
  python3 -c 'import json,sys
for w in json.loads(sys.stdin.read()):
    if w["path"] == sys.argv[1]:
        x, y, wd, ht = w["rect"]; print(round(x + wd / 2), round(y + ht / 2)); break
else: sys.exit(1)' "$1" <<<"$map"
}

logged() { grep -q -- "$1" "$tmp/log" 2>/dev/null; }
