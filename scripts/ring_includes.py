#!/usr/bin/env python3
"""Rewrites every quoted include of a header under src/ so that it names its
ring's path (core/..., ports/..., loop/..., platform/<name>/...) whenever it
leaves the including file's folder, and names the bare file when it does not.

Run from the top of the tree: scripts/ring_includes.py. Idempotent: a tree
already written so is left as it is.
"""
import os
import re
import sys

# The folders whose headers an include may name, as the build once exposed them
# (the old include roots), each with the ring path it is named by from now on.
def old_roots():
    roots = [("src/core", "core"), ("src/ports", "ports"), ("src/loop", "loop")]
    for name in sorted(os.listdir("src/platform")):
        if os.path.isdir(os.path.join("src/platform", name)):
            roots.append((f"src/platform/{name}", f"platform/{name}"))
    return roots


INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(".*)$')
SCANNED = ("src", "tests", "tools", "bench")
SOURCE = (".cpp", ".hpp", ".h", ".cc", ".c", ".mm")


def resolve(including_dir, name, roots):
    """The header under src/ an include names, as the old roots or the new ones found it."""
    beside = os.path.normpath(os.path.join(including_dir, name))
    if os.path.isfile(beside) and beside.startswith("src/"):
        return beside
    if os.path.isfile(beside):
        return None  # a header of the test's or tool's own
    if os.path.isfile(os.path.join("src", name)):
        return os.path.normpath(os.path.join("src", name))
    found = [os.path.join(root, name) for root, _ in roots if os.path.isfile(os.path.join(root, name))]
    return os.path.normpath(found[0]) if len(found) == 1 else None


def spelled(including_dir, header):
    if os.path.dirname(header) == including_dir:
        return os.path.basename(header)
    return os.path.relpath(header, "src")


def main():
    roots = old_roots()
    changed = 0
    for top in SCANNED:
        for folder, _, files in os.walk(top):
            for file in files:
                if not file.endswith(SOURCE):
                    continue
                path = os.path.join(folder, file)
                with open(path) as f:
                    lines = f.read().split("\n")
                out = []
                for line in lines:
                    m = INCLUDE.match(line)
                    if m:
                        header = resolve(os.path.normpath(folder), m.group(2), roots)
                        if header:
                            line = m.group(1) + spelled(os.path.normpath(folder), header) + m.group(3)
                    out.append(line)
                if out != lines:
                    changed += 1
                    with open(path, "w") as f:
                        f.write("\n".join(out))
    print(f"ring_includes: {changed} files rewritten")


if __name__ == "__main__":
    sys.exit(main())
