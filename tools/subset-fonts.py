#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show.

    tools/subset-fonts.py ASSET_DIR OUT_DIR FONT...

Keeps printable ASCII, Latin-1 and general punctuation (every text the code
composes: stage numbers, coin counts, percentages) and every other character that
a text in the assets uses (symbols on buttons and panels). A font downloaded with
the page is then a few tens of kilobytes instead of most of a megabyte.
"""
import json
import pathlib
import subprocess
import sys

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
    assets, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    found = set()
    for path in sorted(assets.rglob("*.json")):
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
