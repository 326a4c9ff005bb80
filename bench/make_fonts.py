#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes COUNT tiny outline fonts, each a family of its own, and a fontconfig file that adds
them to the system's fonts without touching the user's own configuration.

usage: make_fonts.py DIR COUNT [--faces|--variable [--alone]]
       (writes DIR/fonts/*.ttf, DIR/fonts.conf, DIR/cache/)
With --faces each family has a Light, a Regular, a Bold and a Black face, named as large families
are (typographic names on every face, "Family Light" and "Family Black" as legacy families of their
own): four rows of the font list a family, every face a row (three before the style-linked Bold
had a row of its own; the library is the same, so figures of either program compare).
With --variable each family is one variable font ("Bench Variable Baaa") of a weight axis from
100 to 900 and nine named instances, Thin to Black, whose square widens with the weight: nine
rows a family. --alone leaves the system's fonts out of DIR/fonts.conf.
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


FACES = (("Light", 300), ("Regular", 400), ("Bold", 700), ("Black", 900))


def make_font(path, family, style="Regular", weight=400, typographic=False):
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
    names = {"familyName": family, "styleName": style}
    if typographic:
        names.update({"typographicFamily": family, "typographicSubfamily": style,
                      "fullName": "%s %s" % (family, style),
                      "psName": "%s-%s" % (family.replace(" ", ""), style)})
        if style not in ("Regular", "Bold"):
            names.update({"familyName": "%s %s" % (family, style), "styleName": "Regular"})
    builder.setupNameTable(names)
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200, usWeightClass=weight,
                     fsSelection=0x20 if style == "Bold" else 0x40)
    builder.font["head"].macStyle = 1 if style == "Bold" else 0
    builder.setupPost()
    if path is None:
        return builder
    builder.save(path)
    return None


INSTANCES = (("Thin", 100), ("ExtraLight", 200), ("Light", 300), ("Regular", 400), ("Medium", 500),
             ("SemiBold", 600), ("Bold", 700), ("ExtraBold", 800), ("Black", 900))


def make_variable_font(path, family):
    from fontTools.ttLib.tables.TupleVariation import TupleVariation
    builder = make_font(None, family)
    builder.setupFvar([("wght", 100, 400, 900, "Weight")],
                      [{"location": {"wght": weight}, "stylename": name} for name, weight in INSTANCES])
    # The square's right points and the advance's phantom point: 150 units narrower at 100, 250
    # wider at 900.
    def deltas(grow):
        return [(0, 0), (0, 0), (grow, 0), (grow, 0), (0, 0), (grow, 0), (0, 0), (0, 0)]
    square = [TupleVariation({"wght": (-1.0, -1.0, 0.0)}, deltas(-150)),
              TupleVariation({"wght": (0.0, 1.0, 1.0)}, deltas(250))]
    builder.setupGvar({".notdef": [], "space": [], "A": square})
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
    faces = "--faces" in sys.argv[3:]
    variable = "--variable" in sys.argv[3:]
    alone = "--alone" in sys.argv[3:]
    fonts = os.path.join(root, "fonts")
    os.makedirs(fonts, exist_ok=True)
    os.makedirs(os.path.join(root, "cache"), exist_ok=True)
    for i in range(count):
        if faces:
            for style, weight in FACES:
                path = os.path.join(fonts, "faces-%s-%s.ttf" % (letters(i).lower(), style.lower()))
                if not os.path.exists(path):
                    make_font(path, "Bench Faces %s" % letters(i), style, weight, typographic=True)
            continue
        if variable:
            path = os.path.join(fonts, "variable-%s.ttf" % letters(i).lower())
            if not os.path.exists(path):
                make_variable_font(path, "Bench Variable %s" % letters(i))
            continue
        path = os.path.join(fonts, "family-%s.ttf" % letters(i).lower())
        if not os.path.exists(path):
            make_font(path, "Bench Family %s" % letters(i))
    with open(os.path.join(root, "fonts.conf"), "w") as conf:
        system = '' if alone else '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n%s'
                   '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
                   % (system, fonts, os.path.join(root, "cache")))


if __name__ == "__main__":
    main()
