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

TITLE_KEY = (0, 255, 0)
# Background pixels the title picture keeps round its lettering.
TITLE_KEY_PIXELS = 17878


def visible(colour):
    """Clamp a colour so the sprite/logo key still shows it: red and green at least 1."""
    r, g, b = canvas.to_bytes(colour)
    return (max(r, 1), max(g, 1), b)


def rgb_image(w, h, pixels):
    img = Image.new("RGB", (w, h))
    img.putdata([pixels[y][x] for y in range(h) for x in range(w)])
    return img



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
            specular = max(0.0, rz) ** 18
            c = canvas.ramp([(0.0, dark), (0.55, mid), (1.0, light)], diffuse)
            c = canvas.mix(c, highlight, specular)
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
        rows.append([canvas.to_bytes(canvas.mix_oklch(top, bottom, t))])
    assert rows[199][0] == bottom
    return rows



DOT_MASK_INSIDE = [
    (6, 13), (4, 14), (3, 16), (2, 17), (1, 17), (1, 18), (0, 18),
    (0, 19), (0, 19), (0, 19), (0, 19), (0, 19), (0, 19),
    (0, 18), (1, 18), (2, 17), (2, 17), (3, 16), (5, 15), (7, 12),
]


def dot_mask():
    return [[0 if lo <= x <= hi else 1 for x in range(20)] for lo, hi in DOT_MASK_INSIDE]



def text_mask(w, h, text, font_path, size, origin, stretch=(1.0, 1.0)):
    """Mask of text drawn with a font, scaled by `stretch`, placed with its top-left at origin."""
    f = ImageFont.truetype(font_path, size)
    left, top, right, bottom = f.getbbox(text)
    tw, th = right - left, bottom - top
    layer = Image.new("L", (tw + 8, th + 8), 0)
    ImageDraw.Draw(layer).text((4 - left, 4 - top), text, fill=255, font=f)
    layer = layer.resize((max(1, int((tw + 8) * stretch[0])), max(1, int((th + 8) * stretch[1]))),
                         Image.LANCZOS)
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


def bevel_lit(colour, s, light, dark):
    """A colour under a bevel_shade value s: mixed towards light (colour, gain) where
    s is above 1, towards dark where it is below."""
    if s >= 1.0:
        return canvas.mix(colour, light[0], (s - 1.0) * light[1])
    return canvas.mix(colour, dark[0], (1.0 - s) * dark[1])


