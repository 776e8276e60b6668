#!/usr/bin/python3
"""Whether a window shows the program's icon, as the desktop gets it from wine.

    shown_icon.py XPROP_OUTPUT ICON_DIR

XPROP_OUTPUT is `xprop -notype -f _NET_WM_ICON 32c _NET_WM_ICON` of the window:
each icon as its width, height and ARGB words. Every icon there must be one of
ICON_DIR/tavir_<size>.png, pixel for pixel where the drawn icon is opaque (the
edges' blend is wine's). Prints one line; exits 1 when the icon is another.
"""

import sys

from PIL import Image


def main():
    text = open(sys.argv[1]).read()
    if "=" not in text:
        print("the window has no icon: " + text.strip())
        return 1
    words = [int(word) for word in text.split("=", 1)[1].replace("\n", "").split(",")]
    at, sizes = 0, []
    while at + 2 <= len(words):
        width, height = words[at], words[at + 1]
        pixels = words[at + 2:at + 2 + width * height]
        at += 2 + width * height
        if width != height:
            print(f"a {width}x{height} icon, not the program's")
            return 1
        try:
            drawn = Image.open(f"{sys.argv[2]}/tavir_{width}.png").convert("RGBA")
        except FileNotFoundError:
            print(f"a {width}x{width} icon, a size the program's icon does not have")
            return 1
        for y in range(height):
            for x in range(width):
                r, g, b, a = drawn.getpixel((x, y))
                if a == 255 and pixels[y * width + x] != (0xFF << 24 | r << 16 | g << 8 | b):
                    print(f"the {width}x{width} icon differs from the program's at ({x}, {y})")
                    return 1
        sizes.append(f"{width}x{width}")
    print("the program's icon, " + ", ".join(sizes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
