"""Finds the home card's parts, the about dialog and the licence list in screenshots, and compares
the Windows build's screens with the Linux build's rendering of the same screens at the same size.

  screens.py targets HOME.png                    click positions: "open X Y", "about X Y", ...
  screens.py about-targets ABOUT.png             "licenses X Y" (the dialog's first action)
  screens.py compare-home LINUX.png WINDOWS.png
  screens.py compare-about LINUX.png WINDOWS.png
  screens.py compare-licenses LINUX.png WINDOWS.png LINUX_ROWS WINDOWS_ROWS

Places may differ by a few pixels and text widths by a few percent: fonts rasterise differently
(FreeType here, GDI or DirectWrite on Windows). Colours of flat areas must match exactly. Each
text line must also have the same glyph shapes: its ink mask, scaled onto the Linux line's box,
may lie off the Linux line's ink (and the other way round) by a pixel, and beyond that only by
SHAPE of its ink. Another face of about the same width (a serif) does not; a neighbouring weight of
the same face, scaled onto the box, mostly passes. The weight is judged by each line's ink
coverage (antialiased pixels counting by how far they are from the background), which may differ
from the Linux line's by WEIGHT: a synthetic bold adds a pixel's width to every stroke.
"""
import os
import subprocess
import sys

PAGE = (0xEE, 0xF7, 0xFF)
CARD = (0xFF, 0xFF, 0xFF)
BADGE = (0xF8, 0xFB, 0xFF)
BRAND = (0x0B, 0x63, 0xF6)
OUTLINE = (120, 121, 131)
DIALOG = (232, 231, 239)
LIST_PAGE = (250, 248, 255)
THUMB = (192, 190, 198)
PLACE = 4      # pixels
WIDTH = 0.06   # share of a text's width
SHAPE = 0.08   # share of a text line's ink that may lie more than a pixel off the other's
WEIGHT = 0.10  # share by which a text line's ink coverage may differ from the other's
# Qt Quick's software renderer draws text through Windows' own rasteriser, whose antialiasing is
# not FreeType's: there the caller widens the range (SCREENS_LIGHTER_INK, SCREENS_HEAVIER_INK);
# a synthetic bold or another face still fails the shape check, which stays as it is.
LIGHTER = float(os.environ.get("SCREENS_LIGHTER_INK", WEIGHT))
HEAVIER = float(os.environ.get("SCREENS_HEAVIER_INK", WEIGHT))
failures = []


class Image:
    def __init__(self, path):
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        fields, pos = [], 0
        while len(fields) < 4:  # P6 width height maxval, then one whitespace byte
            while ppm[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos + 1:]
        self.path = path

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def box(self, color, area=None, tolerance=0):
        """Bounding box (x0, y0, x1, y1) of the pixels of one colour, or None."""
        x0, y0, x1, y1 = area or (0, 0, self.width - 1, self.height - 1)
        found = None
        for y in range(y0, y1 + 1):
            row = self.data[(y * self.width + x0) * 3:(y * self.width + x1 + 1) * 3]
            xs = [i // 3 for i in range(0, len(row), 3)
                  if all(abs(row[i + c] - color[c]) <= tolerance for c in range(3))]
            if xs:
                bx0, bx1 = x0 + xs[0], x0 + xs[-1]
                found = (bx0, y, bx1, y) if not found else (min(found[0], bx0), found[1], max(found[2], bx1), y)
        return found

    def ink(self, area, background, threshold=60):
        """Rows and columns in AREA whose pixels differ from BACKGROUND by more than THRESHOLD."""
        x0, y0, x1, y1 = area
        rows, cols = set(), set()
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p = self.at(x, y)
                if sum(abs(p[c] - background[c]) for c in range(3)) > threshold:
                    rows.add(y)
                    cols.add(x)
        return rows, cols


def bands(rows, gap=3):
    """Runs of consecutive rows (a gap of up to GAP rows joins them): one per text line."""
    out = []
    for y in sorted(rows):
        if out and y - out[-1][1] <= gap:
            out[-1][1] = y
        else:
            out.append([y, y])
    return [tuple(b) for b in out if b[1] - b[0] >= 2]


def check(ok, what):
    if not ok:
        failures.append(what)


def same_box(name, a, b, slack=PLACE):
    check(a is not None and b is not None, f"{name}: not found (Linux {a}, Windows {b})")
    if a and b:
        check(all(abs(p - q) <= slack for p, q in zip(a, b)), f"{name}: Linux {a}, Windows {b}")


def text_lines(image, area, background):
    """Each text line in AREA: (top, bottom, left, right)."""
    rows, _ = image.ink(area, background)
    lines = []
    for top, bottom in bands(rows):
        _, cols = image.ink((area[0], top, area[2], bottom), background)
        lines.append((top, bottom, min(cols), max(cols)))
    return lines


