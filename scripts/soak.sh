#!/usr/bin/env bash
# The soak: the slice fuzz (plankfall-slicefuzz, where built) and random plays of every level under
# the sanitizers (plankfall-soak), both seeded and split over parallel processes.
# usage: scripts/soak.sh BUILD_DIR PLAYS [SEED]   (the slice fuzz makes PF_SOAK_SLICES cuts, by
# default 200 per play; PF_SOAK_JOBS processes, by default one per processor)
set -euo pipefail
dir="${1:?build dir}"
plays="${2:?number of plays}"
seed="${3:-${PF_SOAK_SEED:-1}}"
jobs="${PF_SOAK_JOBS:-$(nproc)}"
out="$dir/soak"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
say() { echo "soak.sh: $*"; }
[[ "$plays" =~ ^[0-9]+$ ]] || { say "plays must be a number: $plays" >&2; exit 2; }

# Runs "$@ --seed S --first K --count N" in $jobs processes over [0, total); fails with each failing log.
split_run() {
  local name="$1" total="$2"; shift 2
  local per=$(((total + jobs - 1) / jobs)) pids=() logs=() k=0 i=0 failed=0
  while [ "$k" -lt "$total" ]; do
    local n=$((total - k < per ? total - k : per))
    logs+=("$out/$name.$i.log")
    "$@" --first "$k" --count "$n" >"$out/$name.$i.log" 2>&1 &
    pids+=($!)
    k=$((k + n)) i=$((i + 1))
  done
  for j in "${!pids[@]}"; do
    if ! wait "${pids[$j]}"; then
      failed=1
      say "$name: process $j failed:" >&2
      grep -v "^$name: seed" "${logs[$j]}" | tail -n 40 >&2
    fi
  done
  # One line of totals: "plankfall-soak: seed 1, 120 plays, 14 won, 205 cuts, 37555 frames, 2 failed".
  cat "${logs[@]}" | grep -E "^$name: seed [0-9]+, " | awk -F', ' -v name="$name" '
    { for (i = 2; i <= NF; i++) { split($i, kv, " "); sum[kv[2]] += kv[1] } }
    END { printf "%s: %d plays, %d won, %d cuts, %d frames, %d failed\n", name, sum["plays"], sum["won"],
          sum["cuts"], sum["frames"], sum["failed"] }'
  return "$failed"
}

status=0
fuzz="$dir/bin/plankfall-slicefuzz"
if [ -x "$fuzz" ]; then
  slices="${PF_SOAK_SLICES:-$((plays * 200))}"
  say "slice fuzz: $slices cuts, seed $seed"
  # The slice fuzz takes no --first: each process gets a seed of its own.
  pids=() i=0
  for ((i = 0; i < jobs; i++)); do
    "$fuzz" --seed $((seed * 1000 + i)) --count $(((slices + jobs - 1) / jobs)) --mode all \
      >"$out/slicefuzz.$i.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      status=1
      say "slice fuzz seed $((seed * 1000 + i)) failed; reproduce: $fuzz --seed $((seed * 1000 + i)) --count $(((slices + jobs - 1) / jobs)) --mode all" >&2
      tail -n 40 "$out/slicefuzz.$i.log" >&2
    fi
    tail -n 3 "$out/slicefuzz.$i.log"
  done
else
  say "slice fuzz skipped: $fuzz is not built in this tree"
fi

say "random plays: $plays over 30 levels, seed $seed, $jobs processes"
start=$(date +%s.%N)
if ! split_run plankfall-soak "$plays" "$dir/bin/plankfall-soak" --seed "$seed" --keep-going --out "$out"; then
  status=1
  say "failing plays' input scripts are in $out/" >&2
fi
secs=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
say "random plays took ${secs}s ($(awk -v n="$plays" -v s="$secs" 'BEGIN { printf "%.1f", (s > 0) ? n / s : 0 }') plays/s)"
exit "$status"
