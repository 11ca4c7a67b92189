#!/usr/bin/env python3
"""Lays out the C++ sources one way: .clang-format for the code, and the
include blocks in this order, each block sorted and set apart by a blank line:

  1. the file's own header (Canvas.h for Canvas.cpp and Canvas+Text.cpp)
  2. this project's headers, <kelhead/...>
  3. local headers, "..."
  4. other libraries and the system (<QWidget>, <gtest/gtest.h>, <unistd.h>)
  5. the standard library (<string>, <cstdio>)

usage: scripts/format.py            rewrite every tracked .h and .cpp file
       scripts/format.py --check    list the files that differ; fail if any
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^#include\s+([<"])([^>"]+)[>"]')
CLANG_FORMAT = os.environ.get("CLANG_FORMAT", "clang-format")


def category(path, delimiter, header):
    stem = os.path.basename(path).split(".")[0].split("+")[0]
    if path.endswith(".cpp") and os.path.splitext(os.path.basename(header))[0] == stem:
        return 1
    if delimiter == "<" and header.startswith("kelhead/"):
        return 2
    if delimiter == '"':
        return 3
    if re.fullmatch(r"[a-z_0-9]+", header):
        return 5
    return 4


def regroup(path, text):
    """The text with each run of includes (and blank lines between them) put
    in block order; a comment or any other line ends a run."""
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        if not INCLUDE.match(lines[i]):
            out.append(lines[i])
            i += 1
            continue
        run = []
        j = i
        while j < len(lines) and (INCLUDE.match(lines[j]) or lines[j].strip() == ""):
            if lines[j].strip():
                run.append(lines[j])
            j += 1
        # Keep the blank lines that followed the run.
        trailing = 0
        while trailing < j - i and lines[j - 1 - trailing].strip() == "":
            trailing += 1
        blocks = {}
        for line in run:
            m = INCLUDE.match(line)
            blocks.setdefault(category(path, m.group(1), m.group(2)), []).append(line)
        grouped = []
        for key in sorted(blocks):
            if grouped:
                grouped.append("")
            grouped.extend(blocks[key])
        out.extend(grouped)
        out.extend([""] * trailing)
        i = j
    return "\n".join(out)


def formatted(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    result = subprocess.run([CLANG_FORMAT, "--assume-filename=" + path],
                            input=regroup(path, text), capture_output=True, text=True, cwd=ROOT, check=True)
    return text, result.stdout


def sources():
    """The tracked .h and .cpp files; without git, those outside build folders."""
    try:
        listed = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], capture_output=True, text=True, cwd=ROOT,
                                check=True).stdout.split()
        if listed:
            return listed
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for directory, folders, names in os.walk(ROOT):
        folders[:] = sorted(f for f in folders if not f.startswith(("build", ".")))
        found += [os.path.relpath(os.path.join(directory, n), ROOT) for n in sorted(names) if n.endswith((".h", ".cpp"))]
    return found


def main():
    check = "--check" in sys.argv[1:]
    files = sources()
    differing = []
    for relative in files:
        path = os.path.join(ROOT, relative)
        before, after = formatted(path)
        if before == after:
            continue
        differing.append(relative)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(after)
    if check and differing:
        print("not laid out as scripts/format.py lays it out:", file=sys.stderr)
        for relative in differing:
            print("  " + relative, file=sys.stderr)
        return 1
    if not check:
        print("reformatted %d files" % len(differing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