def ink_mask(image, line, background, threshold=60):
    """The line's pixels that differ from BACKGROUND by more than THRESHOLD, row by row."""
    top, bottom, left, right = line
    return [[sum(abs(p - q) for p, q in zip(image.at(x, y), background)) > threshold for x in range(left, right + 1)]
            for y in range(top, bottom + 1)]


def shape_difference(a, b):
    """How much of the two masks' ink lies more than a pixel off the other's, as a share of all
    their ink; B is first scaled onto A's size (nearest pixel), so that a line a few percent wider
    or a pixel taller still lines up glyph by glyph."""
    h, w = len(a), len(a[0])
    hb, wb = len(b), len(b[0])
    b = [[b[y * hb // h][x * wb // w] for x in range(w)] for y in range(h)]

    def near(mask, y, x):
        return any(mask[j][i] for j in range(max(0, y - 1), min(h, y + 2)) for i in range(max(0, x - 1), min(w, x + 2)))

    ink = off = 0
    for y in range(h):
        for x in range(w):
            for mine, other in ((a, b), (b, a)):
                if mine[y][x]:
                    ink += 1
                    off += not near(other, y, x)
    return off / ink if ink else 0


def ink_coverage(image, line, background):
    """The line's ink in pixels: each pixel counts by its distance from BACKGROUND, as a share of
    the line's largest (a pixel wholly inside a stroke), so that antialiased edges count in part."""
    top, bottom, left, right = line
    distances = [sum(abs(p - q) for p, q in zip(image.at(x, y), background))
                 for y in range(top, bottom + 1) for x in range(left, right + 1)]
    full = max(distances, default=0)
    return sum(distances) / full if full else 0


def same_text(name, a, b, shapes=None):
    """SHAPES: (Linux image, Windows image, background) to compare the lines' glyph shapes too."""
    check(len(a) == len(b), f"{name}: {len(a)} text lines on Linux, {len(b)} on Windows ({a} / {b})")
    for i, (la, lb) in enumerate(zip(a, b)):
        if shapes:
            linux, windows, background = shapes
            difference = shape_difference(ink_mask(linux, la, background), ink_mask(windows, lb, background))
            print(f"{name} line {i + 1}: shape difference {difference:.3f}", file=sys.stderr)
            check(difference <= SHAPE, f"{name} line {i + 1}: another face on Windows "
                  f"({difference:.0%} of the ink off the Linux rendering's, at most {SHAPE:.0%})")
            weight = ink_coverage(windows, lb, background) / max(1, ink_coverage(linux, la, background))
            print(f"{name} line {i + 1}: ink {weight:.3f} of the Linux line's", file=sys.stderr)
            check(1 - LIGHTER <= weight <= 1 + HEAVIER, f"{name} line {i + 1}: another weight on Windows "
                  f"(ink {weight:.2f} of the Linux rendering's, {1 - LIGHTER:.2f} to {1 + HEAVIER:.2f} allowed)")
        middle_a, middle_b = (la[0] + la[1]) / 2, (lb[0] + lb[1]) / 2
        check(abs(middle_a - middle_b) <= PLACE, f"{name} line {i + 1}: at y {middle_a} on Linux, {middle_b} on Windows")
        wa, wb = la[3] - la[2], lb[3] - lb[2]
        check(abs(wa - wb) <= max(6, WIDTH * wa), f"{name} line {i + 1}: {wa} px wide on Linux, {wb} on Windows")
        centre_a, centre_b = (la[2] + la[3]) / 2, (lb[2] + lb[3]) / 2
        check(abs(centre_a - centre_b) <= PLACE, f"{name} line {i + 1}: centred at x {centre_a} on Linux, {centre_b} on Windows")


def home_parts(image):
    card = image.box(CARD)
    if not card:
        return {}
    # In the card's upper half: at fractional scales a few antialiased pixels further down
    # (the outlined button's edge) can have the badge's colour too.
    badge = image.box(BADGE, (card[0], card[1], card[2], (card[1] + card[3]) // 2))
    below_badge = (card[0], badge[3] + 1, card[2], card[3]) if badge else card
    button = image.box(BRAND, below_badge, tolerance=6)
    parts = {"card": card, "badge": badge, "open": button}
    if button:
        outline = image.box(OUTLINE, (card[0], button[3] + 1, card[2], card[3]), tolerance=10)
        parts["about"] = outline
    return parts


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def targets(path):
    parts = home_parts(Image(path))
    for name in ("open", "about"):
        if not parts.get(name):
            sys.exit(f"no {name} button found in {path}")
        print(name, *centre(parts[name]))


def dialog_inside(dialog):
    """The dialog without its rounded corners (whose radius grows with the scale), where its text is."""
    side = (dialog[3] - dialog[1]) // 9
    return dialog[0] + side, dialog[1] + 8, dialog[2] - side, dialog[3] - 8


def dialog_actions(image):
    dialog = image.box(DIALOG)
    if not dialog:
        return None, []
    inside = dialog_inside(dialog)
    lines = text_lines(image, inside, DIALOG)
    if not lines:
        return dialog, []
    top, bottom, _, _ = lines[-1]
    _, cols = image.ink((inside[0], top, inside[2], bottom), DIALOG)
    words = bands(cols, gap=12)  # the action row: one cluster per button label
    return dialog, [((a + b) // 2, (top + bottom) // 2) for a, b in words]


def about_targets(path):
    dialog, actions = dialog_actions(Image(path))
    if len(actions) != 2:
        sys.exit(f"expected two dialog actions in {path}, found {len(actions)}")
    print("licenses", *actions[0])
    print("close", *actions[1])


def compare_home(linux_path, windows_path):
    linux, windows = Image(linux_path), Image(windows_path)
    check((linux.width, linux.height) == (windows.width, windows.height),
          f"window size: Linux {linux.width}x{linux.height}, Windows {windows.width}x{windows.height}")
    for x, y in ((2, 2), (windows.width - 3, windows.height - 3), (windows.width // 2, 4)):
        check(windows.at(x, y) == PAGE, f"page colour at {x},{y}: {windows.at(x, y)}")
    a, b = home_parts(linux), home_parts(windows)
    for name in ("card", "badge", "open", "about"):
        same_box(name, a.get(name), b.get(name))
    if a.get("badge") and b.get("badge"):
        same_box("badge glyph", linux.box(BRAND, a["badge"], 6), windows.box(BRAND, b["badge"], 6))
    if all(p.get(k) for p in (a, b) for k in ("card", "badge", "open", "about")):
        def texts(image, parts):
            card, badge, button, about = parts["card"], parts["badge"], parts["open"], parts["about"]
            inner = (card[0] + 12, badge[3] + 2, card[2] - 12, button[1] - 2)
            after = (card[0] + 12, about[3] + 2, card[2] - 12, card[3] - 12)
            return (text_lines(image, inner, CARD), text_lines(image, after, CARD),
                    text_lines(image, (button[0] + 20, button[1] + 4, button[2] - 20, button[3] - 4), BRAND),
                    text_lines(image, (about[0] + 20, about[1] + 4, about[2] - 20, about[3] - 4), CARD))
        for name, la, lb, background in zip(("heading and description", "address", "open label", "about label"),
                                            texts(linux, a), texts(windows, b), (CARD, CARD, BRAND, CARD)):
            same_text(name, la, lb, (linux, windows, background))


def compare_about(linux_path, windows_path):
    linux, windows = Image(linux_path), Image(windows_path)
    da, _ = dialog_actions(linux)
    db, _ = dialog_actions(windows)
    same_box("about dialog", da, db)
    if da and db:
        same_text("about dialog text", text_lines(linux, dialog_inside(da), DIALOG),
                  text_lines(windows, dialog_inside(db), DIALOG), (linux, windows, DIALOG))


def thumb(image):
    """The list's scroll bar thumb: its height, and the screen's height."""
    box = image.box(THUMB, (image.width - 16, 0, image.width - 1, image.height - 1), tolerance=4)
    return (box[3] - box[1] + 1) if box else None


def compare_licenses(linux_path, windows_path, linux_rows, windows_rows):
    linux, windows = Image(linux_path), Image(windows_path)
    check(windows.at(30, 200) == LIST_PAGE, f"licence page background: {windows.at(30, 200)}")
    # The rows both lists begin with (Plenvik, then Qt Core, GUI, ...) are in the same places.
    area = (8, 60, windows.width // 2, windows.height // 3)
    same_text("first licence rows", text_lines(linux, area, LIST_PAGE), text_lines(windows, area, LIST_PAGE),
              (linux, windows, LIST_PAGE))
    # The thumb shows what share of the list is visible: the Windows list is longer by its rows.
    ta, tb = thumb(linux), thumb(windows)
    check(ta is not None and tb is not None, f"scroll bar thumb: Linux {ta}, Windows {tb}")
    if ta and tb:
        expected = ta * int(linux_rows) / int(windows_rows)
        check(abs(tb - expected) <= max(4, 0.1 * expected),
              f"thumb {tb} px on Windows, expected {expected:.0f} for {windows_rows} rows ({ta} px for {linux_rows})")


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"targets": targets, "about-targets": about_targets, "compare-home": compare_home,
     "compare-about": compare_about, "compare-licenses": compare_licenses}[command](*args)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    sys.exit(1 if failures else 0)
