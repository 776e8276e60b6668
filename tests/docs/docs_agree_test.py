"""The show's descriptions agree with what it says of itself.

Every flag, key and environment variable that `tavir --help` names must be
in the README, the man page and the Windows README.txt, each in its own
section for them, and each must give every exit code. The README's Windows
section must name every flag too, since the same flags work there.

usage: docs_agree_test.py TAVIR SOURCE_DIR
"""

import re
import subprocess
import sys
from pathlib import Path

# The keys a usage or a manual may name, as they are written; a key counts
# when --help names it.
KEYS = ["Space", "K", "Left", "Right", "J", "L", "Page Up", "Page Down", "Home", "End", "F", "P", "S", "M",
        "Backspace", "Up", "Down", "0-9", "Escape", "Q", "Alt+Enter", "F11"]
# 0 the show ended (by itself, a key or a display error), 1 the dialog was
# cancelled or the sound or the module failed, 2 a bad command line.
EXIT_CODES = ["0", "1", "2"]


def named(word, text):
    """word stands in text as a word of its own, spaces within it taken loosely."""
    pattern = r"\s+".join(re.escape(part) for part in word.split(" "))
    return re.search(r"(?<![\w+-])" + pattern + r"(?![\w+])", text) is not None


def what_help_names(help_text):
    flags = sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text)))
    variables = sorted(set(re.findall(r"\bTAVIR_[A-Z_]+", help_text)))
    keys = [key for key in KEYS if named(key, help_text)]
    return flags, keys, variables


def section(text, start, end):
    """From the first line matching start up to the next line matching end."""
    lines = text.splitlines()
    for first, line in enumerate(lines):
        if re.match(start, line):
            for last in range(first + 1, len(lines)):
                if re.match(end, lines[last]):
                    return "\n".join(lines[first:last])
            return "\n".join(lines[first:])
    return ""


def plain_troff(text):
    """The words of a man page without its requests and escapes."""
    text = text.replace("\\-", "-").replace("\\(lq", '"').replace("\\(rq", '"').replace("\\(mu", "x")
    text = re.sub(r"\\f[BIRP]", "", text)
    text = re.sub(r"^\.(?:B|I|BR|BI|IR|RB|TP|PP|SH)\b ?", "", text, flags=re.M)
    return text.replace('"', " ")


def documents(source):
    readme = (source / "README.md").read_text()
    man = plain_troff((source / "packaging" / "tavir.6").read_text())
    windows = (source / "packaging" / "windows" / "README.txt.in").read_text()
    heading = r"^[A-Z][A-Z ]+$"
    # Each: where the flags, the keys, the variables and the exit codes are told.
    return {
        "README.md": {
            "flags": section(readme, r"## Keys, flags and settings", r"## "),
            "keys": section(readme, r"## Keys, flags and settings", r"## "),
            "variables": section(readme, r"## Keys, flags and settings", r"## "),
            "exit codes": section(readme, r"## Exit codes", r"## "),
        },
        "README.md (Windows)": {"flags": section(readme, r"## Windows", r"## ")},
        "tavir.6": {
            "flags": section(man, r"OPTIONS$", r"[A-Z][A-Z ]+$"),
            "keys": section(man, r"KEYS$", r"[A-Z][A-Z ]+$"),
            "variables": section(man, r"ENVIRONMENT$", r"[A-Z][A-Z ]+$"),
            "exit codes": section(man, r"EXIT STATUS$", r"[A-Z][A-Z ]+$"),
        },
        "README.txt": {
            "flags": section(windows, r"FLAGS$", heading),
            "keys": section(windows, r"KEYS$", heading),
            "variables": section(windows, r"ENVIRONMENT$", heading),
            "exit codes": section(windows, r"EXIT CODES$", heading),
        },
    }


def disagreements(help_text, docs):
    flags, keys, variables = what_help_names(help_text)
    wanted = {"flags": flags, "keys": keys, "variables": variables, "exit codes": EXIT_CODES}
    problems = []
    for name, parts in docs.items():
        for kind, words in wanted.items():
            if kind not in parts:
                continue
            if not parts[kind]:
                problems.append(f"{name}: no section for its {kind}")
                continue
            problems += [f"{name}: its {kind} leave out {word}" for word in words if not named(word, parts[kind])]
    return problems


def self_check(help_text, docs):
    """The check itself: a flag, a key and a variable taken out of one document are missed."""
    flags, keys, variables = what_help_names(help_text)
    assert "--no-sound" in flags and "Page Down" in keys and "TAVIR_PLAYER" in variables, (flags, keys, variables)
    for kind, word in (("flags", "--no-sound"), ("keys", "Page Down"), ("variables", "TAVIR_PLAYER")):
        for name in docs:
            if kind not in docs[name]:
                continue
            pattern = r"\s+".join(re.escape(part) for part in word.split(" "))
            cut = {n: dict(p) for n, p in docs.items()}
            cut[name][kind] = re.sub(r"(?<![\w+-])" + pattern + r"(?![\w+])", "", cut[name][kind])
            expected = f"{name}: its {kind} leave out {word}"
            assert expected in disagreements(help_text, cut), f"the check misses: {expected}"


def main():
    tavir, source = sys.argv[1], Path(sys.argv[2])
    help_text = subprocess.run([tavir, "--help"], capture_output=True, text=True, check=True).stdout
    flags, keys, variables = what_help_names(help_text)
    print("--help names:", " ".join(flags), "|", ", ".join(keys), "|", " ".join(variables))
    docs = documents(source)
    problems = disagreements(help_text, docs)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    self_check(help_text, docs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
