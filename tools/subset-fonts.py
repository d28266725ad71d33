#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show.

    tools/subset-fonts.py SOURCE_DIR OUT_DIR FONT...

Keeps printable ASCII, Latin-1 and general punctuation (stage numbers, coin
counts, percentages), every other character that a text in the assets uses
(SOURCE_DIR/assets/**/*.json: symbols on buttons and panels), and every character
the game's code writes into a text (non-ASCII characters and \\u escapes in the
sources of the layers above the engine). A font downloaded with the page is then
a few tens of kilobytes instead of most of a megabyte.
"""
import json
import pathlib
import re
import subprocess
import sys

CODE_FOLDERS = ["Scripts", "panels", "core", "services"]
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")

BASE_RANGES = "U+0020-007E,U+00A0-00FF,U+2000-206F,U+20AC,U+FFFD"


def characters_in(value, found):
    if isinstance(value, str):
        found.update(ch for ch in value if ord(ch) > 0x7E)
    elif isinstance(value, dict):
        for item in value.values():
            characters_in(item, found)
    elif isinstance(value, list):
        for item in value:
            characters_in(item, found)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    found = set()
    for folder in CODE_FOLDERS:
        for path in sorted((source / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            found.update(ch for ch in text if ord(ch) > 0x7E and ch != "\ufffd")
            for short, long in ESCAPE.findall(text):
                found.add(chr(int(short or long, 16)))
    for path in sorted((source / "assets").rglob("*.json")):
        try:
            characters_in(json.loads(path.read_text(encoding="utf-8")), found)
        except (ValueError, UnicodeDecodeError) as error:
            sys.exit(f"subset-fonts: {path}: {error}")
    unicodes = BASE_RANGES + "".join(f",U+{ord(ch):04X}" for ch in sorted(found))
    for font in sys.argv[3:]:
        target = out / pathlib.Path(font).name
        subprocess.run(["pyftsubset", font, f"--unicodes={unicodes}", "--layout-features=*",
                        f"--output-file={target}"], check=True, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
