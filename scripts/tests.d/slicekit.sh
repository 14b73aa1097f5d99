#!/usr/bin/env bash
# CLI checks of slicekit: slice, triangulate, --batch and malformed requests. $1 is the build dir.
set -euo pipefail
bin="${1:?build dir}/bin/slicekit"
[ -x "$bin" ] || { echo "slicekit.sh: $bin not built" >&2; exit 1; }
fail() { echo "slicekit.sh: $*" >&2; exit 1; }
count() { grep -o "$1" <<<"$2" | wc -l; }

"$bin" --help | grep -q "usage: slicekit" || fail "--help"

box='{"outline":[[0,0],[10,0],[10,4],[0,4]],"holes":[]}'
out=$(echo "{\"polygon\":$box,\"stroke\":[[5,-1],[5,5]],\"mode\":\"linear\"}" | "$bin" slice -)
[ "$(count '"outline"' "$out")" -eq 2 ] || fail "linear cut of a box: $out"
[ "$(count '"collisions":\[\[5.0,0.0\],\[5.0,4.0\]\]' "$out")" -eq 1 ] || fail "collisions: $out"

plate='{"outline":[[0,0],[10,0],[10,10],[0,10]],"holes":[[[4,4],[6,4],[6,6],[4,6]]]}'
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
echo "{\"polygon\":$plate,\"uvScale\":[10,10]}" >"$tmp"
out=$("$bin" triangulate "$tmp")
# Eight vertices and 8 triangles (n + 2h - 2) for a square plate with a square hole.
[ "$(count '\[[0-9]*,[0-9]*,[0-9]*\]' "$out")" -eq 8 ] || fail "triangulate plate: $out"

out=$(printf '%s\n' \
  "{\"op\":\"slice\",\"polygon\":$box,\"mode\":\"explode\",\"seed\":3,\"explosionPieces\":4}" \
  '{"op":"triangulate","polygon":{"outline":[[0,0],[1,0],[0,1]]}}' \
  '{"op":"cut"}' \
  "{\"op\":\"slice\",\"polygon\":$plate,\"mode\":\"complex\",\"complexSliceType\":\"SliceHole\",\"stroke\":[[1,1],[3,1],[3,3],[2,3],[2,0.5]]}" \
  | "$bin" --batch) && fail "--batch with a malformed line must exit 1"
[ "$(wc -l <<<"$out")" -eq 4 ] || fail "--batch answers one line per request: $out"
[ "$(sed -n 3p <<<"$out" | grep -c '"error"')" -eq 1 ] || fail "malformed batch line: $out"
[ "$(sed -n 1p <<<"$out" | grep -o '"outline"' | wc -l)" -ge 4 ] || fail "explode: $out"
# The loop becomes a second hole of the one piece.
[ "$(sed -n 4p <<<"$out" | grep -o '"outline"' | wc -l)" -eq 1 ] || fail "loop keeps one piece: $out"
sed -n 4p <<<"$out" | grep -q '\[\[2.0,1.0\],\[3.0,1.0\],\[3.0,3.0\],\[2.0,3.0\]' || fail "loop punches a hole: $out"

for bad in 'not json' '{"polygon":{"outline":[[0,"x"]]},"mode":"linear"}' '[1,2]' \
           "{\"polygon\":$box,\"mode\":\"sideways\"}" "{\"polygon\":$box,\"mode\":\"linear\",\"stroke\":[[1e400,0],[1,1]]}"; do
  set +e
  out=$(echo "$bad" | "$bin" slice -)
  rc=$?
  set -e
  [ $rc -eq 1 ] || fail "malformed request must exit 1: $bad"
  grep -q '^{"error":' <<<"$out" || fail "malformed request answer: $out"
done
# Requests beyond the limits: exit 2 with an answer, and nothing read past the limit.
printf '[%.0s' {1..300} >"$tmp"
for input in "slice $tmp" "slice /dev/zero"; do
  set +e
  out=$(timeout 60 "$bin" $input 2>/dev/null)
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "request beyond the limits must exit 2 ($input): $rc"
  grep -q '^{"error":' <<<"$out" || fail "limit answer ($input): $out"
done
set +e
out=$(timeout 60 "$bin" --batch </dev/zero)
rc=$?
set -e
[ $rc -eq 2 ] && grep -q 'larger than 64 MB' <<<"$out" || fail "--batch of an endless line: $rc $out"
echo "slicekit.sh: ok"
