#!/usr/bin/python3
"""The committed art keeps the rules it was drawn to, read from assets/ itself:

- every heading and centred line of the credits has as many spaces left as right,
  every group the greetings name is named in the credits, and no line repeats
  the word the title picture shows above them;
- texture_a shows at least as much white as black, so that its tiles read as
  white discs at the rotozoomer's zoom;
- the title's letters keep at least TITLE_SHADOW_LEAST - 1 pixels of their dark
  shadow between them and the key green everywhere, and the shadow's width
  varies round the piece.

    committed_art_rules.py ART_DIR ASSETS_DIR

Exits 77, which ctest counts as skipped, where the art cannot be drawn.
"""

import os
import sys

import draws_committed_assets

SKIPPED = draws_committed_assets.SKIPPED


def credits_faults(text, texts):
    faults = []
    lines = text.decode("ascii").split("\r\n")[:-1]
    for n, line in enumerate(lines, 1):
        words = line.strip()
        if not words:
            continue
        left, right = len(line) - len(line.lstrip()), len(line) - len(line.rstrip())
        body = left == 3 and not line.startswith("    ")
        if not body and left != right:
            faults.append(f"credits line {n} {line!r}: {left} spaces left, {right} right")
        if texts.TITLE_WORD in line:
            faults.append(f"credits line {n} {line!r} repeats the title picture")
    joined = " ".join(" ".join(line.split()) for line in lines)
    faults += [f"credits do not name {group!r}" for group in texts.GREETED_GROUPS if group not in joined]
    return faults


def texture_a_faults(image):
    colours = list(image.convert("RGB").getdata())
    white, black = colours.count((255, 255, 255)), colours.count((0, 0, 0))
    return [] if white >= black else [f"texture_a: {white} white pixels against {black} black"]


def title_faults(image, draw_assets):
    w, h = image.size
    px = image.convert("RGB").load()
    key = draw_assets.TITLE_KEY
    signature = [[None] * w for _ in range(h)]
    grid, width = draw_assets.tag_bitmap("mirt", draw_assets.SIGNATURE_LETTERS, draw_assets.SIGNATURE_TOPS, 6, False)
    draw_assets.draw_marker_tag(signature, grid, width, 212, 140, (1, 1, 1), (1, 1, 1), lean_every=6)
    dark = set(draw_assets.TITLE_COLOURS.values())
    letters = [[px[x, y] != key and px[x, y] not in dark and signature[y][x] is None for x in range(w)]
               for y in range(h)]
    least = draw_assets.TITLE_SHADOW_LEAST - 1
    faults = []
    near = draw_assets.canvas.dilate([[px[x, y] == key for x in range(w)] for y in range(h)], least)
    touching = [(x, y) for y in range(h) for x in range(w) if letters[y][x] and near[y][x]]
    if touching:
        faults.append(f"title_picture: {len(touching)} letter pixels lie within {least} pixels of the key green, "
                      f"the first at {touching[0]}")
    # How far each key pixel next to the piece lies from the nearest letter.
    distance = draw_assets.canvas.distance_inside([[not v for v in row] for row in letters], 20)
    widths = [distance[y][x] for y in range(h) for x in range(w)
              if px[x, y] == key and signature[y][x] is None
              and any(0 <= x + dx < w and 0 <= y + dy < h and px[x + dx, y + dy] in dark
                      for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    if not widths:
        faults.append("title_picture: no shadow of the piece's colours borders the key green")
    elif max(widths) - min(widths) < 3:
        faults.append(f"title_picture: the shadow is {min(widths):.1f} to {max(widths):.1f} pixels wide, not irregular")
    return faults


def main():
    art, assets = sys.argv[1], sys.argv[2]
    tools = draws_committed_assets.art_tools(art)
    if tools is None:
        return SKIPPED
    Image, draw_assets = tools
    import texts
    with open(os.path.join(assets, "credits_text.txt"), "rb") as f:
        faults = credits_faults(f.read(), texts)
    with Image.open(os.path.join(assets, "texture_a.png")) as image:
        faults += texture_a_faults(image)
    with Image.open(os.path.join(assets, "title_picture.png")) as image:
        faults += title_faults(image, draw_assets)
    for fault in faults:
        print(fault)
    if not faults:
        print("the credits, texture_a and the title keep their rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
