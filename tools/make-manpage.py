#!/usr/bin/env python3
"""Writes the game's manual page (section 6) from its --help text, so that the
page lists exactly the flags the program takes.

  tools/make-manpage.py --help-text FILE --version V --date YYYY-MM-DD --out tumbleline.6

FILE holds what `tumbleline --help` prints: a usage line, then one entry per flag
("  --flag ARG   what it does"), its continuation lines indented further.
"""
import argparse
import re
import sys

ENTRY = re.compile(r'^  (-\S+(?: [A-Z]\S*)?)\s{2,}(.*)$')
CONTINUATION = re.compile(r'^\s{6,}(\S.*)$')


def roff(text):
    """Escapes text for a roff line: backslashes, hyphens, and a leading dot or quote."""
    text = text.replace('\\', '\\e').replace('-', '\\-')
    return '\\&' + text if text[:1] in ('.', "'") else text


def flags(help_text):
    entries = []
    for line in help_text.splitlines()[1:]:
        if not line.strip():
            continue
        entry = ENTRY.match(line)
        if entry:
            entries.append([entry.group(1), entry.group(2).strip()])
            continue
        more = CONTINUATION.match(line)
        if more and entries:
            entries[-1][1] += ' ' + more.group(1).strip()
            continue
        sys.exit(f'make-manpage: cannot read this --help line: {line!r}')
    if not entries:
        sys.exit('make-manpage: the --help text lists no flags')
    return entries


def page(entries, version, date):
    out = [
        f'.TH TUMBLELINE 6 "{date}" "Tumbleline {version}" "Games"',
        '.SH NAME',
        'tumbleline \\- draw a shape and watch it tumble down the course',
        '.SH SYNOPSIS',
        '.B tumbleline',
        '[\\fIoptions\\fR]',
        '.SH DESCRIPTION',
        'A single\\-player drawing game. Draw one stroke inside the drawing area with the',
        'mouse (or a finger on a touch screen); when it is released the stroke becomes a',
        'tube\\-shaped body that drops onto a course of track pieces, is pushed forward,',
        'tumbles under gravity and collects coins. Reaching the last piece wins the stage;',
        'falling off, or staying stuck for about four seconds, fails it.',
        '.PP',
        'Without options the game opens a window on the stored stage. The options below also',
        'run it without a window, play scripted attempts (the bot) and check every stage.',
        '.SH OPTIONS',
    ]
    for flag, text in entries:
        name, _, argument = flag.partition(' ')
        out.append('.TP')
        out.append(f'.B {roff(name)}' if not argument else f'.BI {roff(name)} " {roff(argument)}"')
        out.append(roff(text))
    out += [
        '.SH ENVIRONMENT',
        '.TP',
        '.B TUMBLELINE_ASSETS',
        'the asset folder holding \\fIResources/\\fR (as \\fB\\-\\-assets\\fR).',
        '.TP',
        '.B TUMBLELINE_DATA_DIR',
        'where progress is stored (as \\fB\\-\\-data\\-dir\\fR).',
        '.SH FILES',
        '.TP',
        '.I $XDG_DATA_HOME/tumbleline/',
        'the stored progress (\\fI~/.local/share/tumbleline/\\fR when XDG_DATA_HOME is not set).',
        '.TP',
        '.I share/tumbleline/',
        'beside the program\'s \\fIbin/\\fR folder: the game\'s assets.',
        '.SH EXIT STATUS',
        '0 when the run ends normally (a bot attempt prints its result line either way),',
        '1 when something the run needs fails, 2 for a usage error or missing assets,',
        '143 when the run is stopped by SIGTERM.',
    ]
    return '\n'.join(out) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--help-text', required=True)
    parser.add_argument('--version', required=True)
    parser.add_argument('--date', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    with open(args.help_text, encoding='utf-8') as f:
        entries = flags(f.read())
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(page(entries, args.version, args.date))


if __name__ == '__main__':
    main()
