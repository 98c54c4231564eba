#!/usr/bin/env python3
"""Writes the computer racers' content under assets/Racers/ (their looks: shirt textures and the skin manager's
template; their names) and the themes' tiled sky textures under assets/Themes/Backgrounds/, named by the themes.

    python3 scripts/levels/make_content.py
"""
import json
import os
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def write_png(path, size, pixel):
    """A small RGBA image; `pixel(x, y)` gives (r, g, b) in 0..255."""
    rows = b""
    for y in range(size):
        rows += b"\x00" + b"".join(bytes((*pixel(x, y), 255)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def saturation(rgb):
    return max(rgb) - min(rgb)


def color_json(rgb):
    return {"r": round(rgb[0] / 255, 3), "g": round(rgb[1] / 255, 3), "b": round(rgb[2] / 255, 3), "a": 1.0}


def write_json(relative, value):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


# Computer racers' looks and names -----------------------------------------------------------------------------------
SHIRT_COLORS = ["E53935", "1E88E5", "43A047", "FDD835", "8E24AA", "FB8C00", "00ACC1", "6D4C41", "EC407A", "7CB342"]
SKINS = [("212121", "FDD835"), ("FFFFFF", "E53935"), ("1A237E", "FFFFFF"), ("F48FB1", "880E4F"),
         ("004D40", "A5D6A7"), ("FF6F00", "263238"), ("4A148C", "CE93D8"), ("B71C1C", "FFEB3B")]
NAMES = ["Blaze", "Pixel", "Nova", "Turbo", "Ziggy", "Comet", "Dash", "Echo", "Flick", "Hopper", "Jinx", "Kodo",
         "Lumi", "Milo", "Nimbus", "Orbit", "Pogo", "Quill", "Rocket", "Sprout", "Tango", "Umbra", "Vex", "Wisp",
         "Yoyo", "Zest", "Bolt", "Cricket", "Dynamo", "Ember", "Frost", "Gizmo", "Hazel", "Iggy", "Jolt", "Kiwi",
         "Loop", "Mochi", "Nugget", "Otto", "Pepper", "Rascal", "Sunny", "Tofu", "Vortex", "Waffle", "Yeti", "Zappy"]


def make_looks():
    colors = []
    # Every texture with the colour a racer wearing it is named in: a plain shirt's own, a skin's stronger one.
    pairs = []
    for index, shirt in enumerate(SHIRT_COLORS, start=1):
        rgb = hex_rgb(shirt)
        write_png(os.path.join(ASSETS, "Racers", "Looks", f"Color{index:02}.png"), 16, lambda x, y, c=rgb: c)
        colors.append(f"Racers/Looks/Color{index:02}")
        pairs.append({"texture": colors[-1], "color": color_json(rgb)})
    skins = []
    for index, (base, stripe) in enumerate(SKINS, start=1):
        a, b = hex_rgb(base), hex_rgb(stripe)
        write_png(os.path.join(ASSETS, "Racers", "Looks", f"Skin{index:02}.png"), 16,
                  lambda x, y, a=a, b=b: b if (y // 3) % 2 == 0 else a)
        skins.append(f"Racers/Looks/Skin{index:02}")
        pairs.append({"texture": skins[-1], "color": color_json(max((a, b), key=saturation))})
    write_json("Racers/AiLooks.json", {
        "$type": "Template", "name": "AiLooks",
        "$comment": "The computer racers' shirts: plain colours up to season 2, patterned skins from season 3. Each "
                    "pool holds more textures than there are computer racers, so a draw always finds a free one. "
                    "Every texture is paired with its main colour: the racer's colour where its name is shown.",
        "components": [{"type": "AiSkinManager",
                        "fields": {"skins": skins, "colors": colors, "materialColorPair": {"colors": pairs}}}]})
    with open(os.path.join(ASSETS, "Racers", "AiNames.txt"), "w") as out:
        out.write("\n".join(NAMES) + "\n")


# Themes' tiled skies --------------------------------------------------------------------------------------------------
# One tile per colour theme, in the order of ThemeManager.json: a soft sky of the theme's colour with round puffs that
# repeat seamlessly when the texture tiles.
SKY_TILES = [("Meadow", "9FD8F5", "E8F6FC"), ("Sunset", "F7B7A3", "FFE3C9"), ("Glacier", "CFE8F7", "FFFFFF"),
             ("Candy", "F5C6E6", "FFF0FA"), ("Night", "1B2A4A", "3C5A8C")]


def make_sky_tiles():
    size = 64
    for name, sky, puff in SKY_TILES:
        base, light = hex_rgb(sky), hex_rgb(puff)

        def pixel(x, y, base=base, light=light):
            # Two puffs per tile; distances wrap around the edges so the tiles meet without a seam.
            shade = 0.0
            for cx, cy, radius in ((16, 20, 11), (46, 46, 9)):
                dx = min(abs(x - cx), size - abs(x - cx))
                dy = min(abs(y - cy), size - abs(y - cy))
                shade = max(shade, max(0.0, 1.0 - (dx * dx + dy * dy) / (radius * radius)))
            return tuple(round(b + (l - b) * shade * 0.8) for b, l in zip(base, light))

        write_png(os.path.join(ASSETS, "Themes", "Backgrounds", f"Sky{name}.png"), size, pixel)
    path = os.path.join(ASSETS, "Themes", "ThemeManager.json")
    with open(path) as source:
        template = json.load(source)
    manager = next(c for c in template["components"] if c["type"] == "ThemeManager")
    for theme, (name, _, _) in zip(manager["fields"]["newThemes"], SKY_TILES):
        theme["bgTexture"] = f"Themes/Backgrounds/Sky{name}"
    write_json(os.path.join("Themes", "ThemeManager.json"), template)


if __name__ == "__main__":
    make_looks()
    make_sky_tiles()
