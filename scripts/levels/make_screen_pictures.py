#!/usr/bin/env python3
"""Writes the game screens' pictures: under assets/Ui/Maps/ one side view per map of the map order, its solid boxes
drawn in the colour of the map's slot over a sky that fades to a lighter tone at the horizon; and the season bar's
part (assets/Ui/SeasonBarPart.png), white with rounded ends, tinted by the bar; and the matchmaking's English title
pictures (assets/Ui/Titles/), the English texts of "classicMode" and "lastManStanding" in blocky gold capitals with a
dark outline.

    python3 scripts/levels/make_screen_pictures.py
"""
import colorsys
import json
import os
import struct
import zlib
from xml.etree import ElementTree

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
WIDTH, HEIGHT = 256, 144
MARGIN = 10


def write_png(path, width, height, pixel):
    """An RGBA image; `pixel(x, y)` gives (r, g, b) or (r, g, b, a) in 0..255, y from the top."""
    rows = b"".join(b"\x00" + b"".join(bytes(opaque(pixel(x, y))) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def opaque(colour):
    return (*colour, 255) if len(colour) == 3 else colour


def solid_boxes(node, origin=(0.0, 0.0)):
    """(x0, y0, x1, y1) of every solid box collider under `node`, positions summed down the tree (side view)."""
    local = (node.get("transform") or {}).get("localPosition") or {}
    here = (origin[0] + local.get("x", 0.0), origin[1] + local.get("y", 0.0))
    for component in node.get("components", []):
        fields = component.get("fields", {})
        if component.get("type") == "BoxCollider" and not fields.get("isTrigger", False):
            size = fields.get("size", {"x": 1, "y": 1})
            centre = fields.get("center", {})
            cx, cy = here[0] + centre.get("x", 0.0), here[1] + centre.get("y", 0.0)
            yield (cx - size["x"] / 2, cy - size["y"] / 2, cx + size["x"] / 2, cy + size["y"] / 2)
    for child in node.get("children", []):
        yield from solid_boxes(child, here)


def picture(level, slot, count):
    boxes = list(solid_boxes(level))
    hue = slot / count
    sky_top = colorsys.hsv_to_rgb((hue + 0.55) % 1.0, 0.45, 0.85)
    sky_low = colorsys.hsv_to_rgb((hue + 0.55) % 1.0, 0.15, 1.0)
    solid = colorsys.hsv_to_rgb(hue, 0.75, 0.8)
    edge = colorsys.hsv_to_rgb(hue, 0.85, 0.45)
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[2] for b in boxes)
    y1 = max(b[3] for b in boxes)
    scale = min((WIDTH - 2 * MARGIN) / max(x1 - x0, 1e-3), (HEIGHT - 2 * MARGIN) / max(y1 - y0, 1e-3))
    left = (WIDTH - (x1 - x0) * scale) / 2
    bottom = (HEIGHT - (y1 - y0) * scale) / 2
    rects = [(left + (b[0] - x0) * scale, HEIGHT - bottom - (b[3] - y0) * scale,
              left + (b[2] - x0) * scale, HEIGHT - bottom - (b[1] - y0) * scale) for b in boxes]

    def rgb(colour):
        return tuple(int(round(c * 255)) for c in colour)

    def pixel(x, y):
        inside = [r for r in rects if r[0] <= x + 0.5 <= r[2] + 1 and r[1] <= y + 0.5 <= r[3] + 1]
        if inside:
            border = any(x < r[0] + 1 or x >= r[2] or y < r[1] + 1 or y >= r[3] for r in inside)
            return rgb(edge if border and len(inside) == 1 else solid)
        t = y / (HEIGHT - 1)
        return rgb(tuple(a + (b - a) * t for a, b in zip(sky_top, sky_low)))

    return pixel


def season_bar_part(x, y, width=16, height=24, radius=5):
    """White inside a rounded rectangle, the screen's navy outside (drawn under the bar's own background)."""
    dx = max(radius - x - 0.5, x + 0.5 - (width - radius), 0)
    dy = max(radius - y - 0.5, y + 0.5 - (height - radius), 0)
    return (255, 255, 255) if dx * dx + dy * dy <= radius * radius else (28, 36, 64)


# Capitals 5 wide and 7 high, one string per row ("#" set).
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    " ": ["     "] * 7,
}
TITLE_CELL = 6
TITLE_HEIGHT = 90


def english_text(key):
    with open(os.path.join(ASSETS, "LangTexts.xml"), encoding="utf-8") as table:
        for entry in ElementTree.parse(table).getroot().iter("TextKey"):
            if entry.get("name") == key:
                return entry.find("EN").text
    raise KeyError(key)


def write_title(path, text):
    """`text` in capitals of cells `TITLE_CELL` pixels wide, gold over a one-cell dark outline, on transparent."""
    text = text.upper()
    cells = set()
    for index, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            cells.update((index * 6 + column + 1, row + 1) for column, mark in enumerate(line) if mark == "#")
    columns = len(text) * 6 + 1
    width = columns * TITLE_CELL
    top = (TITLE_HEIGHT - 9 * TITLE_CELL) // 2
    outline = {(x + dx, y + dy) for x, y in cells for dx in (-1, 0, 1) for dy in (-1, 0, 1)}

    def pixel(x, y):
        cell = (x // TITLE_CELL, (y - top) // TITLE_CELL)
        if y >= top and cell in cells:
            return (255, 209, 41, 255) if (y - top) % TITLE_CELL < TITLE_CELL - 1 else (232, 160, 20, 255)
        if y >= top and cell in outline:
            return (26, 26, 51, 255)
        return (0, 0, 0, 0)

    write_png(path, width, TITLE_HEIGHT, pixel)


def main():
    write_title(os.path.join(ASSETS, "Ui", "Titles", "ClassicMode.png"), english_text("classicMode"))
    write_title(os.path.join(ASSETS, "Ui", "Titles", "LastManStanding.png"), english_text("lastManStanding"))
    write_png(os.path.join(ASSETS, "Ui", "SeasonBarPart.png"), 16, 24, season_bar_part)
    with open(os.path.join(ASSETS, "Scenes", "MapsRace.json")) as scene:
        order = next(o for o in json.load(scene)["overrides"] if o["path"] == "GameManager")
    levels = order["components"][0]["fields"]["levels"]
    for slot, path in enumerate(levels):
        with open(os.path.join(ASSETS, path + ".json")) as source:
            level = json.load(source)
        write_png(os.path.join(ASSETS, "Ui", "Maps", f"Map{slot + 1:02}.png"), WIDTH, HEIGHT,
                  picture(level, slot, len(levels)))


if __name__ == "__main__":
    main()
