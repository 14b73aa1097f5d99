#!/usr/bin/env bash
# Runs every registered test of a build tree; extra suites (fuzzing, soak, CLI checks) hook in here.
# A failing suite does not stop the others: every failure is listed at the end.
set -uo pipefail
dir=${1:-build-test}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
failed=()
for extra in scripts/tests.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $extra"
  bash "$extra" "$dir" || failed+=("$extra")
done
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || failed+=("ctest")
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
