#!/usr/bin/env bash
# Fails when a file includes a file of a room above its own. The rooms stand in one order, bottom
# to top: platform, world (the records of the program's state), sim, aircraft, view, controls,
# app, and tools and bench on top. The tests stand above everything and are not checked.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
bad=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' src tools bench 2>/dev/null \
      | awk -F: '
          BEGIN {
            rank["platform"] = 0; rank["world"] = 1; rank["sim"] = 2; rank["aircraft"] = 3; rank["view"] = 4
            rank["controls"] = 5; rank["app"] = 6; rank["tools"] = 7; rank["bench"] = 7
          }
          {
            split($1, path, "/")
            room = path[1] == "src" ? path[2] : path[1]
            text = substr($0, length($1) + length($2) + 3)
            included = text
            sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
            split(included, target, "/")
            if (!(room in rank) || !(target[1] in rank) || target[1] == room) next
            if (rank[target[1]] >= rank[room]) {
              printf "%s:%s: %s includes %s of the room %s, which does not stand below it\n",
                     $1, $2, room, included, target[1]
            }
          }' || true)
if [ -n "$bad" ]; then
  echo "An include runs against the order of the rooms (platform, world, sim, aircraft, view, controls, app, tools and bench):"
  echo "$bad"
  exit 1
fi
echo "room order holds"
