#!/usr/bin/env bash
# Runs every registered test of a build tree; extra suites (fuzzing, CLI checks) hook in here.
set -euo pipefail
dir=${1:-build-test}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
for extra in scripts/tests.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $extra"
  bash "$extra" "$dir"
done
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
