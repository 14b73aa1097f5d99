#!/usr/bin/env bash
# Fails on any tracked C++ file that clang-format would change (make format fixes them).
set -euo pipefail
cd "$(git rev-parse --show-toplevel 2>/dev/null || pwd)"
mapfile -t files < <(bash scripts/cxx-files.sh)
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/pf-format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/pf-format.$$ | cut -d: -f1 | sort -u | sed 's/^/unformatted: /'
  rm -f /tmp/pf-format.$$
  echo "format check failed: run 'make format'"
  exit 1
fi
rm -f /tmp/pf-format.$$
echo "format: ${#files[@]} files clean"
