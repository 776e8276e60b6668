#!/usr/bin/python3
"""Draws every built-in picture, the font, the disc mask and the texts into assets/.

Run by hand with Debian's python3 (it needs python3-pil):
    /usr/bin/python3 tools/art/draw_assets.py [ASSETS_DIR]
The output is committed; the build packs it with tools/pack.
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import canvas  # noqa: E402
import font  # noqa: E402
import texts  # noqa: E402

DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
DEJAVU_BOLD_OBLIQUE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"
CHANCERY = "/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf"

TITLE_KEY = (0, 255, 0)


def visible(colour):
    """Clamp a colour so the sprite/logo key still shows it: red and green at least 1."""
    r, g, b = canvas.to_bytes(colour)
    return (max(r, 1), max(g, 1), b)


def rgb_image(w, h, pixels):
    img = Image.new("RGB", (w, h))
    img.putdata([pixels[y][x] for y in range(h) for x in range(w)])
    return img


# ---- sprites -------------------------------------------------------------

# Widths of the 19 rows of the sprite disc: 295 pixels, one row wider below the
# middle than above it, rows 0 and 18 the 7 middle pixels.
DISC_ROW_WIDTHS = [7, 11, 13, 15, 17, 17, 19, 19, 19, 19, 19, 19, 19, 19, 17, 15, 13, 11, 7]


def disc_mask():
    m = []
    for w in DISC_ROW_WIDTHS:
        left = (19 - w) // 2
        m.append([left <= x < left + w for x in range(19)])
    assert sum(map(sum, m)) == 295
    return m


def sphere_sprite(dark, mid, light, highlight):
    m = disc_mask()
    lx, ly, lz = -0.55, -0.6, 0.58
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / n, ly / n, lz / n
    rows = []
    for y in range(19):
        row = []
        for x in range(19):
            if not m[y][x]:
                row.append((0, 0, 0))
                continue
            nx = (x - 9.0) / 9.6
            ny = (y - 9.0) / 9.6
            nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
            diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
            # Reflect the light about the normal for a small hot spot.
            dot = nx * lx + ny * ly + nz * lz
            rz = 2 * dot * nz - lz
            spec = max(0.0, rz) ** 18
            c = canvas.ramp([(0.0, dark), (0.55, mid), (1.0, light)], diffuse)
            c = canvas.mix(c, highlight, spec)
            row.append(visible(c))
        rows.append(row)
    return rows


def ball_sprite():
    return sphere_sprite((6, 52, 30), (46, 139, 87), (130, 215, 160), (240, 255, 245))


def reflection_sprite():
    return sphere_sprite((10, 30, 62), (70, 110, 170), (150, 185, 225), (240, 245, 255))


def floor_gradient():
    top, bottom = (27, 21, 66), (245, 229, 210)
    rows = []
    for y in range(200):
        if y <= 160:
            rows.append([top])
            continue
        t = (y - 160) / 39.0
        t = t * t * (3 - 2 * t) * 0.35 + t * 0.65
        rows.append([canvas.to_bytes(canvas.mix(top, bottom, t))])
    assert rows[199][0] == bottom
    return rows


# ---- dot mask ------------------------------------------------------------

DOT_MASK_INSIDE = [
    (6, 13), (4, 14), (3, 16), (2, 17), (1, 17), (1, 18), (0, 18),
    (0, 19), (0, 19), (0, 19), (0, 19), (0, 19), (0, 19),
    (0, 18), (1, 18), (2, 17), (2, 17), (3, 16), (5, 15), (7, 12),
]


def dot_mask():
    return [[0 if lo <= x <= hi else 1 for x in range(20)] for lo, hi in DOT_MASK_INSIDE]


# ---- lettering helpers ---------------------------------------------------

def text_mask(w, h, text, font_path, size, origin, stretch=(1.0, 1.0), angle=0.0):
    """Mask of text drawn with a font, scaled by `stretch`, placed with its top-left at origin."""
    f = ImageFont.truetype(font_path, size)
    left, top, right, bottom = f.getbbox(text)
    tw, th = right - left, bottom - top
    layer = Image.new("L", (tw + 8, th + 8), 0)
    ImageDraw.Draw(layer).text((4 - left, 4 - top), text, fill=255, font=f)
    layer = layer.resize((max(1, int((tw + 8) * stretch[0])), max(1, int((th + 8) * stretch[1]))),
                         Image.LANCZOS)
    if angle:
        layer = layer.rotate(angle, resample=Image.BICUBIC, expand=True)
    full = Image.new("L", (w, h), 0)
    full.paste(layer, origin)
    return full


def bevel_shade(mask, depth):
    """Light from the upper left on a bevel `depth` pixels wide: 1 flat, above 1 lit, below 1 in shade."""
    d = canvas.distance_inside(mask, depth + 1)
    h, w = len(mask), len(mask[0])
    height = [[min(d[y][x], depth) / depth for x in range(w)] for y in range(h)]
    out = canvas.field(w, h, 1.0)
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            def hv(xx, yy):
                if 0 <= xx < w and 0 <= yy < h:
                    return height[yy][xx]
                return 0.0
            ddx = (hv(x + 1, y) - hv(x - 1, y)) * 0.5
            ddy = (hv(x, y + 1) - hv(x, y - 1)) * 0.5
            out[y][x] = 1.0 + 1.6 * (ddx + ddy)
    return out


# Tiny 3x5 pixel letters for the logo's small words.
TINY = {
    "a": [".#.", "#.#", "###", "#.#", "#.#"],
    "d": ["##.", "#.#", "#.#", "#.#", "##."],
    "e": ["###", "#..", "##.", "#..", "###"],
    "i": ["#", "#", "#", "#", "#"],
    "n": ["#.#", "###", "###", "#.#", "#.#"],
    "o": [".#.", "#.#", "#.#", "#.#", ".#."],
    "p": ["##.", "#.#", "##.", "#..", "#.."],
    "r": ["##.", "#.#", "##.", "#.#", "#.#"],
    "s": [".##", "#..", ".#.", "..#", "##."],
    "t": ["###", ".#.", ".#.", ".#.", ".#."],
}


def tiny_width(text, scale):
    return sum((len(TINY[c][0]) + 1) * scale for c in text) - scale


def draw_tiny(pixels, text, x0, y0, scale, top, bottom):
    x = x0
    for c in text:
        glyph = TINY[c]
        for gy, row in enumerate(glyph):
            for gx, v in enumerate(row):
                if v != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        py = y0 + gy * scale + sy
                        t = (gy * scale + sy) / (5 * scale - 1)
                        pixels[py][x + gx * scale + sx] = visible(canvas.mix(top, bottom, t))
        x += (len(glyph[0]) + 1) * scale


# ---- group logo ----------------------------------------------------------

def group_logo():
    w, h = 193, 49
    pixels = [[(0, 0, 0)] * w for _ in range(h)]

    big = text_mask(w, h, "QUORLEN", DEJAVU_BOLD, 30, (2, 9), stretch=(1.0, 1.0))
    big_mask = canvas.mask_from_image(big)
    ys = [y for y in range(h) if any(big_mask[y])]
    top_y, bottom_y = ys[0], ys[-1]
    shade = bevel_shade(big_mask, 3)
    outline = canvas.dilate(big_mask, 1)
    chrome = [(0.0, (238, 238, 242)), (0.38, (196, 194, 198)), (0.5, (118, 98, 84)),
              (0.62, (150, 134, 120)), (1.0, (210, 206, 204))]
    for y in range(h):
        for x in range(w):
            if big_mask[y][x]:
                t = (y - top_y) / max(1, bottom_y - top_y)
                c = canvas.ramp(chrome, t)
                s = shade[y][x]
                if s >= 1.0:
                    c = canvas.mix(c, (255, 255, 255), (s - 1.0) * 0.8)
                else:
                    c = canvas.mix(c, (30, 26, 24), (1.0 - s) * 0.8)
                pixels[y][x] = visible(c)
            elif outline[y][x]:
                pixels[y][x] = (44, 40, 46)

    xs = [x for x in range(w) if any(big_mask[y][x] for y in range(h))]
    left_x, right_x = xs[0], xs[-1]
    centre = (left_x + right_x) // 2
    draw_tiny(pixels, "a", centre - tiny_width("a", 2) // 2, 0, 2, (255, 255, 255), (255, 255, 255))
    draw_tiny(pixels, "presentation", left_x + 1, bottom_y + 3, 1, (235, 235, 235), (170, 170, 175))
    draw_tiny(pixels, "and", right_x + 3, bottom_y - 4, 1, (235, 235, 235), (170, 170, 175))

    tag = text_mask(w, h, "friends", CHANCERY, 20, (112, 28), angle=8)
    tag_mask = canvas.mask_from_image(tag, 110)
    tag_outline = canvas.dilate(tag_mask, 1)
    for y in range(h):
        for x in range(w):
            if tag_mask[y][x]:
                pixels[y][x] = (255, 255, 255)
            elif tag_outline[y][x]:
                pixels[y][x] = (40, 40, 44)
    return pixels


# ---- title picture -------------------------------------------------------

def title_picture():
    w, h = 249, 160
    big = text_mask(w, h, "TAVIR", DEJAVU_BOLD_OBLIQUE, 78, (6, 26), stretch=(1.0, 1.35))
    # Let the letters flow: a slow wave bends the baseline.
    src = big.load()
    warped = Image.new("L", (w, h), 0)
    dst = warped.load()
    for y in range(h):
        for x in range(w):
            sx = x + 3.0 * math.sin(y / 11.0)
            sy = y - 9.0 * math.sin(x / 40.0 + 0.6)
            ix, iy = int(sx), int(sy)
            if 0 <= ix < w and 0 <= iy < h:
                dst[x, y] = src[ix, iy]
    letters = canvas.mask_from_image(warped)
    outline = canvas.dilate(letters, 2)

    noise = [canvas.TileNoise(4 << i, 31 + i) for i in range(3)]
    shadow_base = canvas.dilate(canvas.shift(letters, 5, 6), 6)
    shadow = [[shadow_base[y][x] or outline[y][x] for x in range(w)] for y in range(h)]
    # Ragged shadow edge: grow where the noise is high.
    grown = canvas.dilate(shadow, 4)
    for y in range(h):
        for x in range(w):
            if grown[y][x] and not shadow[y][x]:
                if canvas.fractal(noise, x / 24.0, y / 24.0) > 0.5:
                    shadow[y][x] = True

    shade = bevel_shade(letters, 3)
    ys = [y for y in range(h) if any(letters[y])]
    top_y, bottom_y = ys[0], ys[-1]
    lilac = [(0.0, (236, 230, 246)), (0.45, (186, 172, 214)), (0.7, (150, 132, 186)), (1.0, (196, 184, 224))]
    pixels = [[TITLE_KEY] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if letters[y][x]:
                t = (y - top_y) / max(1, bottom_y - top_y)
                c = canvas.ramp(lilac, t)
                s = shade[y][x]
                if s >= 1.0:
                    c = canvas.mix(c, (255, 244, 206), (s - 1.0) * 1.2)
                else:
                    c = canvas.mix(c, (70, 52, 96), (1.0 - s) * 0.9)
                pixels[y][x] = canvas.to_bytes(c)
            elif outline[y][x]:
                pixels[y][x] = (34, 22, 48)
            elif shadow[y][x]:
                pixels[y][x] = (0, 0, 0)

    tag = text_mask(w, h, "mirt", CHANCERY, 16, (206, 128), angle=12)
    tag_mask = canvas.mask_from_image(tag, 110)
    tag_outline = canvas.dilate(tag_mask, 1)
    for y in range(h):
        for x in range(w):
            if tag_mask[y][x]:
                pixels[y][x] = (250, 240, 214)
            elif tag_outline[y][x]:
                pixels[y][x] = (0, 0, 0)
    return pixels


# ---- textures ------------------------------------------------------------

def texture_a():
    field_colour = (79, 65, 101)
    img = Image.new("RGB", (64, 64), field_colour)
    d = ImageDraw.Draw(img)
    cx, cy, r = 30, 29, 25
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(0, 0, 0))
    ri = r - 5
    d.ellipse((cx - ri, cy - ri, cx + ri, cy + ri), fill=(255, 255, 255))
    inner = Image.new("L", (64, 64), 0)
    di = ImageDraw.Draw(inner)
    # Three figures, heads and shoulders, the middle one a little taller.
    for fx, fy, s in ((20, 31, 0.85), (40, 31, 0.85), (30, 27, 1.0)):
        hr = 4.2 * s
        di.ellipse((fx - hr, fy - hr - 4 * s, fx + hr, fy + hr - 4 * s), fill=255)
        di.ellipse((fx - 9 * s, fy + 3 * s, fx + 9 * s, fy + 20 * s), fill=255)
    disc_inside = Image.new("L", (64, 64), 0)
    ImageDraw.Draw(disc_inside).ellipse((cx - ri, cy - ri, cx + ri, cy + ri), fill=255)
    px, ip, dp = img.load(), inner.load(), disc_inside.load()
    for y in range(64):
        for x in range(64):
            if ip[x, y] and dp[x, y]:
                px[x, y] = (0, 0, 0)
    for x, y, s in ((55, 50, 2), (58, 55, 1), (52, 57, 1), (60, 51, 1), (56, 59, 1)):
        d.rectangle((x, y, x + s - 1, y + s - 1), fill=(0, 0, 0))
    for i in range(64):
        for edge in ((i, 0), (i, 63), (0, i), (63, i)):
            assert px[edge] == field_colour
    return img


def marble_ground():
    noise = [canvas.TileNoise(4 << i, 71 + i) for i in range(4)]
    stops = [(0.0, (8, 5, 2)), (0.3, (52, 30, 8)), (0.55, (176, 118, 34)), (0.8, (222, 170, 70)),
             (1.0, (240, 200, 112))]
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            turb = canvas.fractal(noise, x / 16.0, y / 16.0)
            v = 0.5 + 0.5 * math.sin(2 * math.pi * (x + 2 * y) / 64.0 + 7.0 * turb)
            row.append(canvas.to_bytes(canvas.ramp(stops, v ** 1.3)))
        rows.append(row)
    return rows


def texture_b():
    ground = marble_ground()
    body = Image.new("L", (64, 64), 0)
    parts = ImageDraw.Draw(body)
    purple, purple_dark, pink, pale = 1, 2, 3, 4
    spikes = [(12, 22), (18, 16), (25, 12), (32, 10)]
    for sx, sy in spikes:
        parts.polygon([(sx - 4, sy + 7), (sx, sy - 5), (sx + 4, sy + 7)], fill=pink)
    parts.polygon([(4, 44), (10, 36), (14, 46)], fill=purple)          # tail
    parts.ellipse((7, 17, 48, 56), fill=purple)                        # body
    parts.ellipse((30, 6, 60, 38), fill=purple)                        # head
    parts.ellipse((14, 50, 26, 60), fill=purple_dark)                  # feet
    parts.ellipse((32, 50, 44, 60), fill=purple_dark)
    parts.ellipse((18, 32, 42, 55), fill=pale)                         # belly
    parts.ellipse((44, 34, 54, 42), fill=purple_dark)                  # arm
    m = body.load()
    inked = [[m[x, y] != 0 for x in range(64)] for y in range(64)]
    outline = canvas.dilate(inked, 1)
    colours = {
        purple: [(0.0, (186, 110, 214)), (0.5, (134, 62, 170)), (1.0, (76, 28, 104))],
        purple_dark: [(0.0, (130, 58, 160)), (1.0, (70, 24, 96))],
        pink: [(0.0, (255, 170, 210)), (1.0, (222, 78, 150))],
        pale: [(0.0, (255, 236, 240)), (1.0, (236, 196, 214))],
    }
    img = Image.new("RGB", (64, 64))
    px = img.load()
    for y in range(64):
        for x in range(64):
            part = m[x, y]
            if part:
                t = ((y - 6) / 54.0) * 0.8 + ((x - 4) / 56.0) * 0.2
                px[x, y] = canvas.to_bytes(canvas.ramp(colours[part], t))
            elif outline[y][x]:
                px[x, y] = (36, 10, 46)
            else:
                px[x, y] = ground[y][x]
    d = ImageDraw.Draw(img)
    d.ellipse((39, 11, 55, 27), fill=(36, 10, 46))                     # eye rim
    d.ellipse((40, 12, 54, 26), fill=(255, 255, 255))
    d.ellipse((46, 15, 52, 22), fill=(20, 8, 30))                      # pupil
    d.point((47, 16), fill=(255, 255, 255))
    d.line((40, 33, 58, 31), fill=(36, 10, 46))                        # mouth
    for tx in (44, 49, 54):
        d.polygon([(tx, 33), (tx + 2, 33), (tx + 1, 35)], fill=(255, 255, 255))
    return img


# ---- writing ---------------------------------------------------------------

def write_text(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    out = os.path.normpath(out)
    rgb_image(19, 19, ball_sprite()).save(os.path.join(out, "ball_sprite.png"))
    rgb_image(19, 19, reflection_sprite()).save(os.path.join(out, "reflection_sprite.png"))
    rgb_image(1, 200, floor_gradient()).save(os.path.join(out, "floor_gradient.png"))
    rgb_image(193, 49, group_logo()).save(os.path.join(out, "group_logo.png"))
    rgb_image(249, 160, title_picture()).save(os.path.join(out, "title_picture.png"))
    texture_a().save(os.path.join(out, "texture_a.png"))
    texture_b().save(os.path.join(out, "texture_b.png"))

    strip = font.font_strip()
    img = Image.new("L", (font.STRIP_WIDTH, font.CELL_HEIGHT))
    img.putdata([v for row in strip for v in row])
    img.save(os.path.join(out, "font_strip.png"))
    mask = dot_mask()
    img = Image.new("L", (20, 20))
    img.putdata([v for row in mask for v in row])
    img.save(os.path.join(out, "dot_mask.png"))

    write_text(os.path.join(out, "greetings_text.txt"), texts.greetings_bytes())
    write_text(os.path.join(out, "credits_text.txt"), texts.credits_bytes())


if __name__ == "__main__":
    main()
