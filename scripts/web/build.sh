#!/usr/bin/env bash
# make web: the libraries once (build/web-deps), then the game for the browser into build/web/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web/build-deps.sh
source scripts/web/env.sh
jobs=${JOBS:-8}
[ "$jobs" -gt 8 ] && jobs=8
obj=build/web-obj
launch=()
command -v ccache >/dev/null 2>&1 && launch=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Compiler warnings differ from the desktop compiler's: they are shown, not fatal, here.
emcmake cmake -S . -B "$obj" -G Ninja "${launch[@]}" -DCMAKE_BUILD_TYPE=Release -DPF_TESTS=OFF -DPF_BENCH=OFF \
  -DPF_WERROR=OFF -DCMAKE_PROJECT_plankfall_INCLUDE="$PWD/web/Web.cmake" >"$obj.configure.log" 2>&1 ||
  { mkdir -p build; tail -40 "$obj.configure.log"; exit 1; }
cmake --build "$obj" -j "$jobs" --target plankfall
ls -l build/web/index.html build/web/index.js build/web/index.wasm build/web/index.data
printf 'web: wasm %s bytes, %s gzipped; data %s bytes, %s gzipped\n' \
  "$(stat -c %s build/web/index.wasm)" "$(gzip -9c build/web/index.wasm | wc -c)" \
  "$(stat -c %s build/web/index.data)" "$(gzip -9c build/web/index.data | wc -c)"
