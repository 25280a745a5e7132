#!/usr/bin/env bash
# Runs the built window program with --help, -h, --version and a bad option where no display
# can be reached: each must answer and end at once, with no window and no Qt message.
# Usage: command_line_run.sh AVILOWIN VERSION
set -uo pipefail
program=$1
version=$2
fail() { echo "FAILED: $*"; exit 1; }
run() {  # ARGUMENTS...; sets out, err, code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$program" "$@" 2>/tmp/avilowin_err.$$)
  code=$?
  err=$(cat /tmp/avilowin_err.$$)
  rm -f /tmp/avilowin_err.$$
}
for option in --help -h; do
  run "$option"
  [ "$code" -eq 0 ] || fail "$option ended with $code: $err"
  [ -z "$err" ] || fail "$option wrote to standard error: $err"
  grep -q '^Usage: avilowin \[FILE.pla\]$' <<<"$out" || fail "$option printed no usage: $out"
done
run --version
[ "$code" -eq 0 ] && [ "$out" = "avilowin $version" ] && [ -z "$err" ] || fail "--version: $code '$out' '$err'"
run --fly-faster
[ "$code" -eq 2 ] || fail "a bad option ended with $code"
[ -z "$out" ] && [ "$(wc -l <<<"$err")" -eq 1 ] || fail "a bad option printed '$out' and '$err'"
grep -q "^avilowin: unknown option '--fly-faster'" <<<"$err" || fail "a bad option said '$err'"
echo "passed"
