"""Small raster helpers for the art generator: float fields, masks, noise.

A field is a list of rows of floats, a mask a list of rows of bools, both
indexed [y][x]. Pure Python on purpose: the images are tiny and the output
must be the same on every machine.
"""

import math
import random


def field(w, h, value=0.0):
    return [[value] * w for _ in range(h)]


def mask_from_image(img, threshold=128):
    """Mask of the pixels of a greyscale PIL image at or above threshold."""
    w, h = img.size
    px = img.load()
    return [[px[x, y] >= threshold for x in range(w)] for y in range(h)]


def dilate(mask, radius):
    """Round dilation by an integer radius."""
    h, w = len(mask), len(mask[0])
    offsets = [(dx, dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
               if dx * dx + dy * dy <= radius * radius + radius]
    out = [[False] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if not mask[y][x]:
                continue
            for dx, dy in offsets:
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and 0 <= yy < h:
                    out[yy][xx] = True
    return out


def erode(mask, radius):
    """Round erosion by an integer radius: what stays of the mask when its outside is dilated."""
    outside = dilate([[not v for v in row] for row in mask], radius)
    return [[not v for v in row] for row in outside]


def shift(mask, dx, dy):
    h, w = len(mask), len(mask[0])
    out = [[False] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            sx, sy = x - dx, y - dy
            if 0 <= sx < w and 0 <= sy < h and mask[sy][sx]:
                out[y][x] = True
    return out


def union(*masks):
    h, w = len(masks[0]), len(masks[0][0])
    return [[any(m[y][x] for m in masks) for x in range(w)] for y in range(h)]


def distance_inside(mask, limit):
    """Chamfer distance (in pixels, capped at limit) from each inked pixel to the outside."""
    h, w = len(mask), len(mask[0])
    big = float(limit)
    d = [[(big if mask[y][x] else 0.0) for x in range(w)] for y in range(h)]
    diag = math.sqrt(2.0)
    for y in range(h):
        for x in range(w):
            if d[y][x] == 0.0:
                continue
            best = d[y][x]
            for dx, dy, c in ((-1, 0, 1.0), (0, -1, 1.0), (-1, -1, diag), (1, -1, diag)):
                xx, yy = x + dx, y + dy
                n = d[yy][xx] if 0 <= xx < w and 0 <= yy < h else 0.0
                best = min(best, n + c)
            d[y][x] = best
    for y in range(h - 1, -1, -1):
        for x in range(w - 1, -1, -1):
            if d[y][x] == 0.0:
                continue
            best = d[y][x]
            for dx, dy, c in ((1, 0, 1.0), (0, 1, 1.0), (1, 1, diag), (-1, 1, diag)):
                xx, yy = x + dx, y + dy
                n = d[yy][xx] if 0 <= xx < w and 0 <= yy < h else 0.0
                best = min(best, n + c)
            d[y][x] = best
    return d


class TileNoise:
    """Smooth value noise that repeats every `period` cells, so a texture built on it tiles."""

    def __init__(self, period, seed):
        rng = random.Random(seed)
        self.period = period
        self.grid = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        sx = fx * fx * (3 - 2 * fx)
        sy = fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[y0 % p][x0 % p]
        b = g[y0 % p][(x0 + 1) % p]
        c = g[(y0 + 1) % p][x0 % p]
        d = g[(y0 + 1) % p][(x0 + 1) % p]
        top = a + (b - a) * sx
        bottom = c + (d - c) * sx
        return top + (bottom - top) * sy


def fractal(noises, x, y):
    """Sum of octaves; noises[i] has period base * 2**i and is sampled at scale 2**i."""
    total, weight, scale, amp = 0.0, 0.0, 1.0, 1.0
    for n in noises:
        total += amp * n.at(x * scale, y * scale)
        weight += amp
        scale *= 2.0
        amp *= 0.5
    return total / weight


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(lerp(a, b, t) for a, b in zip(c0, c1))


def _to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _from_linear(c):
    c = min(max(c, 0.0), 1.0)
    return 255.0 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)


def oklab(colour):
    """sRGB bytes to OKLab (lightness, a, b)."""
    r, g, b = (_to_linear(c) for c in colour)
    lms = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b,
           0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b,
           0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b)
    l, m, s = (math.copysign(abs(v) ** (1 / 3), v) for v in lms)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def from_oklab(lab):
    """OKLab back to sRGB (floats 0..255, out-of-gamut channels clamped)."""
    lightness, a, b = lab
    l = (lightness + 0.3963377774 * a + 0.2158037573 * b) ** 3
    m = (lightness - 0.1055613458 * a - 0.0638541728 * b) ** 3
    s = (lightness - 0.0894841775 * a - 1.2914855480 * b) ** 3
    return (_from_linear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            _from_linear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            _from_linear(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s))


def mix_oklch(c0, c1, t):
    """Blend in OKLab's lightness, chroma and hue, the hue the shorter way round:
    between a cold and a warm end the middle passes through rose instead of grey."""
    t = min(max(t, 0.0), 1.0)
    (l0, a0, b0), (l1, a1, b1) = oklab(c0), oklab(c1)
    ch0, ch1 = math.hypot(a0, b0), math.hypot(a1, b1)
    h0, h1 = math.atan2(b0, a0), math.atan2(b1, a1)
    turn = (h1 - h0 + math.pi) % (2 * math.pi) - math.pi
    chroma, hue = lerp(ch0, ch1, t), h0 + turn * t
    return from_oklab((lerp(l0, l1, t), chroma * math.cos(hue), chroma * math.sin(hue)))


def ramp(stops, t):
    """Colour at t along [(t0, colour0), (t1, colour1), ...]."""
    t = min(max(t, stops[0][0]), stops[-1][0])
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return stops[-1][1]


def to_bytes(colour):
    return tuple(max(0, min(255, int(round(c)))) for c in colour)
