#!/usr/bin/env python3
"""Fails when an include or a link runs against the order of the rooms, and names each such edge.

The rooms stand in one order, bottom to top (ROOMS below; rooms on one line stand side by side,
and neither may reach the other). A file's room is the folder it stands in: src/<room>/...,
tools/... or bench/...; the tests stand above everything and are not checked. Every quoted
include is read, with a room's folder in front or without one: a bare or relative name is
looked for beside the including file, then in the tool's include folder, and the room is that
of the file found. The links are those the build states: the configure step writes every
target's folder and the targets it links into room_links.txt in the build folder
(cmake/rooms.cmake). A target outside every room (such as avilo_core, which stands for all the
logic) passes on what it links, so linking it is linking all of that.

Usage: check_room_order.py SOURCE_DIR [LINKS_FILE]
"""
import os
import re
import sys

ROOMS = [
    ["base"],
    ["platform"],
    ["world"],
    ["sim"],
    ["aircraft"],
    ["view"],
    ["sound"],
    ["controls"],
    ["game"],
    ["tasks"],
    ["recording"],
    ["window", "tools"],
    ["bench"],
]
RANK = {room: rank for rank, line in enumerate(ROOMS) for room in line}
ORDER = "; ".join(" and ".join(line) for line in ROOMS)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
TOOL_INCLUDE_DIR = "tools/avilo"


def room_of(path):
    """The room of a path relative to the source folder, or None outside every room."""
    parts = path.split("/")
    if parts[0] == "src" and len(parts) > 1 and parts[1] in RANK:
        return parts[1]
    if parts[0] in ("tools", "bench"):
        return parts[0]
    return None


def runs_upward(room, target):
    return target != room and RANK[target] >= RANK[room]


def included_room(root, including, name):
    """The room of the file an include names, or None when it names no file of a room."""
    first = name.split("/")[0]
    if first in RANK and first not in ("tools", "bench") and "/" in name:
        return first
    for folder in (os.path.dirname(including), TOOL_INCLUDE_DIR, "src"):
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return room_of(candidate)
    return None


def include_edges(root):
    found = []
    for top in ("src", "tools", "bench"):
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for file in sorted(files):
                if not file.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                room = room_of(path)
                if room is None:
                    continue
                with open(os.path.join(root, path), errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = included_room(root, path, match.group(1))
                        if target is not None and runs_upward(room, target):
                            found.append(f"{path}:{number}: {room} includes {match.group(1)} of the room "
                                         f"{target}, which does not stand below it")
    return found


def link_edges(links_file):
    folder_of, links_of = {}, {}
    with open(links_file) as text:
        for line in text:
            line = line.rstrip("\n")
            if not line:
                continue
            folder, target, links = line.split("|")
            folder_of[target] = folder
            links_of[target] = [link for link in links.split(";") if link]

    def linked_rooms(target, seen):
        """Each room that linking target reaches: its own, or through a target of no room, theirs."""
        if target in seen or target not in folder_of:
            return []
        seen.add(target)
        room = room_of(folder_of[target])
        if room is not None:
            return [(target, room)]
        reached = []
        for link in links_of[target]:
            reached += [(f"{target} -> {through}", r) for through, r in linked_rooms(link, seen)]
        return reached

    found = []
    for target, folder in folder_of.items():
        room = room_of(folder)
        if room is None:
            continue
        for link in links_of[target]:
            for through, target_room in linked_rooms(link, set()):
                if runs_upward(room, target_room):
                    found.append(f"{folder}: {target} ({room}) links {through} of the room {target_room}, "
                                 f"which does not stand below it")
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = sys.argv[1]
    found = include_edges(root)
    if len(sys.argv) == 3:
        found += link_edges(sys.argv[2])
    if found:
        print(f"An include or a link runs against the order of the rooms ({ORDER}):")
        print("\n".join(found))
        return 1
    print("room order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
