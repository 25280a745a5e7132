#!/usr/bin/env bash
# Runs scripts/run.sh with arguments and checks that the program gets them as given: in a copy
# of the script in a tree of its own, whose set-up and cmake do nothing and whose build folder
# holds the built window program, so that --version and --help answer as the program itself
# does, and an argument with a space arrives as one (the program names it in its refusal); then
# that a file named from the folder it was started in arrives by its full path.
# Usage: run_sh_test.sh SOURCE_DIR AVILOWIN
set -uo pipefail
source_dir=$1
program=$2
fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build" "$work/bin"
cp "$source_dir/scripts/run.sh" "$work/tree/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/tree/scripts/install-deps.sh" "$work/bin/cmake"
ln -s "$program" "$work/tree/build/avilowin"
for arguments in "--version" "--help" "--no-such-option|with a space"; do
  IFS='|' read -r -a words <<<"$arguments"
  expected=$(cd "$work/tree/build" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$program" "${words[@]}" 2>&1)
  expected_code=$?
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" timeout 10 "$work/tree/scripts/run.sh" "${words[@]}" 2>&1)
  code=$?
  [ "$code" -eq "$expected_code" ] && [ "$got" = "$expected" ] ||
    fail "run.sh ${words[*]}: status $code, '$got'; the program itself: status $expected_code, '$expected'"
done
# A relative name of a file in the folder run.sh is started in arrives as that file's full path,
# since the program runs in the build folder; a name of no file there arrives as it is. A stub
# program in a second copy of the tree prints the arguments it got, one a line.
mkdir -p "$work/stubbed/scripts" "$work/stubbed/build" "$work/here"
cp "$work/tree/scripts/run.sh" "$work/tree/scripts/install-deps.sh" "$work/stubbed/scripts/"
printf '#!/bin/sh\nprintf "%%s\\n" "$@"\n' >"$work/stubbed/build/avilowin"
chmod +x "$work/stubbed/build/avilowin"
touch "$work/here/x.pla"
here=$(cd "$work/here" && pwd)
for arguments in "x.pla|$here/x.pla" "racer.pla|racer.pla"; do
  IFS='|' read -r given expected <<<"$arguments"
  got=$(cd "$work/here" && PATH="$work/bin:$PATH" timeout 10 "$work/stubbed/scripts/run.sh" "$given" 2>&1)
  [ "$got" = "$expected" ] || fail "run.sh $given from a folder holding x.pla: the program got '$got', not '$expected'"
done
echo "passed"