# Tiny 3x5 pixel letters for the logo's small words.
TINY = {
    "a": [".#.", "#.#", "###", "#.#", "#.#"],
    "d": ["##.", "#.#", "#.#", "#.#", "##."],
    "e": ["###", "#..", "##.", "#..", "###"],
    "i": ["#", "#", "#", "#", "#"],
    "n": ["#..#", "##.#", "#.##", "#..#", "#..#"],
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



# "friends" as a marker tag, designed upright on a pixel grid (x-height in
# rows 5 to 11) and leaned forward when drawn.
TAG_LETTERS = {
    "f": ["..###", ".##..", ".##..", ".##..", ".##..", "#####", ".##..", ".##..", ".##..", ".##..",
          ".##..", ".##..", ".##..", "##...", "#...."],
    "r": ["##.##", "####.", "##...", "##...", "##...", "##...", "##..."],
    "i": ["##", "..", "##", "##", "##", "##", "##", "##", "##"],
    "e": [".####.", "##..##", "##..##", "#####.", "##....", "##...#", ".####."],
    "n": ["##.##.", "###.##", "##..##", "##..##", "##..##", "##..##", "##..##"],
    "d": ["....##", "....##", "....##", "....##", "....##", ".#####", "##..##", "##..##", "##..##",
          "##..##", "##..##", ".#####"],
    "s": [".####.", "##...#", "##....", ".####.", "....##", "#...##", ".####."],
}
# First row of each letter on the tag's grid.
TAG_TOPS = {"f": 0, "r": 5, "i": 3, "e": 5, "n": 5, "d": 0, "s": 5}


# The artist's signature on the title: "mirt" in one-pixel pen strokes.
SIGNATURE_LETTERS = {
    "m": ["###.##.", "#..#..#", "#..#..#", "#..#..#", "#..#..#"],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "r": ["#.##", "##..", "#...", "#...", "#..."],
    "t": [".#..", ".#..", "####", ".#..", ".#..", ".#..", "..##"],
}
SIGNATURE_TOPS = {"m": 2, "i": 0, "r": 2, "t": 0}


def tag_bitmap(word, letters, tops, baseline, thick):
    """The word on a grid, with an underline swoosh below `baseline` that flicks up past the end."""
    rows = baseline + 6
    grid = [[False] * 64 for _ in range(rows)]
    x = 0
    for ch in word:
        glyph = letters[ch]
        for gy, line in enumerate(glyph):
            for gx, v in enumerate(line):
                if v == "#":
                    grid[tops[ch] + gy][x + gx] = True
        x += len(glyph[0]) + 1
    for ux in range(2, x + 3):
        grid[baseline + 3 if ux < x - 4 else baseline + 2][ux] = True
        if thick and 8 <= ux < x - 6:
            grid[baseline + 4][ux] = True
    grid[baseline + 1][x + 3] = grid[baseline][x + 4] = True
    return grid, x + 5


def draw_marker_tag(pixels, grid, width, x0, y0, colour, edge, lean_every=3):
    """The tag in `colour` with a one-pixel `edge` round it, leaning one pixel right
    every `lean_every` rows upwards (0: upright)."""
    h, w = len(pixels), len(pixels[0])
    mask = [[False] * w for _ in range(h)]
    for gy, row in enumerate(grid):
        lean = (len(grid) - 1 - gy) // lean_every if lean_every else 0
        for gx in range(width):
            x, y = x0 + gx + lean, y0 + gy
            if row[gx] and 0 <= x < w and 0 <= y < h:
                mask[y][x] = True
    ring = canvas.dilate(mask, 1)
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                pixels[y][x] = colour
            elif ring[y][x]:
                pixels[y][x] = edge


def group_logo():
    w, h = 193, 49
    pixels = [[(0, 0, 0)] * w for _ in range(h)]

    big = text_mask(w, h, "QUORLEN", DEJAVU_BOLD, 29, (1, 8), stretch=(0.88, 1.0))
    big_mask = canvas.mask_from_image(big)
    ys = [y for y in range(h) if any(big_mask[y])]
    top_y, bottom_y = ys[0], ys[-1]
    shade = bevel_shade(big_mask, 3)
    outline = canvas.dilate(big_mask, 1)
    chrome = [(0.0, (240, 240, 244)), (0.36, (198, 196, 200)), (0.48, (124, 104, 90)),
              (0.56, (104, 88, 78)), (0.66, (152, 136, 122)), (1.0, (214, 210, 206))]
    for y in range(h):
        for x in range(w):
            if big_mask[y][x]:
                t = (y - top_y) / max(1, bottom_y - top_y)
                c = bevel_lit(canvas.ramp(chrome, t), shade[y][x], ((255, 255, 255), 0.8), ((30, 26, 24), 0.8))
                pixels[y][x] = visible(c)
            elif outline[y][x]:
                pixels[y][x] = (58, 54, 60)

    xs = [x for x in range(w) if any(big_mask[y][x] for y in range(h))]
    left_x, right_x = xs[0], xs[-1]
    centre = (left_x + right_x) // 2
    draw_tiny(pixels, "a", centre - tiny_width("a", 1), 0, 2, (255, 255, 255), (255, 255, 255))
    grey_top, grey_bottom = (240, 240, 240), (176, 176, 182)
    draw_tiny(pixels, "presentation", left_x + 1, bottom_y + 4, 1, grey_top, grey_bottom)
    draw_tiny(pixels, "and", right_x + 4, bottom_y - 12, 1, grey_top, grey_bottom)
    grid, width = tag_bitmap("friends", TAG_LETTERS, TAG_TOPS, 11, True)
    draw_marker_tag(pixels, grid, width, 138, 32, (255, 255, 255), (40, 40, 44))
    return pixels



# Per letter of the title: x, y of its top-left, width and height scale,
# turn in degrees and slant. The letters bounce and lean into each other.
TITLE_LETTERS = [
    ("T", -12, 22, 0.74, 1.22, 6, 0.22),
    ("A", 32, 34, 0.68, 1.14, -4, 0.22),
    ("V", 80, 24, 0.68, 1.2, 3, 0.22),
    ("I", 133, 34, 0.72, 1.12, -5, 0.22),
    ("R", 160, 20, 0.7, 1.24, 4, 0.22),
]


def letter_layer(ch, font_path, size, sx, sy, angle, slant):
    f = ImageFont.truetype(font_path, size)
    left, top, right, bottom = f.getbbox(ch)
    layer = Image.new("L", (right - left + 16, bottom - top + 16), 0)
    ImageDraw.Draw(layer).text((8 - left, 8 - top), ch, fill=255, font=f)
    w, h = layer.size
    layer = layer.resize((int(w * sx), int(h * sy)), Image.LANCZOS)
    w, h = layer.size
    shear = int(h * slant)
    # Lean the top to the right: output x + slant * (h - y) maps to input x.
    layer = layer.transform((w + shear, h), Image.AFFINE, (1, slant, -shear, 0, 1, 0), resample=Image.BICUBIC)
    return layer.rotate(angle, resample=Image.BICUBIC, expand=True)


def stroke(draw, points, width, fill=255):
    """A tapered brush stroke through points (list of (x, y, radius))."""
    for (x0, y0, r0), (x1, y1, r1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        for i in range(n + 1):
            t = i / n
            x, y, r = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, (r0 + (r1 - r0) * t) * width
            draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)


def bezier(p0, p1, p2, p3, n):
    out = []
    for i in range(n + 1):
        t = i / n
        a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        out.append(tuple(a * p0[k] + b * p1[k] + c * p2[k] + d * p3[k] for k in range(3)))
    return out


# Graffiti pieces join their letters: each flare leaves one letter and runs
# over the next (x, y, radius along the stroke), so that letter is drawn in
# front of its right-hand neighbour. Keyed by the letter's index in TITLE_LETTERS.
TITLE_FLARES = {
    0: [[(58, 36, 3.0), (72, 39, 3.0), (88, 44, 0.8)],          # the T's bar cuts into the A's top
        [(60, 50, 3.0), (70, 50, 1.5), (78, 54, 0.6)]],
    1: [[(70, 104, 3.5), (96, 106, 3.5), (116, 104, 0.8)]],     # the A's bar runs on over the V
    2: [[(152, 37, 3.0), (166, 39, 2.6), (184, 46, 0.8)]],      # the V's arm flicks into the I
    3: [[(152, 122, 3.5), (172, 121, 3.0), (192, 116, 0.8)]],   # the I's foot kicks into the R
}
# Paint running down from the T's bar and from under the swash: x, the row it
# leaves from, its length.
TITLE_DRIPS = [(19, 52, 13), (72, 140, 10), (133, 136, 12)]
# The swash that leaves the foot of the A, runs under the word and ends in an
# arrow pointing up past the R.
TITLE_SWASH = ((28, 122, 2.0), (80, 150, 5.0), (168, 142, 5.0), (234, 96, 1.2))
TITLE_ARROW_LENGTH = 10
TITLE_ARROW_HALF_WIDTH = 6
# The dark shadow round the whole piece reaches TITLE_SHADOW_LEAST to
# TITLE_SHADOW_MOST pixels from the letters, deepest towards the lower right;
# its outermost pixel is a light keyline, so that the piece reads on the ball
# scene's dark blue and on the credits' black alike.
TITLE_SHADOW_LEAST = 5
TITLE_SHADOW_MOST = 9
TITLE_OUTLINE = 2
# Gaps the shadow closes round wholly and fills: specks of green between the
# letters would only flicker when the picture zooms.
TITLE_HOLE_LARGEST = 400
# The letters' strokes are thinned by this much on every side to make room
# for the shadow: the piece keeps its outline and its count of key pixels.
TITLE_THINNING = 1
TITLE_COLOURS = {"outline": (22, 12, 30), "shadow": (58, 30, 74), "keyline": (176, 160, 214)}


def title_letter_masks(w, h):
    """One mask per letter with its flares, then the swash with its drips and arrow, front to back."""
    masks = []
    for index, (ch, x, y, sx, sy, angle, slant) in enumerate(TITLE_LETTERS):
        img = Image.new("L", (w, h), 0)
        img.paste(255, (x, y), letter_layer(ch, DEJAVU_BOLD, 100, sx, sy, angle, slant))
        thinned = canvas.erode(canvas.mask_from_image(img), TITLE_THINNING)
        img = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(img)
        for flare in TITLE_FLARES.get(index, []):
            stroke(d, flare, 1.0)
        masks.append(canvas.union(thinned, canvas.mask_from_image(img)))
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    stroke(d, bezier(*TITLE_SWASH, 48), 1.0)
    (x0, y0, _), (x1, y1, _) = TITLE_SWASH[2], TITLE_SWASH[3]
    n = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / n, (y1 - y0) / n
    d.polygon([(x1 + TITLE_ARROW_LENGTH * ux, y1 + TITLE_ARROW_LENGTH * uy),
               (x1 - TITLE_ARROW_HALF_WIDTH * uy, y1 + TITLE_ARROW_HALF_WIDTH * ux),
               (x1 + TITLE_ARROW_HALF_WIDTH * uy, y1 - TITLE_ARROW_HALF_WIDTH * ux)], fill=255)
    for x, top, length in TITLE_DRIPS:
        stroke(d, [(x, top, 1.6), (x, top + length, 1.4)], 1.0)
        d.ellipse((x - 2.4, top + length - 1.6, x + 2.4, top + length + 3.2), fill=255)
    masks.append(canvas.mask_from_image(img))
    # Letters to the left overlap those to their right; the swash lies over all.
    return [masks[-1]] + masks[:-1]


def title_letters_mask(w, h):
    return canvas.union(*title_letter_masks(w, h))


def title_picture():
    w, h = 249, 160
    front_to_back = title_letter_masks(w, h)
    letters = canvas.union(*front_to_back)

    signature = [[None] * w for _ in range(h)]
    grid, width = tag_bitmap("mirt", SIGNATURE_LETTERS, SIGNATURE_TOPS, 6, False)
    draw_marker_tag(signature, grid, width, 212, 140, (252, 244, 220), (0, 0, 0), lean_every=6)
    inked = [[p is not None for p in row] for row in signature]
    piece = title_footprint(letters, inked)
    keyline = [[piece[y][x] and not all(0 <= x + dx < w and 0 <= y + dy < h and piece[y + dy][x + dx]
                                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                for x in range(w)] for y in range(h)]

    ys = [y for y in range(h) if any(letters[y])]
    top_y, bottom_y = ys[0], ys[-1]
    lilac = [(0.0, (240, 234, 250)), (0.35, (200, 188, 226)), (0.5, (158, 138, 198)),
             (0.62, (182, 166, 216)), (1.0, (120, 100, 168))]
    pixels = [[TITLE_KEY] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if keyline[y][x]:
                pixels[y][x] = TITLE_COLOURS["keyline"]
            elif piece[y][x]:
                pixels[y][x] = TITLE_COLOURS["shadow"]
    # Back to front, each letter's outline and fill over whatever lies behind it.
    for mask in reversed(front_to_back):
        outline = canvas.dilate(mask, TITLE_OUTLINE)
        shade = bevel_shade(mask, 3)
        for y in range(h):
            for x in range(w):
                if mask[y][x]:
                    t = (y - top_y) / max(1, bottom_y - top_y) + 0.04 * math.sin(x / 9.0)
                    c = bevel_lit(canvas.ramp(lilac, t), shade[y][x], ((255, 246, 212), 1.4), ((64, 46, 92), 0.9))
                    pixels[y][x] = canvas.to_bytes(c)
                elif outline[y][x]:
                    pixels[y][x] = TITLE_COLOURS["outline"]
    add_title_shines(pixels, letters)
    for y in range(h):
        for x in range(w):
            if signature[y][x] is not None:
                pixels[y][x] = signature[y][x]
    assert sum(row.count(TITLE_KEY) for row in pixels) == TITLE_KEY_PIXELS
    return pixels


def fill_small_holes(mask, largest):
    """The mask with every hole it encloses of up to `largest` pixels filled."""
    h, w = len(mask), len(mask[0])
    seen = [[False] * w for _ in range(h)]
    out = [row[:] for row in mask]
    for y0 in range(h):
        for x0 in range(w):
            if mask[y0][x0] or seen[y0][x0]:
                continue
            region, todo, open_edge = [], [(x0, y0)], False
            seen[y0][x0] = True
            while todo:
                x, y = todo.pop()
                region.append((x, y))
                open_edge = open_edge or x in (0, w - 1) or y in (0, h - 1)
                for xx, yy in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= xx < w and 0 <= yy < h and not mask[yy][xx] and not seen[yy][xx]:
                        seen[yy][xx] = True
                        todo.append((xx, yy))
            if not open_edge and len(region) <= largest:
                for x, y in region:
                    out[y][x] = True
    return out


def title_footprint(letters, inked):
    """Everything of the picture that is not key green: the letters and a shadow
    that reaches TITLE_SHADOW_LEAST pixels from them everywhere and up to
    TITLE_SHADOW_MOST where noise and a pull towards the lower right take it,
    with no small hole inside, filled in that order until exactly TITLE_KEY_PIXELS
    of background are left (`inked`, the signature, is part of it anyway)."""
    h, w = len(letters), len(letters[0])
    # Beyond the picture's edge there are no letters: pad it so the edge is not one.
    pad = TITLE_SHADOW_MOST + 1
    outside = [[True] * (w + 2 * pad) for _ in range(pad)]
    outside += [[True] * pad + [not v for v in row] + [True] * pad for row in letters]
    outside += [[True] * (w + 2 * pad) for _ in range(pad)]
    distance = [row[pad:pad + w] for row in canvas.distance_inside(outside, pad)[pad:pad + h]]
    noise = [canvas.TileNoise(4 << i, 31 + i) for i in range(3)]
    fixed = fill_small_holes([[distance[y][x] <= TITLE_SHADOW_LEAST or inked[y][x] for x in range(w)] for y in range(h)],
                             TITLE_HOLE_LARGEST)
    # Towards the lower right the letters lie up and to the left of a pixel.
    pulled = canvas.union(*[canvas.shift(letters, k, k) for k in range(1, TITLE_SHADOW_MOST)])
    edge = []
    for y in range(h):
        for x in range(w):
            if not fixed[y][x] and distance[y][x] <= TITLE_SHADOW_MOST:
                score = distance[y][x] - 4.0 * canvas.fractal(noise, x / 14.0, y / 14.0) - (2.0 if pulled[y][x] else 0.0)
                edge.append((score, y, x))
    edge.sort()
    wanted = w * h - TITLE_KEY_PIXELS - sum(map(sum, fixed))
    assert 0 <= wanted <= len(edge), wanted
    piece = [row[:] for row in fixed]
    for _, y, x in edge[:wanted]:
        piece[y][x] = True
    return piece


def add_title_shines(pixels, letters):
    """Cream glints in the upper left of each letter, the spray-can shine."""
    rng = random.Random(5)
    h, w = len(letters), len(letters[0])
    for ch, x, y, sx, sy, angle, slant in TITLE_LETTERS:
        placed = 0
        tries = 0
        while placed < 2 and tries < 400:
            tries += 1
            gx, gy = x + rng.randrange(4, 30), y + rng.randrange(6, 40)
            if all(0 <= gx + dx < w and 0 <= gy + dy < h and letters[gy + dy][gx + dx]
                   for dx in range(-2, 3) for dy in range(-2, 3)):
                for dx, dy, c in ((0, 0, (255, 252, 236)), (1, 0, (250, 240, 208)), (-1, 0, (250, 240, 208)),
                                  (0, 1, (250, 240, 208)), (0, -1, (250, 240, 208))):
                    pixels[gy + dy][gx + dx] = c
                placed += 1



# The emblem's three figures: centre x, head top, head radius and shoulder
# radius, as drawn in a disc of radius TEXTURE_A_FIGURES_DRAWN_IN centred at
# (30, 29), and scaled with the disc; at TEXTURE_A_FIGURE_SCALE about a point
# low in it, so that their shoulders still run into the rim and the white
# around them outweighs the black, and they fill 57% of the disc's height.
TEXTURE_A_FIGURES = ((19, 19, 4, 8), (41, 19, 4, 8), (30, 15, 5, 9))
TEXTURE_A_FIGURES_DRAWN_IN = 25
TEXTURE_A_FIGURE_SCALE = 0.62
TEXTURE_A_RIM = 3
# The disc takes 41 of the tile's 64 texels, so that at the first rotozoomer's
# zoom of 3, in its last second, the tiles read as emblems spaced on the field
# instead of a wall of discs. The rim is a near-black purple: from the field
# to it and on to the white is the largest step the pattern repeats, and a
# darker rim would make those 13-px tiles the busiest picture of the show.
TEXTURE_A_DISC = (28, 27, 20)
TEXTURE_A_RIM_COLOUR = (40, 30, 52)


def texture_a():
    field_colour = (79, 65, 101)
    img = Image.new("RGB", (64, 64), field_colour)
    d = ImageDraw.Draw(img)
    cx, cy, r = TEXTURE_A_DISC
    ri = r - TEXTURE_A_RIM
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=TEXTURE_A_RIM_COLOUR)
    d.ellipse((cx - ri, cy - ri, cx + ri, cy + ri), fill=(255, 255, 255))

    # Three figures, heads and shoulders: the outer two behind, the middle one
    # in front and taller, each cut free of the others by a white line. They
    # are drawn four times finer and sampled back, so the small heads stay round.
    fine = 4
    figures = Image.new("L", (64 * fine, 64 * fine), 0)
    fd = ImageDraw.Draw(figures)
    k = TEXTURE_A_FIGURE_SCALE
    s = r / TEXTURE_A_FIGURES_DRAWN_IN
    ax, ay = cx, cy + 12 * s
    gap = 0.9
    for fx, top, head, shoulder in TEXTURE_A_FIGURES:
        fx, top, head, shoulder = cx + (fx - 30) * s, cy + (top - 29) * s, head * s, shoulder * s
        fx, top, head, shoulder = ax + (fx - ax) * k, ay + (top - ay) * k, head * k + 0.6, shoulder * k + 0.4
        neck_y = top + 2 * head
        def box(x0, y0, x1, y1):
            return ((x0 + 0.5) * fine, (y0 + 0.5) * fine, (x1 + 0.5) * fine, (y1 + 0.5) * fine)
        fd.ellipse(box(fx - head - gap, top - gap, fx + head + gap, top + 2 * head + gap), fill=128)
        fd.ellipse(box(fx - shoulder - gap, neck_y + 1 - gap, fx + shoulder + gap, neck_y + 1 + 4 * shoulder + gap),
                   fill=128)
        fd.ellipse(box(fx - head, top, fx + head, top + 2 * head), fill=255)
        fd.ellipse(box(fx - shoulder, neck_y + 1, fx + shoulder, neck_y + 1 + 4 * shoulder), fill=255)
        fd.rectangle(box(fx - 0.8, neck_y - 1, fx + 0.8, neck_y + 1.5), fill=255)
    ink = figures.point(lambda v: 255 if v == 255 else 0).resize((64, 64), Image.BOX)
    inside = Image.new("L", (64, 64), 0)
    ImageDraw.Draw(inside).ellipse((cx - ri, cy - ri, cx + ri, cy + ri), fill=255)
    px, fp, ip = img.load(), ink.load(), inside.load()
    for y in range(64):
        for x in range(64):
            if ip[x, y] and fp[x, y] >= 128:
                px[x, y] = (0, 0, 0)
    for x, y, size in ((52, 46, 2), (55, 50, 1), (49, 52, 2), (57, 46, 1), (53, 55, 1), (46, 55, 1)):
        d.rectangle((x, y, x + size - 1, y + size - 1), fill=(0, 0, 0))
    for i in range(64):
        for edge in ((i, 0), (i, 63), (0, i), (63, i)):
            assert px[edge] == field_colour
    colours = list(img.getdata())
    assert colours.count((255, 255, 255)) >= colours.count((0, 0, 0))
    return img


# The marble behind the monster: broad bands of ochre through brown-black in three
# flat tones. Under the tunnels' minification and the warp every edge of the
# tile turns into many, so the tile keeps few edges and moderate steps.
MARBLE_TONES = [(-1.0, (44, 28, 18)), (-0.1, (100, 68, 30)), (0.35, (146, 100, 38))]


def marble_ground():
    noise = [canvas.TileNoise(2 << i, 73 + i) for i in range(2)]
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            turb = canvas.fractal(noise, x / 32.0, y / 32.0)
            v = math.sin(2 * math.pi * (x + y) / 64.0 + 6.0 * turb)
            row.append([colour for edge, colour in MARBLE_TONES if v >= edge][-1])
        rows.append(row)
    return rows


def ellipse_point(box, degrees, out=0.0):
    x0, y0, x1, y1 = box
    cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 + out, (y1 - y0) / 2 + out
    a = math.radians(degrees)
    return cx + rx * math.cos(a), cy + ry * math.sin(a)


def part_mask(draw_part):
    """Mask of the shapes draw_part(ImageDraw) draws on the 64x64 tile."""
    layer = Image.new("L", (64, 64), 0)
    draw_part(ImageDraw.Draw(layer))
    px = layer.load()
    return [[px[x, y] != 0 for x in range(64)] for y in range(64)]


def cel_shade(mask, tones, lit=2, shaded=4):
    """Three flat tones (light, base, shadow) lit from the upper left: the light along the
    upper-left edge `lit` pixels deep, the shadow along the lower right `shaded` deep."""
    light, base, shadow = tones
    def inside(x, y):
        return 0 <= x < 64 and 0 <= y < 64 and mask[y][x]
    out = {}
    for y in range(64):
        for x in range(64):
            if not mask[y][x]:
                continue
            if not inside(x + shaded, y + shaded):
                out[(x, y)] = shadow
            elif not inside(x - lit, y - lit):
                out[(x, y)] = light
            else:
                out[(x, y)] = base
    return out


# Near the tunnel's vanishing point every texel row falls within a pixel or
# two, so the tile's luminance steps there turn into rings of noise: the tones
# keep the monster's hues apart while their lightness stays within 40..200,
# with no near-white, so the centre stays dim instead of a bright spiral.
TEXTURE_B = {
    "line": (72, 34, 92),
    # light, base, shadow
    "spikes": ((214, 120, 176), (198, 94, 152), (168, 70, 128)),
    "body": ((158, 84, 192), (144, 72, 180), (110, 50, 146)),
    "limbs": ((132, 64, 168), (110, 50, 146), (86, 36, 118)),
    "belly": ((192, 146, 196), (180, 134, 186), (160, 114, 168)),
    "eye": (196, 188, 220),
    "pupil": (56, 24, 70),
}


def texture_b():
    ground = marble_ground()
    body_box, head_box = (8, 20, 46, 55), (28, 9, 60, 39)
    tone = TEXTURE_B

    def spikes(d):
        # Each spike stands on the outline at an angle of its ellipse: half its base
        # along the outline, its height outwards, the tip leaning back towards the tail.
        for box, a, half, height in ((body_box, 198, 4.5, 7), (body_box, 222, 4.5, 8), (body_box, 246, 4.5, 8),
                                     (head_box, 226, 4, 7), (head_box, 252, 4, 6)):
            (x, y), (ox, oy) = ellipse_point(box, a), ellipse_point(box, a, 1)
            nx, ny = ox - x, oy - y
            n = math.hypot(nx, ny)
            nx, ny = nx / n, ny / n
            tx, ty = ny, -nx                                            # along the outline, towards the tail
            d.polygon([(x - 2 * nx - half * tx, y - 2 * ny - half * ty),
                       (x + height * nx + 2 * tx, y + height * ny + 2 * ty),
                       (x - 2 * nx + half * tx, y - 2 * ny + half * ty)], fill=255)

    def body(d):
        d.ellipse(body_box, fill=255)
        d.ellipse(head_box, fill=255)
        d.polygon([(3, 47), (11, 36), (16, 48)], fill=255)               # tail

    def limbs(d):
        d.ellipse((12, 49, 26, 60), fill=255)                           # feet
        d.ellipse((30, 49, 44, 60), fill=255)
        d.ellipse((40, 40, 51, 49), fill=255)                           # arm

    def belly(d):
        d.ellipse((17, 31, 41, 55), fill=255)

    colours = {}
    for part, shapes, lit, shaded in (("spikes", spikes, 1, 2), ("body", body, 2, 4), ("limbs", limbs, 2, 3),
                                      ("belly", belly, 2, 4)):
        colours.update(cel_shade(part_mask(shapes), tone[part], lit, shaded))
    inked = [[(x, y) in colours for x in range(64)] for y in range(64)]
    outline = canvas.dilate(inked, 1)
    img = Image.new("RGB", (64, 64))
    px = img.load()
    for y in range(64):
        for x in range(64):
            if (x, y) in colours:
                px[x, y] = colours[(x, y)]
            elif outline[y][x]:
                px[x, y] = tone["line"]
            else:
                px[x, y] = ground[y][x]
    d = ImageDraw.Draw(img)
    d.ellipse((37, 13, 55, 31), fill=tone["body"][2])                   # the big eye
    d.ellipse((38, 14, 54, 30), fill=tone["eye"])
    d.ellipse((45, 18, 52, 25), fill=tone["pupil"])
    d.rectangle((46, 19, 47, 20), fill=tone["eye"])
    d.line((41, 35, 58, 32), fill=tone["line"], width=2)                # grin and teeth
    for tx in (46, 52):
        d.polygon([(tx, 35), (tx + 3, 34), (tx + 1, 37)], fill=tone["eye"])
    return img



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
