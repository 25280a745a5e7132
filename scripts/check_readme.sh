#!/usr/bin/env bash
# Runs every command that the README and the documents show, in a fresh clone of this repository,
# as a new user would, and fails on the first that fails. The documents are read in the order of
# DOCUMENTS, each file's commands in its own order: the README first, since it builds and installs
# what the others use, then the manual, the file formats, the plane designer's guide, the air, the
# sound, the tasks, HACKING.md and the benchmarks. Every Markdown file of the repository must be
# one of them, so that no new document's commands go unrun. The commands are the indented code blocks, a line
# ending in a backslash joined with the next, except the blocks that show a file's content or a command's
# form (NOT_COMMANDS; each must still be found in some document). Where running a command as
# written does not fit into a test run, the walk-through runs it thus:
# - scripts/run.sh opens the window: it runs under Xvfb, and it has passed once the window is up
#   (the program is then ended);
# - scripts/test.sh is what runs this walk-through, so it is not run again inside it; the one
#   build folder of its own that a later command runs a program from, build-asan, is lent to the
#   clone as a link to this repository's, which scripts/test.sh has just built;
# - long runs are shortened: FUZZ_SECONDS to 1, SOAK_STEPS to the suite's own 100000 (fewer
#   steps fail the soak's own checks that the flight went somewhere), and scripts/bench.sh runs
#   each benchmark for a minimum time of a millisecond, the frame clock's runs a fiftieth as long
#   (AVILO_BENCH_CLOCK_FACTOR) and the desktop benchmark for one second at one size;
# - at the end, the clone must be as it was (git status shows nothing);
# - HOME is a folder of its own, so `cmake --install build --prefix ~/.local` installs there, and
#   its .local/bin is on PATH, as Debian's login profile puts it when that folder exists.
# Usage: check_readme.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
DOCUMENTS=(README.md docs/manual.md docs/formats/plane-file.md docs/formats/settings-file.md
           docs/formats/controls-file.md docs/formats/input-script.md docs/formats/recording.md
           docs/plane-authors.md docs/air.md docs/sound.md docs/tasks.md HACKING.md bench/README.md)
NOT_COMMANDS=('[controls]' 'joystick 3 2 ' 'avilo plane [--strict] FILE' 'avilo-recording 1')

work=$(mktemp -d)
xvfb=""   # the X server of scripts/run.sh's run, once started
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

git clone -q "$repo" "$work/clone"
cd "$work/clone"
if [ -d "$repo/build-asan" ]; then
  ln -s "$repo/build-asan" build-asan
  echo build-asan >>.git/info/exclude  # a link, which the ignored folders' pattern does not match
fi
export HOME=$work/home
mkdir -p "$HOME/.local/bin"
export PATH=$HOME/.local/bin:$PATH

# The documents' commands, one a line, in order; blocks of NOT_COMMANDS are left out.
python3 - "${#DOCUMENTS[@]}" "${DOCUMENTS[@]}" "${NOT_COMMANDS[@]}" >"$work/commands" <<'PY'
import re, subprocess, sys
count = int(sys.argv[1])
documents, skip = sys.argv[2:2 + count], sys.argv[2 + count:]
tracked = subprocess.run(["git", "ls-files", "*.md"], capture_output=True, text=True, check=True).stdout.split()
unknown = sorted(set(tracked) - set(documents))
if unknown:
    sys.exit(f"check_readme.sh does not know the documents {unknown}: add them to DOCUMENTS")
blocks = []
for document in documents:
    block, previous = None, ""
    for line in open(document).read().splitlines() + [""]:
        if line.startswith("    ") and (block is not None or previous == ""):
            block = (block or []) + [line[4:]]
        elif line.strip() == "" and block is not None:
            block.append("")
        else:
            if block:
                blocks.append("\n".join(block).strip())
            block = None
        previous = line.strip()
found = set()
for text in blocks:
    first = text.splitlines()[0]
    match = [s for s in skip if first.startswith(s)]
    if match:
        found.update(match)
        continue
    for command in re.sub(r"\\\n\s*", "", text).splitlines():
        if command.strip():
            print(command.strip())
missing = set(skip) - found
if missing:
    sys.exit(f"no document has the blocks starting with {sorted(missing)} any more: update NOT_COMMANDS")
PY

# Runs scripts/run.sh under Xvfb until the simulator's window is up.
run_window() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  local tries=300
  until [ -s "$work/display" ]; do
    tries=$((tries - 1)); [ "$tries" -gt 0 ] || { echo "Xvfb did not start"; return 1; }
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb bash -c "exec $1" &
  local app=$!
  until DISPLAY=":$(head -n1 "$work/display")" xdotool search --name '^AviloWin$' >/dev/null 2>&1; do
    kill -0 "$app" 2>/dev/null || { echo "scripts/run.sh ended before the window came up"; return 1; }
    sleep 1
  done
  echo "the window came up"
  kill "$app"
  wait "$app" 2>/dev/null || true
}

while IFS= read -r command; do
  echo "== README: $command"
  case "$command" in
    scripts/test.sh) echo "(this walk-through runs inside it: not run again)"; continue ;;
    scripts/run.sh) run_window "$command"; continue ;;
    scripts/bench.sh) command="DESKTOP_SECONDS=1 DESKTOP_SIZES=640x350 AVILO_BENCH_CLOCK_FACTOR=0.02 $command --benchmark_min_time=0.001" ;;
  esac
  command=$(sed -E 's/FUZZ_SECONDS=[0-9]+/FUZZ_SECONDS=1/; s/SOAK_STEPS=[0-9]+/SOAK_STEPS=100000/' <<<"$command")
  bash -euo pipefail -c "$command" </dev/null
done <"$work/commands"
echo "every README command ran"
# The commands leave the clone as it was: what they make goes into build/, and a committed file
# that they write (the documents' pictures) comes out byte for byte as it was.
changes=$(git status --porcelain)
if [ -n "$changes" ]; then
  echo "the commands changed the clone:"
  echo "$changes"
  exit 1
fi
echo "the clone is as it was"
