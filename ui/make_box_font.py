#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the font that the page falls back to, with the option on, for characters that a
font lacks: one glyph, a thin outline box filling the em, for every code point (a format-13
cmap maps all of them to it).

usage: make_box_font.py OUT.ttf
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

ASCENT, DESCENT, ADVANCE, SIDE, LINE = 880, -120, 1000, 60, 40


def box():
    pen = TTGlyphPen(None)
    left, right, bottom, top = SIDE, ADVANCE - SIDE, DESCENT + SIDE, ASCENT - SIDE
    # Outer contour clockwise, inner one counter-clockwise: an outline, not a filled square.
    for points in ([(left, bottom), (left, top), (right, top), (right, bottom)],
                   [(left + LINE, bottom + LINE), (right - LINE, bottom + LINE),
                    (right - LINE, top - LINE), (left + LINE, top - LINE)]):
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def main():
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder([".notdef", "box"])
    builder.setupCharacterMap({0x41: "box"})
    builder.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": box()})
    builder.setupHorizontalMetrics({".notdef": (ADVANCE, 0), "box": (ADVANCE, SIDE)})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({"familyName": "Glyvanta Missing Glyph Box", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, usWinAscent=ASCENT,
                     usWinDescent=-DESCENT)
    builder.setupPost()
    whole = CmapSubtable.newSubtable(13)
    whole.platformID, whole.platEncID, whole.language = 3, 10, 0
    whole.cmap = {code: "box" for code in range(0x20, 0x110000)
                  if not 0xD800 <= code <= 0xDFFF}
    builder.font["cmap"].tables = [whole]
    builder.save(sys.argv[1])


if __name__ == "__main__":
    main()
