#!/usr/bin/env python3
"""Build-time tool: the application's icon font, made from the Material Icons font.

  make_icon_font.py BASE.ttf OUT.ttf FAMILY NAME[=ARTWORK.svg]...

Keeps only the icons named, each still reached by its ligature (the text "open_in_new" shows
the icon), and gives the font a family name of its own, so that a system-wide copy of Material
Icons never takes its place. NAME=ARTWORK.svg gives that icon the outline of a 24 x 24 Material
SVG instead of the font's own (the outlined variant of an icon the font has only filled).

All icons then come from one small font drawn like text: no image, and no renderer of its own.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import parse_path
from fontTools.ttLib import TTFont

SVG_GRID = 24  # Material artwork is drawn on a 24 x 24 grid, which the font's em matches


def fail(why):
    sys.exit(f"make_icon_font: {why}")


def ligatures(font):
    """Maps each ligature's input, as a tuple of glyph names, to the glyph it forms."""
    found = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        if lookup.LookupType != 4:
            continue
        for table in lookup.SubTable:
            for first, entries in table.ligatures.items():
                for ligature in entries:
                    found[(first, *ligature.Component)] = ligature.LigGlyph
    return found


def svg_paths(file):
    root = ElementTree.parse(file).getroot()
    if root.get("viewBox", "").split() != ["0", "0", str(SVG_GRID), str(SVG_GRID)]:
        fail(f"{file} is not drawn on a {SVG_GRID} x {SVG_GRID} grid")
    paths = [e.get("d") for e in root.iter() if re.sub(r"^\{.*\}", "", e.tag) == "path"]
    if not paths or not all(paths):
        fail(f"{file} has no path data")
    return paths


def outline_from_svg(font, glyph_name, file):
    """Redraws one glyph from the artwork: SVG y runs down from the em's top, the font's y up from
    the baseline, and the font's cubic-free outlines take the curves as quadratics."""
    units = font["head"].unitsPerEm
    top = font["hhea"].ascent
    if top - font["hhea"].descent != units:
        fail("the base font's line is not one em high")
    scale = units / SVG_GRID
    pen = TTGlyphPen(None)
    drawing = TransformPen(Cu2QuPen(pen, max_err=0.5, reverse_direction=True), (scale, 0, 0, -scale, 0, top))
    for d in svg_paths(file):
        parse_path(d, drawing)
    glyph = pen.glyph()
    glyph.recalcBounds(font["glyf"])
    font["glyf"][glyph_name] = glyph
    advance, _ = font["hmtx"][glyph_name]
    font["hmtx"][glyph_name] = (advance, glyph.xMin if glyph.numberOfContours else 0)


def rename(font, family, redrawn):
    """The family and the names made from it, and a note of the changes (the Apache License asks
    for one); the copyright and licence records stay."""
    postscript = family.replace(" ", "") + "-Regular"
    note = f"Changed from Material Icons: reduced to a few icons and renamed {family}."
    if redrawn:
        note += " Outlines of " + ", ".join(redrawn) + " from the Material Design icons SVG artwork."
    names = {1: family, 2: "Regular", 3: postscript, 4: family, 6: postscript, 10: note, 16: family, 17: "Regular"}
    table = font["name"]
    table.names = [r for r in table.names if r.nameID not in names and r.nameID not in (18, 20, 21)]
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: make_icon_font.py BASE.ttf OUT.ttf FAMILY NAME[=ARTWORK.svg]...")
    base, out, family, wanted = argv[1], argv[2], argv[3], argv[4:]
    if not re.fullmatch(r"[A-Za-z0-9 ]+", family):
        fail("the family must be letters, digits and spaces")
    font = TTFont(base)
    cmap = font.getBestCmap()
    formed = ligatures(font)

    keep, letters, artwork, redrawn = set(), set(), {}, []
    for item in wanted:
        name, _, svg = item.partition("=")
        if not re.fullmatch(r"[a-z0-9_]+", name):
            fail(f"{name!r} is not an icon name")
        if not all(ord(c) in cmap for c in name):
            fail(f"the base font cannot spell {name!r}")
        glyph = formed.get(tuple(cmap[ord(c)] for c in name))
        if glyph is None:
            fail(f"the base font has no icon {name!r}")
        keep.add(glyph)
        letters.update(name)
        if svg:
            artwork[glyph] = svg
            redrawn.append(name)

    for glyph, svg in artwork.items():
        outline_from_svg(font, glyph, svg)

    options = subset.Options()
    options.layout_closure = False  # only the ligatures named; the others would keep every icon
    options.layout_features = ["liga", "rlig", "calt", "ccmp"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(keep), unicodes=sorted(ord(c) for c in letters))
    subsetter.subset(font)

    left = ligatures(font)
    missing = [item for item in wanted if tuple(cmap[ord(c)] for c in item.partition("=")[0]) not in left]
    if missing:
        fail(f"the ligatures of {missing} did not survive the subset")
    rename(font, family, redrawn)
    font.save(out)


if __name__ == "__main__":
    main(sys.argv)
