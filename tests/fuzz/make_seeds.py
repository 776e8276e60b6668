#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/ from the
real inputs: ibo.mod cut to two patterns and short samples, the asset sources
of assets/, a few PNG forms the assets do not use, and command lines.
Usage: tests/fuzz/make_seeds.py TEST_MODULE (build/tests/make_test_module's file), or
--player-only for the moment and player-mode seeds alone, which need neither PIL nor a module."""
import io
import pathlib
import struct
import sys


root = pathlib.Path(__file__).resolve().parents[2]
corpus = root / "tests/fuzz/corpus"

# The order of tavir::pack::asset_catalogue(): byte 0 of a pack seed picks the entry.
catalogue = ["ball_sprite.png", "reflection_sprite.png", "floor_gradient.png", "group_logo.png",
             "title_picture.png", "texture_a.png", "texture_b.png", "font_strip.png", "dot_mask.png",
             "greetings_text.txt", "credits_text.txt"]


def put(target, name, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def cut_module(mod, patterns=2, sample_words=512):
    """A ProTracker module of its first patterns, each sample cut to sample_words."""
    header = bytearray(mod[:1084])
    orders = header[952:1080]
    stored_patterns = max(orders) + 1
    samples = []
    offset = 1084 + stored_patterns * 1024
    for i in range(31):
        at = 20 + i * 30
        words = struct.unpack(">H", header[at + 22:at + 24])[0]
        kept = min(words, sample_words)
        samples.append(mod[offset:offset + kept * 2])
        offset += words * 2
        header[at + 22:at + 24] = struct.pack(">H", kept)
        loop_start, loop_words = struct.unpack(">HH", header[at + 26:at + 30])
        if loop_start + loop_words > kept:
            header[at + 26:at + 30] = struct.pack(">HH", 0, min(loop_words, kept) if kept > 1 else 1)
    header[950] = patterns
    header[952:1080] = bytes(i % patterns for i in range(128))
    return bytes(header) + mod[1084:1084 + patterns * 1024] + b"".join(samples)


def png_bytes(image, **options):
    out = io.BytesIO()
    image.save(out, "PNG", **options)
    return out.getvalue()


def main():
    global Image
    from PIL import Image
    mod = (root / "assets/music/ibo.mod").read_bytes()
    small = cut_module(mod)
    test_module = pathlib.Path(sys.argv[1]).read_bytes()
    # Byte 0: mixer code index (low bits), rate (bits 4-5), mu-law (bit 7); byte 1: volume / 2.
    put("module", "ibo-cut-default", bytes([0x00, 128]) + small)
    put("module", "ibo-cut-sinc-mulaw", bytes([0x84, 128]) + small)
    put("module", "ibo-cut-none-22050-loud", bytes([0x12, 255]) + small)
    put("module", "ibo-cut-cubic-8000-quiet", bytes([0x33, 1]) + small)
    put("module", "ibo-cut-unnamed-mixer", bytes([0x05, 64]) + small)
    put("module", "ibo-one-pattern-linear-mulaw", bytes([0x81, 128]) + cut_module(mod, 1, 64))
    put("module", "test-module-default", bytes([0x00, 128]) + test_module)
    put("module", "test-module-truncated", bytes([0x02, 128]) + test_module[:1000])
    put("module", "empty-file", bytes([0x00, 128]))

    for index, name in enumerate(catalogue):
        put("pack", name, bytes([index]) + (root / "assets" / name).read_bytes())
    plain = bytes([len(catalogue)])
    rgb = Image.open(root / "assets/texture_a.png").convert("RGB")
    put("pack", "plain-palette.png", plain + png_bytes(rgb.convert("P", palette=Image.ADAPTIVE, colors=16)))
    put("pack", "plain-grey-alpha.png", plain + png_bytes(rgb.convert("LA")))
    put("pack", "plain-16-bit-grey.png", plain + png_bytes(rgb.convert("L").convert("I").point(lambda v: v * 257).convert("I;16")))
    put("pack", "plain-optimised.png", plain + png_bytes(rgb, optimize=True))
    put("pack", "plain-rgba.png", plain + png_bytes(rgb.convert("RGBA")))
    ball = (root / "assets/ball_sprite.png").read_bytes()
    put("pack", "ball_sprite-truncated.png", bytes([0]) + ball[:len(ball) // 2])
    put("pack", "texture_b-as-the-font.png", bytes([7]) + (root / "assets/texture_b.png").read_bytes())
    greetings = (root / "assets/greetings_text.txt").read_bytes()
    put("pack", "greetings-lf-only.txt", bytes([9]) + greetings.replace(b"\r\n", b"\n"))

    lines = {
        "frame": "frame\n--tick\n3000\n--out\nx.png",
        "frame-raw-scene": "frame\n--stage\nscene\n--format\nraw\n--tick\n25999\n--out\nx.raw",
        "frame-outside": "frame\n--tick\n26000\n--out\nx.png",
        "frames-list": "frames\n--ticks\n0..25999/400,3,10..20\n--out-dir\nd",
        "frames-huge-step": "frames\n--ticks\n0..2147483647/2147483647\n--out-dir\nd",
        "frames-negative": "frames\n--ticks\n-5..5\n--out-dir\nd",
        "frames-twice": "frames\n--ticks\n1\n--ticks\n2\n--out-dir\nd",
        "video-all": "video\n--out\nv.mp4\n--fps\n240\n--scale\n16\n--aspect\n4:3\n--to-tick\n26000\n--module\nm.mod",
        "video-bad-fps": "video\n--out\nv.mp4\n--fps\n0x10",
        "video-missing-out": "video\n--scale\n3",
        "list-edges": "list\n-2147483648..2147483647/65536",
        # An end outside the show that the step passes over is still refused.
        "list-end-past-the-show": "list\n0..2047483647/2147483647",
        "list-many": "list\n" + ",".join(str(t) for t in range(0, 26000, 997)),
    }
    for name, text in lines.items():
        put("render_args", name, text.encode())

    options = {
        "none": "",
        "window-no-setup": "--window\n--no-setup",
        "all-flags": "--fullscreen\n--window\n--no-setup\n--no-sound\n--aspect\n4:3\n--module\nother.mod",
        "aspect-bad": "--aspect\n16:9",
        "module-missing-value": "--module",
        "help-and-more": "--help\n--no-such-flag",
        "version": "--version",
        "environment": "--env\nTAVIR_SKIP_SETUP=1\nTAVIR_WINDOWED=1\nTAVIR_ASPECT=4:3",
        "environment-odd": "--window\n--env\nTAVIR_SKIP_SETUP=yes\nTAVIR_ASPECT=",
    }
    for name, text in options.items():
        put("options", name, text.encode())
    player_seeds()


def player_seeds():
    """The moment texts, and player-mode steps and batches (tests/fuzz/fuzz_player*.cpp)."""
    moments = {
        "seconds": "40", "fraction": "12.5", "minutes": "2:05.25", "last": "172.328", "end": "172.329",
        "micro": "0.000001", "too-fine": "0.1234567", "bad-seconds": "1:60", "newline": "1\n2",
        "escape": "\x1b[31m5", "encoded-colon": "2%3A05", "broken-escape": "2%3", "zero": "0",
    }
    for name, text in moments.items():
        put("moment", name, text.encode())

    # fuzz_player: two bytes a step; low two bits of the first: 0 time, 1 key, 2 seek, 3 pointer.
    key = {name: 1 + 4 * index for index, name in enumerate(
        ["space", "left", "right", "page_up", "page_down", "home", "escape", "enter", "tab", "f11",
         "comma", "period", "k", "j", "l", "f", "p", "q", "a", "f1"])}
    steps = {
        "pause-hold-resume": [(key["space"], 0), (0, 255), (key["space"], 0), (0, 40)],
        "seek-back-forward": [(key["right"], 0), (key["left"], 0), (key["left"], 0), (0, 8), (key["p"], 0)],
        "scenes": [(key["page_down"], 0), (key["page_down"], 0), (key["page_up"], 0), (key["home"], 0)],
        "end-then-pause": [(key["page_down"], 0)] * 12 + [(key["space"], 0)],
        "seek-past-the-end-paused": [(key["space"], 0), (2, 255)],
        "timeline-and-pointer": [(3, 0), (2, 40), (0, 250), (3, 0), (key["f"], 2)],
    }
    for name, pairs in steps.items():
        put("player", name, bytes(b for pair in pairs for b in pair))

    # fuzz_player_show: start tick (2 bytes), mode byte (bit 0: no player mode), then batches:
    # count, count x (kind, detail), time. Kind 4 + 8k is key k of its table: 0 space, 4 page_down.
    space, page_down, right = 4, 4 + 8 * 4, 4 + 8 * 2
    shows = {
        # Next and Space in one batch at 170 s, which found the fade waiting on a paused clock.
        "end-and-pause-together": bytes([24760 >> 8, 24760 & 255, 0, 2, page_down, 0, space, 0, 4]),
        "pause-stop-resume": bytes([0x16, 0xC2, 0, 1, space, 0, 255, 1, space, 0, 4, 0, 4]),
        "seek-and-gap": bytes([0x03, 0xE8, 0, 1, 3, 40, 255, 1, right, 0, 8]),
        "the-show-without-player": bytes([0x61, 0xF0, 1, 0, 4, 0, 255, 1, space, 0, 4]),
        "close": bytes([0x10, 0x00, 0, 1, 0, 0, 4]),
    }
    for name, data in shows.items():
        put("player_show", name, data)


if __name__ == "__main__" and len(sys.argv) > 1 and sys.argv[1] == "--player-only":
    player_seeds()
else:
    main()
