#!/usr/bin/env python3
"""Prints which folders of the project use which: by #include (read from the
sources) and by calls (a symbol that one folder's object files use and
another folder's object files define, read with nm from a build).

usage: scripts/dependency-graph.py [--dot] [BUILD_DIR]

BUILD_DIR defaults to build/; without object files there, only includes are
shown. With --dot the graph is written for Graphviz
(scripts/dependency-graph.py --dot | dot -Tsvg > graph.svg). Between the
layers (the folders under src/kelhead/), an edge to a layer that
src/CMakeLists.txt does not put below the first one is marked "upward"; the
build refuses those, so the graph should never show one.
"""
import os
import re
import subprocess
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDERS = ["src", "demo", "designer", "tools"]
LAYER_CALL = re.compile(r"kelhead_layer\((\w+)\s+([\w/]+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:<kelhead/([^>]+)>|"([^"]+)")', re.M)


def layers_below():
    """Each layer folder (src/kelhead/<folder>) and the folders it may use,
    read from the kelhead_layer() calls in src/CMakeLists.txt."""
    with open(os.path.join(ROOT, "src", "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    folder_of_target = {}
    below = {}
    for target, folder, rest in LAYER_CALL.findall(text):
        folder_of_target[target] = folder
        names = re.search(r"BELOW\s+([\w\s]+?)(?:\s+[A-Z_]+\s|$)", rest)
        direct = names.group(1).split() if names else []
        allowed = set()
        for other in direct:
            allowed.add(folder_of_target[other])
            allowed |= below[folder_of_target[other]]
        below[folder] = allowed
    return below


def folder_of(path):
    return os.path.dirname(os.path.relpath(path, ROOT))


def sources():
    for top in SOURCE_FOLDERS:
        for directory, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(directory, name)


def header_folders():
    """Where each header an include can name lives: kelhead/x/y.h and y.h."""
    found = {}
    for path in sources():
        if not path.endswith(".h"):
            continue
        relative = os.path.relpath(path, ROOT)
        parts = relative.split("/")
        if parts[:2] == ["src", "kelhead"]:
            found["/".join(parts[2:])] = folder_of(path)
        found.setdefault(os.path.basename(path), folder_of(path))
    return found


def include_edges():
    headers = header_folders()
    edges = set()
    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = folder_of(path)
        for public, quoted in INCLUDE.findall(text):
            name = public or quoted
            local = os.path.join(os.path.dirname(path), name)
            target = folder_of(local) if quoted and os.path.exists(local) else headers.get(name)
            if target and target != here:
                edges.add((here, target))
    return edges


def object_files(build):
    """(object file, the project folder of its source) for every object built from the project's sources."""
    for directory, _, files in os.walk(build):
        for name in files:
            if not name.endswith(".cpp.o"):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, build)
            match = re.match(r"(.*?)/?CMakeFiles/[^/]+\.dir/(.*)\.o$", relative)
            if not match:
                continue
            source = os.path.normpath(os.path.join(ROOT, match.group(1), match.group(2).replace("__", "..")))
            folder = os.path.relpath(os.path.dirname(source), ROOT)
            if os.path.exists(source) and folder.split("/")[0] in SOURCE_FOLDERS:
                yield path, folder


def call_edges(build):
    defined_in = defaultdict(set)
    used_by = defaultdict(set)
    for path, folder in object_files(build):
        listing = subprocess.run(["nm", path], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[1] in "TDBRW":
                defined_in[parts[2]].add(folder)
            elif len(parts) == 2 and parts[0] == "U":
                used_by[folder].add(parts[1])
    edges = set()
    for folder, symbols in used_by.items():
        for symbol in symbols:
            owners = defined_in.get(symbol, set())
            # A weak definition (an inline function, a template) in several
            # folders belongs to none of them in particular.
            if len(owners) == 1:
                owner = next(iter(owners))
                if owner != folder:
                    edges.add((folder, owner))
    return edges


BELOW = None


def upward(source, target):
    global BELOW
    if BELOW is None:
        BELOW = layers_below()

    def layer(folder):
        return folder[len("src/kelhead/"):] if folder.startswith("src/kelhead/") else None

    a, b = layer(source), layer(target)
    return a in BELOW and b in BELOW and b != a and b not in BELOW[a]


def main():
    args = [a for a in sys.argv[1:] if a != "--dot"]
    dot = "--dot" in sys.argv[1:]
    build = os.path.abspath(args[0]) if args else os.path.join(ROOT, "build")
    includes = include_edges()
    calls = call_edges(build) if os.path.isdir(build) else set()
    edges = sorted(includes | calls)
    if dot:
        print("digraph kelhead {\n  rankdir=BT;\n  node [shape=box];")
    for source, target in edges:
        how = [kind for kind, found in (("includes", includes), ("calls", calls)) if (source, target) in found]
        if upward(source, target):
            how.append("upward")
        if dot:
            style = ' color="red"' if "upward" in how else ""
            print(f'  "{source}" -> "{target}" [label="{", ".join(how)}"{style}];')
        else:
            print(f"{source} -> {target} ({', '.join(how)})")
    if dot:
        print("}")
    elif not calls:
        print(f"(no object files under {build}: calls not shown)", file=sys.stderr)


if __name__ == "__main__":
    main()
