#!/usr/bin/env python3
"""Makes COUNT tiny outline fonts, each a family of its own, and a fontconfig file that adds
them to the system's fonts without touching the user's own configuration.

usage: make_fonts.py DIR COUNT   (writes DIR/fonts/*.ttf, DIR/fonts.conf, DIR/cache/)
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def make_font(path, family):
    names = [".notdef", "space", "A"]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    # Latin letters and kana all draw one square: enough for the default sample text, so that
    # these fonts cost what real Japanese fonts would.
    cmap = {0x20: "space"}
    for first, last in ((0x41, 0x5A), (0x61, 0x7A), (0x3041, 0x3096), (0x30A1, 0x30FA)):
        cmap.update({code: "A" for code in range(first, last + 1)})
    builder.setupCharacterMap(cmap)
    empty = TTGlyphPen(None).glyph()
    builder.setupGlyf({".notdef": square(), "space": empty, "A": square()})
    builder.setupHorizontalMetrics({name: (600, 0) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(path)


def letters(number):
    """A word of capital and small letters for a number: the generated names hold no digit."""
    word = ""
    for _ in range(4):
        word = chr(ord("a") + number % 26) + word
        number //= 26
    return word.capitalize()


def main():
    root, count = sys.argv[1], int(sys.argv[2])
    fonts = os.path.join(root, "fonts")
    os.makedirs(fonts, exist_ok=True)
    os.makedirs(os.path.join(root, "cache"), exist_ok=True)
    for i in range(count):
        path = os.path.join(fonts, "family-%s.ttf" % letters(i).lower())
        if not os.path.exists(path):
            make_font(path, "Bench Family %s" % letters(i))
    with open(os.path.join(root, "fonts.conf"), "w") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                   '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
                   '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
                   % (fonts, os.path.join(root, "cache")))


if __name__ == "__main__":
    main()
