#!/usr/bin/env python3
"""Writes the text that a licence file holds, for the about dialog to show as it is.

A Debian machine-readable copyright file (copyright-format 1.0, or the older DEP-5 form) becomes
the text it encodes: the continuation lines of its fields without the space that marks them, and
" ." lines as the blank lines they stand for. Fields, stanzas and deeper indentation stay as they
are, and so does a file in any other form.

Usage: decode_copyright.py <in> <out>
"""
import os
import re
import sys

MACHINE_READABLE = re.compile(r"Format:[ \t]*\S*(copyright-format|dep5)", re.IGNORECASE)


def decode(text):
    if not MACHINE_READABLE.match(text):
        return text
    lines = text.split("\n")
    for i, line in enumerate(lines):
        line = line.removesuffix("\r")
        if line.startswith((" ", "\t")):  # a continuation line
            line = line[1:]
            if line.rstrip() == ".":
                line = ""
        lines[i] = line
    return "\n".join(lines)


source, target = sys.argv[1:]
with open(source, "rb") as file:
    text = file.read().decode("utf-8-sig", errors="replace")  # as Qt reads UTF-8: a BOM is no text
os.makedirs(os.path.dirname(target) or ".", exist_ok=True)  # Make, unlike Ninja, leaves it to us
with open(target, "wb") as file:
    file.write(decode(text).encode("utf-8"))
