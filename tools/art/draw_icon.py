#!/usr/bin/python3
"""Draws the program's icon from the title art: the title's "T" on a tile of
night sky with a few stars, in the sizes a desktop asks for.

Run by hand with Debian's python3 (it needs python3-pil):
    /usr/bin/python3 tools/art/draw_icon.py [ASSETS_DIR]
It reads ASSETS_DIR/title_picture.png and writes ASSETS_DIR/icon/tavir_<N>.png
and the desktop's sizes as one Windows icon, ASSETS_DIR/icon/tavir.ico, and
tavir_maskable_512.png; the output is committed. The package installs every
size, and the window and the setup dialog take the 64-pixel one, built into
the program. tavir.exe carries the .ico, and the page takes its favicon and
its app icons from the PNGs: 192 and 512 pixels are the sizes browsers
install a page with, and the maskable one is for launchers that cut every
icon to a shape of their own.
"""

import os
import random
import sys

from PIL import Image, ImageDraw

SIZES = (16, 32, 48, 64, 128, 256)
# Only for the page: a Windows icon holds 256 pixels at most.
WEB_SIZES = (192, 512)
MASKABLE_SIZE = 512
# A launcher may cut a maskable icon to any shape that holds the circle of 80%
# of its width round the centre; a square letter box of half the width fits in it.
MASKABLE_ROOM = 0.5
# The title picture's transparent key, the box round its "T", and the slanted
# edge that parts the T from the A leaning against it: a pixel belongs to the
# T when it lies left of the line from EDGE_BOTTOM up to EDGE_TOP.
TITLE_KEY = (0, 255, 0)
LETTER_BOX = (4, 24, 84, 134)
EDGE_BOTTOM = (42, 128)
EDGE_TOP = (77, 48)
# A point inside the T's light body, what counts as light, and how far the
# dark outline reaches round it.
LETTER_SEED = (30, 40)
LIGHT_LEVEL = 100
OUTLINE = 3
# Night sky from top to bottom, and the stars' grey levels.
SKY_TOP = (18, 22, 58)
SKY_BOTTOM = (4, 4, 16)
STAR_LEVELS = (120, 180, 255)


def letter(title):
    """The "T" of the title, cropped to its ink, the rest transparent: the light
    pixels left of the slanted edge that are joined to the T's body, and the
    dark outline round them."""
    left, top = LETTER_BOX[0], LETTER_BOX[1]
    rgba = title.convert("RGBA").crop(LETTER_BOX)
    px = rgba.load()
    w, h = rgba.size
    (x0, y0), (x1, y1) = EDGE_BOTTOM, EDGE_TOP
    inked = {(x, y) for y in range(h) for x in range(w) if px[x, y][:3] != TITLE_KEY}

    def left_of_edge(x, y):
        return x + left < x0 + (y0 - (y + top)) * (x1 - x0) / (y0 - y1)

    light = {(x, y) for (x, y) in inked if sum(px[x, y][:3]) > 3 * LIGHT_LEVEL and left_of_edge(x, y)}
    body, todo = set(), [(LETTER_SEED[0] - left, LETTER_SEED[1] - top)]
    while todo:
        point = todo.pop()
        if point in body or point not in light:
            continue
        body.add(point)
        x, y = point
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    near = {(x + dx, y + dy) for (x, y) in body for dx in range(-OUTLINE, OUTLINE + 1)
            for dy in range(-OUTLINE, OUTLINE + 1)}
    for y in range(h):
        for x in range(w):
            keep = (x, y) in body or ((x, y) in inked and (x, y) not in light and (x, y) in near)
            if not keep:
                px[x, y] = (0, 0, 0, 0)
    return rgba.crop(rgba.getbbox())


def sky(size, seed, rounded=True):
    """A tile of vertical gradient with stars, size x size, rounded unless it
    is to fill its square."""
    tile = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    grad = Image.new("RGBA", (size, size))
    draw = ImageDraw.Draw(grad)
    for y in range(size):
        t = y / max(1, size - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
        draw.line([(0, y), (size - 1, y)], fill=colour + (255,))
    rng = random.Random(seed)
    px = grad.load()
    for _ in range(max(3, size * size // 180)):
        x, y = rng.randrange(size), rng.randrange(size)
        level = rng.choice(STAR_LEVELS)
        px[x, y] = (level, level, level, 255)
    if not rounded:
        return grad
    mask = Image.new("L", (size, size), 0)
    radius = max(2, size // 6)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=radius, fill=255)
    tile.paste(grad, (0, 0), mask)
    return tile


def icon(glyph, size, maskable=False):
    """The letter as large as fits 80% of the tile (MASKABLE_ROOM of a maskable
    one, which fills its square). Where it grows it is first enlarged by whole
    pixels, then filtered the rest of the way, as the show's display scales, so
    its pixels stay sharp."""
    tile = sky(size, seed=size, rounded=not maskable)
    room = size * (MASKABLE_ROOM if maskable else 0.8)
    scale = min(room / glyph.width, room / glyph.height)
    target = (max(1, round(glyph.width * scale)), max(1, round(glyph.height * scale)))
    if scale > 1:
        whole = int(scale) + 1
        glyph = glyph.resize((glyph.width * whole, glyph.height * whole), Image.NEAREST)
    shown = glyph.resize(target, Image.LANCZOS)
    tile.alpha_composite(shown, ((size - shown.width) // 2, (size - shown.height) // 2))
    return tile


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    glyph = letter(Image.open(os.path.join(assets, "title_picture.png")))
    out = os.path.join(assets, "icon")
    os.makedirs(out, exist_ok=True)
    drawn = [icon(glyph, size) for size in SIZES]
    for size, picture in zip(SIZES + WEB_SIZES, drawn + [icon(glyph, size) for size in WEB_SIZES]):
        picture.save(os.path.join(out, "tavir_%d.png" % size), optimize=True)
    icon(glyph, MASKABLE_SIZE, maskable=True).save(os.path.join(out, "tavir_maskable_%d.png" % MASKABLE_SIZE),
                                                   optimize=True)
    # Each size as drawn, not scaled down from the largest; bitmaps, which every
    # Windows and wine read.
    drawn[-1].save(os.path.join(out, "tavir.ico"), sizes=[(size, size) for size in SIZES],
                   append_images=drawn[:-1], bitmap_format="bmp")


if __name__ == "__main__":
    main()
