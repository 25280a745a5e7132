#!/usr/bin/env bash
# Writes every golden trace of tests/tools/golden/cases.txt anew with the given avilo executable.
# Usage: tests/tools/regenerate_golden.sh BUILD/tools/avilo/avilo
set -euo pipefail
tool=$(realpath "${1:?usage: $0 PATH-TO-AVILO}")
cd "$(dirname "$0")/../.."
while IFS= read -r line; do
  case "$line" in '' | '#'*) continue ;; esac
  name=${line%%:*}
  read -r -a arguments <<< "${line#*:}"
  "$tool" "${arguments[@]}" > "tests/tools/golden/$name.csv"
  echo "wrote tests/tools/golden/$name.csv"
done < tests/tools/golden/cases.txt
