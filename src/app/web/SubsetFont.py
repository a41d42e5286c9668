#!/usr/bin/env python3
"""Cuts the CJK fallback font down to the glyphs the game's texts take from it.

The Latin faces (DejaVu) draw almost every text; the fallback font only draws what they lack, which
in our texts is a handful of CJK characters (the loader's line). The whole fallback is 4 MB, most of
the page's download, so the browser build packs only those glyphs. Every character in the sources
and the content is looked up: one that neither a Latin face nor the fallback draws stops the build.

    SubsetFont.py --out FILE --fallback TTF --latin TTF [TTF...] --texts DIR [DIR...]
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {'.cpp', '.h', '.json'}
# Written as escapes in the code, so the scan cannot see them: the ideographic space.
ESCAPED = {'\u3000'}


def characters(folders):
    found = set(ESCAPED)
    for folder in folders:
        for path in pathlib.Path(folder).rglob('*'):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                found.update(c for c in path.read_text(encoding='utf-8') if ord(c) > 0x7f)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', required=True)
    parser.add_argument('--fallback', required=True)
    parser.add_argument('--latin', nargs='+', required=True)
    parser.add_argument('--texts', nargs='+', required=True)
    args = parser.parse_args()

    wanted = characters(args.texts)
    lacking = set()
    for latin in args.latin:
        cmap = TTFont(latin, lazy=True).getBestCmap()
        lacking.update(c for c in wanted if ord(c) not in cmap)
    fallback = TTFont(args.fallback, lazy=True).getBestCmap()
    undrawn = sorted(c for c in lacking if ord(c) not in fallback)
    if undrawn:
        names = ', '.join(f'U+{ord(c):04X}' for c in undrawn)
        sys.exit(f'SubsetFont: no font of the game draws {names}')

    options = subset.Options()
    options.notdef_outline = True  # a character missed anyway shows a box, as the full font would
    font = subset.load_font(args.fallback, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in lacking])
    subsetter.subset(font)
    subset.save_font(font, args.out, options)
    print(f'SubsetFont: {len(lacking)} characters of the fallback kept in {args.out}')


if __name__ == '__main__':
    main()
