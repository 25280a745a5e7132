#!/usr/bin/env bash
# Fails when a Qt or SDL header is included outside the platform files, the window files of
# src/app and their tests. The logic reaches the platform only through plain interfaces.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
allowed='^(src/platform/|src/app/(main\.cpp|program\.|main_window\.|client_view\.|about_dialog\.)|tests/platform/|tests/app/(program|main_window|about_dialog|window_)|tests/fuzz/)'
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*|SDL2?/[^>"]*|SDL[_A-Za-z0-9]*\.h)[>"]'
bad=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$pattern" src tools tests bench 2>/dev/null \
      | while IFS=: read -r file line rest; do
          if ! [[ "$file" =~ $allowed ]]; then echo "$file:$line:$rest"; fi
        done || true)
if [ -n "$bad" ]; then
  echo "Qt or SDL header included outside the platform and window files:"
  echo "$bad"
  exit 1
fi
echo "include rule holds"
