#!/usr/bin/python3
"""How busy rendered frames look: the mean luminance step between neighbouring pixels.

For every pixel of the top rows (above the greetings band) the luminance
difference to its right neighbour and to its lower neighbour are added; the
figure is the mean of that sum. Flat colour scores 0, a one-pixel chequer of
black and white 510. Calm scenes score around 10, fine noise 40 and above.

    /usr/bin/python3 tools/art/measure_detail.py FRAME.png...
    /usr/bin/python3 tools/art/measure_detail.py --render build/tavir-render --ticks 10680..12712/200 [--ticks ...]

With --render each --ticks list (as `tavir-render frames` takes it) is drawn
into a temporary folder and reported as one group: every frame, then the
group's mean, least and greatest.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image

ROWS = 155


def luminance(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


def detail(path, rows=ROWS):
    img = Image.open(path).convert("RGB")
    w, h = img.size
    rows = min(rows, h)
    px = img.load()
    lum = [[luminance(px[x, y]) for x in range(w)] for y in range(rows)]
    total, count = 0.0, 0
    for y in range(rows - 1):
        line, below = lum[y], lum[y + 1]
        for x in range(w - 1):
            total += abs(line[x + 1] - line[x]) + abs(below[x] - line[x])
            count += 1
    return total / count


def report(label, figures):
    for name, value in figures:
        print(f"  {name:>8}  {value:6.1f}")
    values = [v for _, v in figures]
    print(f"{label}: mean {sum(values) / len(values):.1f}, least {min(values):.1f}, greatest {max(values):.1f}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("frames", nargs="*", help="rendered frames (PNG)")
    ap.add_argument("--render", help="the tavir-render program")
    ap.add_argument("--ticks", action="append", default=[], help="ticks to render, e.g. 12713..14700/200")
    args = ap.parse_args()
    if args.ticks and not args.render:
        ap.error("--ticks needs --render")
    if not args.frames and not args.ticks:
        ap.error("give frames or --render with --ticks")

    if args.frames:
        report("frames", [(os.path.basename(p), detail(p)) for p in args.frames])
    for ticks in args.ticks:
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([args.render, "frames", "--ticks", ticks, "--out-dir", out], check=True)
            names = sorted(os.listdir(out), key=lambda n: int(os.path.splitext(n)[0]))
            report(ticks, [(os.path.splitext(n)[0], detail(os.path.join(out, n))) for n in names])


if __name__ == "__main__":
    sys.exit(main())
