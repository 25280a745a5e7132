#!/usr/bin/env python3
"""Fails unless every compiled file carries -ffp-contract=off and none uses fast-math or
host-specific code generation: the flight model's results depend on it to the last bit."""
import json
import sys

commands = json.load(open(sys.argv[1]))
bad = []
for entry in commands:
    text = entry.get("command") or " ".join(entry.get("arguments", []))
    if "-ffp-contract=off" not in text:
        bad.append(("missing -ffp-contract=off", entry["file"]))
    for flag in ("-ffast-math", "-Ofast", "-march=native", "-funsafe-math-optimizations"):
        if flag in text:
            bad.append((flag, entry["file"]))
for reason, name in bad:
    print(f"{reason}: {name}")
print(f"{len(commands)} compile commands checked")
sys.exit(1 if bad or not commands else 0)
