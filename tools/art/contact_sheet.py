#!/usr/bin/python3
"""Draws docs/assets.png: every built-in asset at 4x, labelled in the show's own font.

    /usr/bin/python3 tools/art/contact_sheet.py [ASSETS_DIR] [OUT.png]
"""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import font  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCALE = 4
BACKDROP = (46, 46, 52)
GAP = 24


def glyph_index(ch):
    return font.GLYPH_ORDER.index(ch) if ch in font.GLYPH_ORDER else font.GLYPH_ORDER.index(" ")


def render_text(strip, text, background=(0, 0, 0)):
    """A line in the show's font at 1x, as the wave writer draws it flat: 12 pixels a character."""
    img = Image.new("RGB", (12 * len(text), 13), background)
    src = strip.load()
    dst = img.load()
    for i, ch in enumerate(text):
        g = glyph_index(ch)
        for y in range(13):
            for x in range(10):
                v = src[10 * g + x, y]
                if v:
                    dst[12 * i + x, y] = (16 * v, 16 * v, 16 * v)
    return img


def up(img, k=SCALE):
    return img.resize((img.width * k, img.height * k), Image.NEAREST)


def checker(w, h, a=(70, 70, 78), b=(58, 58, 66), cell=8):
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = a if (x // cell + y // cell) % 2 == 0 else b
    return img


def keyed(img, key):
    """The image over a checkerboard, with its transparent pixels (per `key`) left out."""
    out = checker(img.width, img.height)
    src, dst = img.load(), out.load()
    for y in range(img.height):
        for x in range(img.width):
            p = src[x, y]
            if not key(p):
                dst[x, y] = p
    return out


def tiled(img, n):
    out = Image.new("RGB", (img.width * n, img.height * n))
    for ty in range(n):
        for tx in range(n):
            out.paste(img, (tx * img.width, ty * img.height))
    return out


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    out_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "assets.png")
    load = lambda name: Image.open(os.path.join(assets, name))  # noqa: E731
    strip = load("font_strip.png").convert("L")
    triplet_key = lambda p: p[0] == 0 or p[1] == 0  # noqa: E731

    # Each entry: (label, picture already at its sheet size).
    font_view = Image.new("RGB", strip.size)
    font_view.putdata([(16 * v, 16 * v, 16 * v) for v in strip.getdata()])
    mask = load("dot_mask.png").convert("L")
    mask_view = Image.new("RGB", mask.size)
    mask_view.putdata([(20, 20, 24) if v == 1 else (240, 240, 240) for v in mask.getdata()])
    gradient = load("floor_gradient.png").convert("RGB").resize((40, 200), Image.NEAREST)
    test_line = render_text(strip, "greetings to all, quorlen 2026!")
    alphabet = render_text(strip, "the quick brown fox jumps over a lazy dog. 1234567890 ?:")
    texture_a = load("texture_a.png").convert("RGB")
    texture_b = load("texture_b.png").convert("RGB")

    ball = up(keyed(load("ball_sprite.png").convert("RGB"), triplet_key))
    reflection = up(keyed(load("reflection_sprite.png").convert("RGB"), triplet_key))
    logo = load("group_logo.png").convert("RGB")
    title = load("title_picture.png").convert("RGB")
    rows = [
        [("font strip", up(font_view))],
        [("test line at 1x", test_line), ("and at 4x", up(test_line))],
        [("pangram at 2x", up(alphabet, 2))],
        [("ball", ball), ("reflection", reflection), ("mask", up(mask_view)),
         ("texture a", up(texture_a)), ("texture b", up(texture_b)),
         ("tiled a", up(tiled(texture_a, 3), 2)), ("tiled b", up(tiled(texture_b, 3), 2))],
        [("floor", up(gradient)), ("title picture", up(keyed(title, lambda p: p == (0, 255, 0)))),
         ("group logo", up(keyed(logo, triplet_key)))],
        [("logo over black", up(logo, 2)), ("title over black", up(keyed_on_black(title), 2))],
    ]

    slot = lambda label, pic: max(pic.width, 24 * len(label))  # noqa: E731
    width = max(sum(slot(l, p) for l, p in row) + GAP * (len(row) + 1) for row in rows)
    height = sum(max(p.height for _, p in row) + 13 * 2 + GAP for row in rows) + GAP
    sheet = Image.new("RGB", (width, height), BACKDROP)
    y = GAP
    for row in rows:
        x = GAP
        for label, pic in row:
            sheet.paste(up(render_text(strip, label, BACKDROP), 2), (x, y))
            sheet.paste(pic, (x, y + 13 * 2 + 4))
            x += slot(label, pic) + GAP
        y += max(p.height for _, p in row) + 13 * 2 + GAP
    sheet.save(out_path)


def keyed_on_black(img):
    out = img.copy()
    px = out.load()
    for y in range(out.height):
        for x in range(out.width):
            if px[x, y] == (0, 255, 0):
                px[x, y] = (0, 0, 0)
    return out


if __name__ == "__main__":
    main()
