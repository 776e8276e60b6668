#!/usr/bin/python3
"""tools/art still draws the committed assets: everything is drawn again into a
temporary folder and compared with assets/, texts byte for byte and pictures
pixel for pixel (the PNG encoding itself may differ between Pillow versions).

    draws_committed_assets.py ART_DIR ASSETS_DIR

Exits 77, which ctest counts as skipped, when Pillow or the font the art is
drawn with is not installed.
"""

import os
import subprocess
import sys
import tempfile

SKIPPED = 77


def first_difference(drawn, committed):
    """One line about the first fault between two opened images, or None."""
    if drawn.mode != committed.mode or drawn.size != committed.size:
        return f"drawn as {drawn.mode} {drawn.size[0]}x{drawn.size[1]}, committed as " \
               f"{committed.mode} {committed.size[0]}x{committed.size[1]}"
    a, b = list(drawn.getdata()), list(committed.getdata())
    differing = [i for i in range(len(a)) if a[i] != b[i]]
    if not differing:
        return None
    i = differing[0]
    w = drawn.size[0]
    return f"{len(differing)} pixels differ, the first at ({i % w}, {i // w}): drawn {a[i]}, committed {b[i]}"


def art_tools(art):
    """Pillow's Image and tools/art's draw_assets, or None when either cannot
    draw here, the reason printed."""
    sys.dont_write_bytecode = True
    try:
        from PIL import Image
    except ImportError:
        print("skipped: Pillow (python3-pil) is not installed")
        return None
    sys.path.insert(0, art)
    import draw_assets
    if not os.path.exists(draw_assets.DEJAVU_BOLD):
        print(f"skipped: {draw_assets.DEJAVU_BOLD} (fonts-dejavu-core) is not installed")
        return None
    return Image, draw_assets


def main():
    art, assets = sys.argv[1], sys.argv[2]
    tools = art_tools(art)
    if tools is None:
        return SKIPPED
    Image, draw_assets = tools

    committed = sorted(n for n in os.listdir(assets) if n.endswith((".png", ".txt")))
    faults = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, "-B", os.path.join(art, "draw_assets.py"), out], check=True)
        drawn = sorted(os.listdir(out))
        for name in sorted(set(drawn) ^ set(committed)):
            faults.append(f"{name}: {'drawn but not committed' if name in drawn else 'committed but not drawn'}")
        for name in sorted(set(drawn) & set(committed)):
            new, old = os.path.join(out, name), os.path.join(assets, name)
            if name.endswith(".txt"):
                with open(new, "rb") as f, open(old, "rb") as g:
                    if f.read() != g.read():
                        faults.append(f"{name}: the drawn text differs from the committed one")
                continue
            with Image.open(new) as a, Image.open(old) as b:
                fault = first_difference(a, b)
            if fault:
                faults.append(f"{name}: {fault}")
    for fault in faults:
        print(fault)
    if faults:
        print("assets/ and tools/art have drifted apart: redraw with /usr/bin/python3 tools/art/draw_assets.py")
        return 1
    print(f"{len(committed)} assets drawn as committed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
