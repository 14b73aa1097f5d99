#!/usr/bin/env bash
# The level solver keeps a stored solution unless the new one is better, keeps the game's log out of
# its output, and measures stored solutions. $1 is the build dir.
set -euo pipefail
bin="${1:?build dir}/bin/plankfall-solve"
[ -x "$bin" ] || { echo "solver.sh: $bin not built" >&2; exit 1; }
fail() { echo "solver.sh: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data"
mkdir -p "$tmp/store" "$tmp/home"
fast=(--level 1 --budget 2 --samples 6 --jobs 4)

# A stored 3-star solution that every shifted copy wins cannot be beaten: it stays, byte for byte.
cp assets/solutions/level1.json "$tmp/store/"
out=$("$bin" "${fast[@]}" --store "$tmp/store" --out "$tmp/out" 2>&1)
cmp -s assets/solutions/level1.json "$tmp/store/level1.json" || fail "stored solution overwritten: $out"
grep -q "kept the stored solution" <<<"$out" || fail "no word on what was kept: $out"
[ -f "$tmp/out/level1.json" ] || fail "the new solution did not go to --out"
! grep -q "start-up\|native plugin" <<<"$out" || fail "game log in the solver output: $out"

# A stored solution that no longer wins is replaced.
echo '{"level": 1, "stars": 3, "events": [{"frame": 5, "type": "down", "x": 10, "y": 10},
 {"frame": 6, "type": "up", "x": 20, "y": 10}]}' >"$tmp/store/level1.json"
out=$("$bin" "${fast[@]}" --store "$tmp/store" 2>&1)
grep -q "replaces the stored one.*no longer wins" <<<"$out" || fail "a losing stored solution stayed: $out"
grep -q '"stars": 3' "$tmp/store/level1.json" || fail "replacement not written"

# --robustness measures without writing.
before=$(sha1sum "$tmp/store/level1.json")
out=$("$bin" --level 1 --robustness --samples 6 --jobs 4 --store "$tmp/store" 2>&1)
grep -Eq '^ +1 +3 +3 +[0-9]+ ' <<<"$out" || fail "no robustness row: $out"
[ "$(sha1sum "$tmp/store/level1.json")" = "$before" ] || fail "--robustness wrote"
[ -z "$(ls -A "$tmp/home")" ] || fail "the solver wrote into the user's folders: $(ls -R "$tmp/home")"
echo "solver.sh: ok"
