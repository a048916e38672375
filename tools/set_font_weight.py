#!/usr/bin/env python3
"""Copies an OpenType font with the OS/2 weight class given and, optionally, a family of its own.

Some packaged font files carry weight classes that do not match their faces (a Regular face marked
96, an ExtraBold one 190), so font matching would pick the wrong face for a weight. The corrected
copies get a family name of their own, so that the system's copies of the same family, with their
wrong weight classes, take no part in matching them.

Usage: set_font_weight.py <in> <out> <weight 1..1000> [<family>]
"""
import sys

from fontTools.ttLib import TTFont

source, target, weight, *family = sys.argv[1:]
font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)  # only what is asked changes
font["OS/2"].usWeightClass = int(weight)
if family:
    names = font["name"]
    old, new = names.getDebugName(16) or names.getDebugName(1), family[0]
    for record in names.names:
        text = record.toUnicode()
        # The family and full names begin with the family; the unique and PostScript names hold
        # it without spaces.
        if record.nameID in (1, 4, 16, 18, 21) and text.startswith(old):
            record.string = new + text[len(old):]
        elif record.nameID in (3, 6, 20):
            record.string = text.replace(old.replace(" ", ""), new.replace(" ", ""))
font.save(target)
