#!/usr/bin/env bash
# make web-test: serves build/web on 127.0.0.1 and plays it in headless Chromium (web/test/play.js).
# The desktop build gives the result lines and pictures the browser must match.
# Screenshots and figures go to build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web/install-deps.sh
[ -f build/web/index.html ] || { echo "web-test: build/web missing: run make web" >&2; exit 1; }
# The optimised build, else the test build (make test's; its runs give the same lines).
bin=""
for b in build/bin/plankfall build-test/bin/plankfall; do [ -x "$b" ] && { bin=$b; break; }; done
[ -n "$bin" ] || { echo "web-test: no desktop build: run make build (or make test)" >&2; exit 1; }
echo "web-test: desktop answers from $bin"
out=build/web-test
rm -rf "$out"
mkdir -p "$out/desktop"
( cd web/test && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --ignore-scripts --silent; } )

tmp=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" ASAN_OPTIONS=detect_leaks=0

# The desktop's answers: each stored solution's result line, and the chosen frames' pictures.
python3 - "$bin" "$out/desktop" "$tmp" <<'PY'
import json, os, subprocess, sys
bin, out, tmp = sys.argv[1:]
lines = {}
for n in range(1, 31):
    sol = f"assets/solutions/level{n}.json"
    if not os.path.exists(sol):
        continue
    r = subprocess.run([bin, "--headless", "--level", str(n), "--prefs", f"{tmp}/r.sqlite", "--input", sol],
                       capture_output=True, text=True, timeout=300)
    line = [l for l in r.stdout.splitlines() if l.startswith(f"level {n}: ")]
    lines[str(n)] = line[-1] if line else r.stdout.strip()
    os.remove(f"{tmp}/r.sqlite") if os.path.exists(f"{tmp}/r.sqlite") else None
json.dump(lines, open(f"{out}/results.json", "w"), indent=1)
for name, args in (("entrance", ["--frames", "360"]), ("level1", ["--level", "1", "--frames", "90"])):
    subprocess.run([bin, "--headless", "--window", "540x960", "--prefs", f"{tmp}/p-{name}.sqlite",
                    "--screenshot", f"{out}/{name}.png", *args], check=True, capture_output=True, timeout=300)
PY

python3 scripts/web/serve.py --port 0 --quiet >"$tmp/serve.out" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q http "$tmp/serve.out" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$tmp/serve.out" | head -1)
[ -n "$url" ] || { cat "$tmp/serve.out" >&2; exit 1; }
NODE_PATH= node web/test/play.js "${url}index.html" "$PWD/$out" "$PWD/$out/desktop"
