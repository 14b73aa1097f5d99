# Environment of the emscripten tools (sourced by the web scripts).
# Debian's emscripten finds acorn through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Programs built for node run without its fetch, which the generated loader mistakes for a browser's.
PF_WEB_NODE="$(command -v node) --no-experimental-fetch"
export PF_WEB_NODE
