#!/usr/bin/env python3
"""Makes the tests' own fonts: tiny outline fonts with the names, characters and styles that a
test asks for, and a fontconfig file that serves those fonts and nothing else.

usage: make_fixture_fonts.py DIR FAMILIES.json   (writes DIR/fonts/*.ttf, DIR/fonts.conf, DIR/cache/)

FAMILIES.json is a list of objects:
  {"family": "Fixture Mincho", "japanese": "フィクスチャ明朝", "coverage": ["latin", "kana", "kanji"],
   "styles": ["Regular", "Bold"]}
Optional: "japanese2", a second Japanese family name, in a Mac Roman record as some fonts carry
one; "bitmap": true for a bitmap face (BDF) with the Latin letters instead of an outline font,
"pixels" its one size (10 unless told).
Every character a family covers draws one rectangle whose size is the family's own (and thicker
in its bold face), so that a test can tell from the pixels which font drew a text.
"""
import json
import os
import sys
from xml.sax.saxutils import escape

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

COVERAGE = {
    "latin": [(0x21, 0x7E), (0xA0, 0xFF)],
    # Kana with the Japanese punctuation, the ideographic space and the full-width forms.
    "kana": [(0x3000, 0x30FF), (0xFF01, 0xFF9F)],
    # All of the CJK block, so that fontconfig counts the family as supporting Japanese.
    "kanji": [(0x4E00, 0x9FFF)],
}

WEIGHTS = {"Thin": 100, "Light": 300, "Regular": 400, "Medium": 500, "Bold": 700, "Black": 900}


def rectangle(left, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, 0))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, 0))
    pen.closePath()
    return pen.glyph()


def make_face(path, index, wanted, style):
    family = wanted["family"]
    bold = WEIGHTS.get(style, 400) >= 700
    width = 200 + 60 * (index % 8) + (150 if bold else 0)
    top = 400 + 40 * (index % 8)
    glyphs = {".notdef": rectangle(50, 450, 700), "space": TTGlyphPen(None).glyph(),
              "mark": rectangle(100, 100 + width, top)}
    cmap = {0x20: "space"}
    for name in wanted.get("coverage", ["latin"]):
        for first, last in COVERAGE[name]:
            cmap.update({code: "mark" for code in range(first, last + 1)})
    # Extra characters get glyphs of their own, so that text copied out of a PDF reads as typed.
    for character in wanted.get("extra", ""):
        name = "uni%04X" % ord(character)
        glyphs[name] = rectangle(100, 100 + width, top) if not character.isspace() else TTGlyphPen(None).glyph()
        cmap[ord(character)] = name

    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (200 + width, 0) for name in glyphs})
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    names = {"familyName": family, "styleName": style,
             "uniqueFontIdentifier": "%s %s" % (family, style),
             "fullName": "%s %s" % (family, style),
             "psName": ("%s-%s" % (family, style)).encode("ascii", "replace").decode()
                       .replace(" ", "").replace("?", "X")}
    if wanted.get("japanese"):
        names["familyName"] = {"en": family, "ja": wanted["japanese"]}
        names["fullName"] = {"en": names["fullName"], "ja": "%s %s" % (wanted["japanese"], style)}
    builder.setupNameTable(names)
    if wanted.get("japanese2"):
        builder.font["name"].setName(wanted["japanese2"], 1, 1, 0, 11)
    selection = 0x20 if bold else 0x40
    if "Italic" in style:
        selection |= 0x01
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120,
                     usWeightClass=WEIGHTS.get(style.replace(" Italic", ""), 400),
                     fsSelection=selection)
    builder.font["head"].macStyle = (1 if bold else 0) | (2 if "Italic" in style else 0)
    builder.setupPost()
    builder.save(path)


def make_bitmap(path, wanted, style):
    pixels = wanted.get("pixels", 10)
    glyphs = []
    for code in range(0x21, 0x7F):
        glyphs.append("STARTCHAR U+%04X\nENCODING %d\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 6 %d 0 -2\n"
                      "BITMAP\n%s\nENDCHAR\n" % (code, code, pixels, "\n".join(["FC"] * pixels)))
    with open(path, "w", encoding="ascii") as bdf:
        bdf.write("STARTFONT 2.1\nFONT -fixture-%s-%s-r-normal--%d-%d-75-75-c-60-iso10646-1\n"
                  "SIZE %d 75 75\nFONTBOUNDINGBOX 6 %d 0 -2\nSTARTPROPERTIES 6\n"
                  "FAMILY_NAME \"%s\"\nWEIGHT_NAME \"%s\"\nFONT_ASCENT %d\nFONT_DESCENT 2\n"
                  "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
                  "CHARS %d\n%sENDFONT\n"
                  % (wanted["family"], style.lower(), pixels, pixels * 10, pixels, pixels, wanted["family"],
                     style, pixels - 2, len(glyphs), "".join(glyphs)))


def main():
    root, families_file = sys.argv[1], sys.argv[2]
    with open(families_file, encoding="utf-8") as source:
        families = json.load(source)
    fonts = os.path.join(root, "fonts")
    cache = os.path.join(root, "cache")
    os.makedirs(fonts, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    for index, wanted in enumerate(families):
        for number, style in enumerate(wanted.get("styles", ["Regular"])):
            if wanted.get("bitmap"):
                make_bitmap(os.path.join(fonts, "fixture%03d-%d.bdf" % (index, number)), wanted, style)
            else:
                make_face(os.path.join(fonts, "fixture%03d-%d.ttf" % (index, number)), index, wanted, style)
    with open(os.path.join(root, "fonts.conf"), "w", encoding="utf-8") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                   '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
                   % (escape(fonts), escape(cache)))


if __name__ == "__main__":
    main()
