"""The show's two texts: the greetings line and the closing credits.

Both are stored with CR LF line ends. Their shapes are fixed by the scrollers
that draw them, and checked here before they are written.
"""

GREETINGS_RUNS = [
    "warm greetings fly out to the friends of quorlen: mossbyte, glintwave,",
    "and the crew of pale orchardine, hello to velvoric and lumenfold,",
    "to fuzzmarch, the north ferry scene, and everyone at the coldharbour party hall,",
    "respect to kettlefrost, ninelamp, saltember, and the corduroid circuits,",
    "plus tinreed, quietgear, brasswing and all of you still making tracker tunes.",
    "see you at the next party, bye...",
]
GREETINGS_RUN_LENGTHS = [70, 65, 80, 72, 77, 33]
# Every group the scroller greets, each named in the credits too.
GREETED_GROUPS = [
    "mossbyte", "glintwave", "pale orchardine", "velvoric", "lumenfold", "fuzzmarch", "the north ferry scene",
    "coldharbour party hall", "kettlefrost", "ninelamp", "saltember", "corduroid circuits", "tinreed", "quietgear",
    "brasswing",
]
# The word the title picture shows just above the credits' first line.
TITLE_WORD = "tavir"
GREETINGS_CHARS = set("abcdefghijklmnopqrstuvwxyz .,:")

CREDITS_WIDTH = 24
CREDITS_LINES = 67
CREDITS_BLANKS = 21
CREDITS_CHARS = set("abcdefghijklmnopqrstuvwxyz0 .,")

# "# " marks a heading, centred between runs of full stops; "= " a centred
# line; "  " a body line at the three-space margin; "" a blank line.
CREDITS_SOURCE = [
    "",
    "= a quorlen production",
    "",
    "",
    "# code",
    "",
    "  vosk",
    "  effects, tables,",
    "  the tick clock",
    "  and the frame loop",
    "",
    "# graphics",
    "",
    "  mirt",
    "  the logo and title",
    "  and the textures",
    "",
    "# soundtrack",
    "",
    "  ibo",
    "  four channels of",
    "  handmade samples",
    "",
    "# font and story",
    "",
    "  tarnem",
    "  letters, timing",
    "  and the storyboard",
    "",
    "# greetings to",
    "",
    "  mossbyte",
    "  glintwave",
    "  pale orchardine",
    "  velvoric",
    "  lumenfold",
    "  fuzzmarch",
    "  kettlefrost",
    "  ninelamp",
    "  saltember",
    "  corduroid circuits",
    "  tinreed",
    "  quietgear",
    "  brasswing",
    "  the north ferry scene",
    "",
    "# thanks",
    "",
    "  to everyone at the",
    "  coldharbour party",
    "  hall, to the cats",
    "  who kept our laps",
    "  warm, and to you",
    "  for watching until",
    "  the very end.",
    "",
    "",
    "# quorlen is",
    "",
    "  vosk, mirt, ibo",
    "  and tarnem",
    "",
    "",
    "= see you soon, bye.",
    "",
    "",
    "= the end.",
]


def greetings_bytes():
    assert [len(r) for r in GREETINGS_RUNS] == GREETINGS_RUN_LENGTHS, [len(r) for r in GREETINGS_RUNS]
    for run in GREETINGS_RUNS:
        assert set(run) <= GREETINGS_CHARS, run
        # The CR LF after a run is already a 24-pixel step; a space before it would widen the hole.
        assert not run.endswith(" "), run
    text = "".join(run + "\r\n" for run in GREETINGS_RUNS)
    assert len(text) == 409
    for group in GREETED_GROUPS:
        assert group in " ".join(GREETINGS_RUNS), group
    return text.encode("ascii")


# Body lines allowed past column 20, to the line's end.
BODY_TO_LAST_COLUMN = {"  the north ferry scene"}


# A heading's dots and words fill this many columns, with as many dots on
# each side and at least HEADING_DOTS_LEAST of them.
HEADING_SPAN = 22
HEADING_DOTS_LEAST = 3


def centred(words):
    """The words with as many spaces left as right: a line of odd spare width
    cannot be centred in whole characters, so it is refused."""
    spare = CREDITS_WIDTH - len(words)
    assert spare >= 0 and spare % 2 == 0, f"{words!r} cannot be centred in {CREDITS_WIDTH} characters"
    return " " * (spare // 2) + words + " " * (spare // 2)


def credits_line(source):
    if source == "":
        return " " * CREDITS_WIDTH
    if source.startswith("# "):
        words = source[2:]
        dots = "." * max(HEADING_DOTS_LEAST, (HEADING_SPAN - len(words) - 2) // 2)
        assert (len(words) + 2 * len(dots) + 2) % 2 == 0
        return centred(dots + " " + words + " " + dots)
    if source.startswith("= "):
        return centred(source[2:])
    assert source.startswith("  "), source
    words = source[2:]
    # Body text keeps to columns 3 to 20; a name that would leave one word
    # alone on the next line may run on to the last column instead.
    assert len(words) <= 18 or (source in BODY_TO_LAST_COLUMN and len(words) <= CREDITS_WIDTH - 3), source
    return ("   " + words).ljust(CREDITS_WIDTH)


def credits_bytes():
    lines = [credits_line(s) for s in CREDITS_SOURCE]
    assert len(lines) == CREDITS_LINES, len(lines)
    blanks = sum(1 for line in lines if line.strip() == "")
    assert blanks == CREDITS_BLANKS, blanks
    for line in lines:
        assert len(line) == CREDITS_WIDTH and set(line) <= CREDITS_CHARS, line
        assert TITLE_WORD not in line, line
    words = " ".join(" ".join(line.split()) for line in lines)
    for group in GREETED_GROUPS:
        assert group in words, group
    text = "".join(line + "\r\n" for line in lines)
    assert len(text) == 1742
    return text.encode("ascii")


if __name__ == "__main__":
    print(greetings_bytes().decode())
    print(credits_bytes().decode())
