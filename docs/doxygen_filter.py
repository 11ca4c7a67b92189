#!/usr/bin/env python3
"""Lets Doxygen read the headers' plain // comments as documentation.

The headers keep one comment style, //, for people reading the source. For
Doxygen:
- a comment block above a declaration becomes ///;
- a comment after a declaration on the same line becomes ///< (it describes
  that line);
- the block right after `#pragma once` describes the file;
- a comment above a property's lines (its default, reader and writer:
  DefaultX, X(), SetX(...), one line each) describes all of them, as a member
  group.
Lines are never added or removed, so warnings point at the real line.
"""
import re
import sys

LEADING = re.compile(r"^(\s*)//(?![/!])(.*)$")
TRAILING = re.compile(r"^(.*?[;,{}]\s*)//(?![/!])\s?(.*)$")
FUNCTION_NAME = re.compile(r"(~?\w+)\s*\(")
CONSTANT_NAME = re.compile(r"\b(\w+)\s*(?:=|\{|;)")


def split_trailing(line):
    """(code, trailing comment or None) of one line."""
    match = TRAILING.match(line) if '"' not in line else None
    return (match.group(1).rstrip(), match.group(2)) if match else (line, None)


def property_stem(line):
    """The property a one-line member declaration belongs to, or None."""
    code, _ = split_trailing(line)
    stripped = code.strip()
    if not stripped or stripped.startswith(("#", "//", "class ", "struct ", "enum ")) or stripped.endswith(":"):
        return None
    if not stripped.endswith((";", "}")) or stripped.count("{") != stripped.count("}"):
        return None
    match = FUNCTION_NAME.search(stripped) or CONSTANT_NAME.search(stripped)
    if not match:
        return None
    name = match.group(1)
    for prefix in ("Set", "Default", "Static"):
        if name.startswith(prefix) and name[len(prefix):][:1].isupper():
            return name[len(prefix):]
    return name


def convert(lines):
    out = []
    file_block_end = None
    after_pragma = False
    comment_before = False
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.strip() == "#pragma once":
            after_pragma = True
            out.append(line)
            i += 1
            continue
        leading = LEADING.match(line)
        if leading:
            out.append(f"{leading.group(1)}///{leading.group(2)}")
            if after_pragma:
                file_block_end = len(out) - 1
            comment_before = True
            i += 1
            continue
        after_pragma = False
        # A documented property: its consecutive one-line members form a group.
        end = i
        stem = property_stem(line) if comment_before else None
        while stem and end + 1 < len(lines) and property_stem(lines[end + 1]) == stem:
            end += 1
        comment_before = False
        for k in range(i, end + 1):
            code, trailing = split_trailing(lines[k])
            if end > i and k == i:
                indent = len(code) - len(code.lstrip())
                code = f"{code[:indent]}/**@{{*/ {code[indent:]}"
            if end > i and k == end:
                code += " /**@}*/"
            out.append(f"{code}  ///< {trailing}" if trailing is not None else code)
        i = end + 1
    if file_block_end is not None:
        out[file_block_end] += " \\file"
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(convert(lines)))


if __name__ == "__main__":
    main()
