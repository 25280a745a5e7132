#!/usr/bin/env python3
"""Fails unless every compiled file carries -ffp-contract=off (and, with GCC, -fno-tree-vectorize,
whose vectorizer drops a float rounding) and none uses fast-math or host-specific code
generation: the flight model's results depend on it to the last bit."""
import json
import sys

commands = json.load(open(sys.argv[1]))
bad = []
for entry in commands:
    text = entry.get("command") or " ".join(entry.get("arguments", []))
    for required in ("-ffp-contract=off", "-fno-tree-vectorize"):
        if required not in text and not ("clang" in text.split()[0] and required == "-fno-tree-vectorize"):
            bad.append((f"missing {required}", entry["file"]))
    for flag in ("-ffast-math", "-Ofast", "-march=native", "-funsafe-math-optimizations"):
        if flag in text:
            bad.append((flag, entry["file"]))
for reason, name in bad:
    print(f"{reason}: {name}")
print(f"{len(commands)} compile commands checked")
sys.exit(1 if bad or not commands else 0)
