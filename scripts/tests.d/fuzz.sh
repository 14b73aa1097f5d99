#!/usr/bin/env bash
# Builds the slicekit request fuzzer with clang in its own tree and runs it for a bounded time over the
# checked-in corpus (new inputs go to a scratch folder). $1, the main test build dir, is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
seconds="${PF_FUZZ_SECONDS:-20}"
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh)" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPF_FUZZ=ON -DPF_TESTS=OFF -DPF_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
cmake --build "$build" --target slicekit_fuzz -j "$(nproc)" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "fuzz.sh: slicekit_fuzz for ${seconds}s"
# Crash inputs land in the fuzz build tree, never in the repository.
if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$build/bin/slicekit_fuzz" \
  -max_total_time="$seconds" -timeout=10 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/" "$scratch" "$root/tests/fuzz/corpus" >"$scratch/log" 2>&1; then
  cat "$scratch/log" >&2
  echo "fuzz.sh: slicekit_fuzz failed; the input is under $build/" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/log"
