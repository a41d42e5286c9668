#!/usr/bin/env python3
"""Checks that includes in src/ point down the layers only.

usage: check_layers.py [ROOT]
platform <- framework <- game <- app: a layer includes only itself and the layers below it. Inside
the platform, core is the floor: platform/core includes nothing from the other platform folders.
tests/, bench/ and tools/ sit above everything and may include any layer. Prints file:line and the
rule for each include that breaks one, and exits 1 if any does.
"""
import pathlib
import re
import sys

LAYERS = ["platform", "framework", "game", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def included_path(source, name):
    """The include as a path below src/ ("game/map/X.h"), resolving a relative one."""
    if name.startswith("."):
        resolved = (source.parent / name).resolve()
        try:
            return resolved.relative_to(SRC.resolve()).as_posix()
        except ValueError:
            return name
    return name


def broken_rule(rel, target):
    """The rule `rel` (a path below the root) breaks by including `target`, or None."""
    layer = rel.split("/")[1]
    top = target.split("/")[0]
    if top in LAYERS and LAYERS.index(top) > LAYERS.index(layer):
        return f"{layer} must not include {top} (a higher layer)"
    if rel.startswith("src/platform/core/") and top == "platform":
        folder = target.split("/")[1] if "/" in target else ""
        if folder != "core":
            return f"platform/core must not include platform/{folder} (core is the platform's floor)"
    return None


ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
SRC = ROOT / "src"

failures = []
for source in sorted(SRC.rglob("*")):
    if source.suffix not in (".h", ".cpp") or source.relative_to(SRC).parts[0] not in LAYERS:
        continue
    rel = source.relative_to(ROOT).as_posix()
    for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        rule = broken_rule(rel, included_path(source, match.group(1)))
        if rule:
            failures.append(f"{rel}:{number}: {rule}: {line.strip()}")

for failure in failures:
    print(failure, file=sys.stderr)
if failures:
    print(f"layers: {len(failures)} include(s) point up a layer", file=sys.stderr)
    sys.exit(1)
