#!/usr/bin/env bash
# The C++ sources under version control (plus new ones not yet added), one a line.
set -euo pipefail
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' | while read -r f; do
  [ -f "$f" ] && echo "$f"
done
