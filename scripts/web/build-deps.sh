#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, freetype, Box2D,
# SQLite) from Debian's source packages with emscripten, into build/web-deps/prefix.
# Skips everything when the stamp names the same source versions, compiler and script.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
src=$deps/src
# Three libraries build at once at first; -j8 in all at most.
jobs=${JOBS:-3}
[ "$jobs" -gt 3 ] && jobs=3

bash scripts/web/install-deps.sh
source scripts/web/env.sh

packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3)
# The versions apt would fetch now; a new Debian revision or compiler rebuilds the cache.
versions=$(apt-cache showsrc --only-source "${packages[@]}" 2>/dev/null | awk '/^Package:/{p=$2}/^Version:/{print p, $2}' | sort -u)
key=$( { echo "$versions"; emcc --version | sed -n 1p; sha256sum scripts/web/build-deps.sh scripts/web/env.sh; } | sha256sum | cut -d' ' -f1)
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$key" ]; then
  exit 0
fi
echo "web deps: building into $prefix"
rm -rf "$prefix" "$deps/build" "$deps/stamp"
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$deps/build"

# Sources, unpacked with Debian's patches applied.
(
  cd "$src"
  for p in "${packages[@]}"; do
    if ! ls -d "$p"-*/ >/dev/null 2>&1 && ! ls -d "$(echo "$p" | sed 's/^lib//')"-*/ >/dev/null 2>&1; then
      apt-get source -qq --only-source "$p" >/dev/null 2>&1 || apt-get source -qq --only-source "$p"
    fi
  done
)
srcdir() { find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1" | sort | tail -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
build() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "web deps: $name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" "${common[@]}" "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -40 "$deps/build/$name.log"; return 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 ||
    { tail -40 "$deps/build/$name.log"; return 1; }
}

sqlite() {
  # The single-file form comes from a native build of the generator, then compiles for the browser.
  # One page holds the store, so exclusive locking keeps WAL's index in memory (no shared mmap).
  echo "web deps: sqlite"
  local sq
  sq=$(srcdir 'sqlite3-*')
  mkdir -p "$deps/build/sqlite"
  (
    cd "$deps/build/sqlite"
    [ -f sqlite3.c ] || { "$sq/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null; }
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
  ) >"$deps/build/sqlite.log" 2>&1 || { tail -40 "$deps/build/sqlite.log"; return 1; }
}

# SDL2's configure checks run one by one: the libraries that do not need it build beside it.
pids=()
build sdl2 "$(srcdir 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON &
pids+=($!)
( build freetype "$(srcdir 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
  build box2d "$(srcdir 'box2d-*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ) &
pids+=($!)
sqlite &
pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

pids=()
build sdl2_ttf "$(srcdir 'libsdl2-ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF &
pids+=($!)
# The built-in (stb) loaders read PNG and JPEG; the project still asks for the system targets.
stub=$deps/build/image-targets.cmake
printf 'add_library(PNG::PNG INTERFACE IMPORTED)\nadd_library(JPEG::JPEG INTERFACE IMPORTED)\n' >"$stub"
build sdl2_image "$(srcdir 'libsdl2-image-*')" -DCMAKE_PROJECT_SDL2_image_INCLUDE="$stub" \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=ON &
pids+=($!)
build sdl2_mixer "$(srcdir 'libsdl2-mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON &
pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

# Header-only JSON: emscripten does not search /usr/include, so the prefix points at Debian's copy.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
mkdir -p "$prefix/share/cmake"
ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"

echo "$key" >"$deps/stamp"
echo "web deps: done"
