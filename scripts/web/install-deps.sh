#!/usr/bin/env bash
# Installs what the browser build needs (compiler, browser, source packages); quick when present.
set -euo pipefail
# tcl and make: SQLite generates its single source file natively.
PKGS=(emscripten chromium nodejs dpkg-dev python3 gzip tcl make)
# Some nodejs builds carry npm themselves and conflict with the separate package.
command -v npm >/dev/null 2>&1 || PKGS+=(npm)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
APT=(-o DPkg::Lock::Timeout=600)

# Source lines beside the binary ones, so that apt-get source finds the same versions.
src=/etc/apt/sources.list.d/plankfall-src.sources
if [ ! -e "$src" ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/;p' "$f"
    echo
  done >"$tmp"
  if [ -s /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/tmp/plankfall-src.list || true
    [ -s /tmp/plankfall-src.list ] && $SUDO cp /tmp/plankfall-src.list /etc/apt/sources.list.d/plankfall-src.list
  fi
  [ -s "$tmp" ] && $SUDO cp "$tmp" "$src"
  rm -f "$tmp"
  updated=0
else
  updated=1
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$updated" -eq 0 ]; then
  $SUDO apt-get "${APT[@]}" update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $SUDO apt-get "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
