# Sourced by the screen tests of this folder after they set $keep (a folder, or empty): the
# desktop session of scripts/desktop_session.sh, a skip when a tool is missing, and a failure
# that keeps the session's files.
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/desktop_session.sh"

# Ends the test as skipped (status 77) when one of the tools is not installed.
need_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then echo "skipped: $tool is not installed"; exit 77; fi
  done
}

# Prints what failed and ends the test with 1; the screenshots, pictures and logs of the session
# are copied into $keep first when it names a folder.
fail() {
  echo "FAILED: $*"
  if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp "$work"/*.ppm "$work"/*.png "$work"/*.log "$keep"/ 2>/dev/null || true
    echo "screenshots, pictures and logs are in $keep"
  fi
  exit 1
}
