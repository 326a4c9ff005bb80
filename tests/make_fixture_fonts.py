#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Glyvanta developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the tests' own fonts: tiny outline fonts with the names, characters and styles that a
test asks for, and a fontconfig file that serves those fonts and nothing else.

usage: make_fixture_fonts.py DIR FAMILIES.json   (writes DIR/fonts/*.ttf, DIR/fonts.conf, DIR/cache/)

FAMILIES.json is a list of objects:
  {"family": "Fixture Mincho", "japanese": "フィクスチャ明朝", "coverage": ["latin", "kana", "kanji"],
   "styles": ["Regular", "Bold"]}
Optional: "japanese2", a second Japanese family name, in a Mac Roman record as some fonts carry
one; "bitmap": true for a bitmap face (BDF) with the Latin letters instead of an outline font,
"pixels" its one size (10 unless told);
"features": {"palt": 0.5, "vpal": 0.5, "kern": 1} for GPOS features (written with feaLib) that
set every glyph's advance to that share of its own (1: the feature is there and changes nothing).
"collection": true for all its styles in one collection file (.ttc); "flavor": "woff" or "woff2"
for a web font file; "fsType": the OS/2 embedding bits; "version": the font's version, as "2.5";
"installed": false for files written to DIR/files/, which fontconfig is not told of.
"measures": {"kanji": [left, bottom, right, top, advance], "kana": [...], "kanaPalt": change,
"base": {"ideo": n, ...} (of icfb, icft, ideo, idtp) or "broken", "capHeight": n, "xHeight": n, "lineGap": n,
"names": {"designer": ...}, "empty": [code, ...]} draws the kanji and the kana as rectangles of
those sizes (palt changing the kana's advance by kanaPalt), writes a BASE table (or one of
garbage), those OS/2 heights and names, and maps the characters of "empty" to an empty glyph.
"typographic": true to name the faces as large families do: the family and the style as the
typographic names (name IDs 16, 17) of every face, and a face outside Regular, Bold, Italic and
Bold Italic under a legacy family of its own (name ID 1 "Family Light", ID 2 "Regular"); its
rectangles then grow with the weight, so that every face draws its own size.
"languageIds": [1031, ...] for more legacy family names, one per Windows language ID.
"sequences": [[0x845B, 0xE0100, false], ...] for variation sequences in a cmap format-14 subtable,
a default one (true) drawn as its base character, another as a rectangle half as tall.
"blanks": [0x9DD7, ...] for characters mapped to a glyph without outline; "cff": true for CFF
outlines (an .otf file) instead of TrueType ones.
"linked": true to reach each face's file also through a link in DIR/fonts/links/, as Debian's
alternatives do (fonts-japanese-mincho.ttf).
"names": {"designer": ...} for more entries of the name table, by fontTools' names.
"variable": {"axes": [["wght", 100, 400, 900, "Weight"], ...], "instances": [["Thin", {"wght": 100}], ...]}
for one variable font (its first style's names) whose rectangle is 200 units wide at the defaults
(or "width" units) and widens by half a unit for each unit of every axis: Thin above is 50 wide,
900 gives 450; "broken": ["avar", "HVAR"] writes those tables as garbage.
"vertical": the vertical advance of every glyph, written in vhea and vmtx tables (0 as in fonts
whose vertical metrics are zero); without it the font has no vertical metrics.
Every character a family covers draws one rectangle whose size is the family's own (and thicker
in its bold face), so that a test can tell from the pixels which font drew a text.
"""
import json
import os
import sys
from xml.sax.saxutils import escape

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib.ttCollection import TTCollection
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

COVERAGE = {
    "latin": [(0x21, 0x7E), (0xA0, 0xFF)],
    # Kana with the Japanese punctuation, the ideographic space and the full-width forms.
    "kana": [(0x3000, 0x30FF), (0xFF01, 0xFF9F)],
    # All of the CJK block, so that fontconfig counts the family as supporting Japanese.
    "kanji": [(0x4E00, 0x9FFF)],
}

FOUR_STYLES = ("Regular", "Bold", "Italic", "Bold Italic")
WEIGHTS = {"Thin": 100, "ExtraLight": 200, "Light": 300, "Regular": 400, "Medium": 500, "SemiBold": 600,
           "Bold": 700, "ExtraBold": 800, "Black": 900}


def rectangle(left, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, 0))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, 0))
    pen.closePath()
    return pen.glyph()


def make_face(path, index, wanted, style, number=0):
    family = wanted["family"]
    weight = WEIGHTS.get(style.replace(" Italic", ""), 400)
    bold = weight >= 700
    typographic = wanted.get("typographic", False)
    width = wanted["variable"].get("width", 200) if wanted.get("variable") else 200 + 60 * (index % 8) + ((weight - 400) // 2 + (25 if "Italic" in style else 0) if typographic
                                      else 150 if bold else 0)
    top = 400 + 40 * (index % 8)
    glyphs = {".notdef": rectangle(50, 450, 700), "space": TTGlyphPen(None).glyph(),
              "mark": rectangle(100, 100 + width, top)}
    cmap = {0x20: "space"}
    for name in wanted.get("coverage", ["latin"]):
        for first, last in COVERAGE[name]:
            cmap.update({code: "mark" for code in range(first, last + 1)})
    cmap.update({code: "mark" for code in wanted.get("codepoints", [])})
    if wanted.get("blanks"):
        glyphs["blank"] = TTGlyphPen(None).glyph()
        cmap.update({code: "blank" for code in wanted["blanks"]})
    uvs = []
    for base, selector, default in wanted.get("sequences", []):
        name = None
        if not default:
            name = "u%04X_u%04X" % (base, selector)
            # Half as tall as the base character's: the page shows which of the two was drawn.
            glyphs[name] = rectangle(100, 100 + width, top // 2)
        uvs.append((base, selector, name))
    # Extra characters get glyphs of their own, so that text copied out of a PDF reads as typed.
    for character in wanted.get("extra", ""):
        name = "uni%04X" % ord(character)
        glyphs[name] = rectangle(100, 100 + width, top) if not character.isspace() else TTGlyphPen(None).glyph()
        cmap[ord(character)] = name

    advances = {name: (200 + width, 0) for name in glyphs}
    measures = wanted.get("measures") or {}
    if measures:
        measured_glyphs(measures, glyphs, cmap, advances)
    cff = wanted.get("cff", False)
    builder = FontBuilder(1000, isTTF=not cff)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(cmap, uvs=uvs or None)
    if cff:
        charstrings = {}
        for name, glyph in glyphs.items():
            pen = T2CharStringPen(advances[name][0], None)
            glyph.draw(pen, None)
            charstrings[name] = pen.getCharString()
        builder.setupCFF(("%s-%s" % (family, style)).encode("ascii", "replace").decode().replace(" ", ""),
                         {"FullName": "%s %s" % (family, style)}, charstrings, {})
    else:
        builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(advances)
    builder.setupHorizontalHeader(ascent=880, descent=-120, lineGap=measures.get("lineGap", 0))
    if wanted.get("vertical") is not None:
        vertical = int(wanted["vertical"])
        builder.setupVerticalMetrics({name: (vertical, 120) for name in glyphs})
        builder.setupVerticalHeader(ascent=500, descent=-500, advanceHeightMax=vertical)
    names = {"familyName": family, "styleName": style,
             "uniqueFontIdentifier": "%s %s" % (family, style),
             "fullName": "%s %s" % (family, style),
             "psName": ("%s-%s" % (family, style)).encode("ascii", "replace").decode()
                       .replace(" ", "").replace("?", "X")}
    names.update(wanted.get("names", {}))
    if wanted.get("japanese"):
        names["familyName"] = {"en": family, "ja": wanted["japanese"]}
        names["fullName"] = {"en": names["fullName"], "ja": "%s %s" % (wanted["japanese"], style)}
    if wanted.get("languages"):
        names["familyName"] = dict(names["familyName"]) if isinstance(names["familyName"], dict) else {"en": family}
        for language in wanted["languages"]:
            names["familyName"][language] = family
    if wanted.get("version"):
        names["version"] = "Version %.3f" % float(wanted["version"])
    if typographic:
        names["typographicFamily"] = names["familyName"]
        names["typographicSubfamily"] = style
        if style not in FOUR_STYLES:
            italic = "Italic" in style
            legacy = style.replace(" Italic", "")
            names["familyName"] = ("%s %s" % (family, legacy) if not wanted.get("japanese") else
                                   {"en": "%s %s" % (family, legacy), "ja": "%s %s" % (wanted["japanese"], legacy)})
            names["styleName"] = "Italic" if italic else "Regular"
    names.update(measures.get("names", {}))
    builder.setupNameTable(names)
    if wanted.get("japanese2"):
        builder.font["name"].setName(wanted["japanese2"], 1, 1, 0, 11)
    for language in wanted.get("languageIds", []):
        builder.font["name"].setName("%s %04X" % (family, language), 1, 3, 1, language)
    if wanted.get("nofamily"):
        builder.font["name"].names = [record for record in builder.font["name"].names
                                      if record.nameID not in (1, 16)]
    selection = 0x20 if bold else 0x40
    if "Italic" in style:
        selection |= 0x01
    embedding = {"fsType": int(wanted["fsType"])} if "fsType" in wanted else {}
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120,
                     usWeightClass=weight,
                     fsSelection=selection,
                     ulCodePageRange1=sum(1 << bit for bit in wanted.get("codepages", [])),
                     sCapHeight=measures.get("capHeight", 0), sxHeight=measures.get("xHeight", 0),
                     **embedding)
    builder.font["head"].macStyle = (1 if bold else 0) | (2 if "Italic" in style else 0)
    if wanted.get("version"):
        builder.font["head"].fontRevision = float(wanted["version"])
    builder.setupPost()
    if wanted.get("variable"):
        add_variations(builder, wanted["variable"], glyphs)
    features = wanted.get("features") or {}
    if features:
        add_features(builder.font, features, 200 + width)
    if measures:
        measured_tables(builder.font, measures)
    if path is None:
        return builder.font
    if wanted.get("flavor"):
        builder.font.flavor = wanted["flavor"]
    builder.save(path)
    return None


def add_variations(builder, variable, glyphs):
    from fontTools.ttLib.tables.TupleVariation import TupleVariation
    axes = [tuple(axis) for axis in variable["axes"]]
    defaults = {axis[0]: axis[2] for axis in axes}
    builder.setupFvar(axes, [{"location": dict(defaults, **location), "stylename": name}
                             for name, location in variable.get("instances", [])])
    variations = {name: [] for name in glyphs}
    for tag, minimum, default, maximum, _ in axes:
        for peak, limit in ((-1.0, minimum), (1.0, maximum)):
            if limit == default:
                continue
            grow = round((limit - default) / 2)
            # The rectangle's two right points and the advance's phantom point.
            deltas = [(0, 0), (0, 0), (grow, 0), (grow, 0), (0, 0), (grow, 0), (0, 0), (0, 0)]
            variations["mark"].append(TupleVariation({tag: (min(peak, 0), peak, max(peak, 0))}, deltas))
    builder.setupGvar(variations)
    # Tables of garbage under their tags, as a broken export writes them.
    from fontTools.ttLib.tables.DefaultTable import DefaultTable
    for tag in variable.get("broken", []):
        table = DefaultTable(tag)
        table.data = bytes([0xFF, 0x00, 0x7F]) * 7
        builder.font[tag] = table


def add_features(font, features, advance):
    # Glyph names are escaped: "mark" is a keyword of the feature language.
    glyphs = " ".join("\\" + name for name in font.getGlyphOrder() if name != ".notdef")
    code = ["languagesystem DFLT dflt;", "languagesystem kana dflt;", "languagesystem hani dflt;",
            "languagesystem latn dflt;"]
    for tag, share in sorted(features.items()):
        vertical = tag in ("vpal", "vhal", "vkrn")
        # Without a vmtx table a glyph's vertical advance is the ascent plus the descent.
        own = 1000 if vertical else advance
        change = round(own * share) - own
        value = "<0 0 0 %d>" % change if vertical else "<0 0 %d 0>" % change
        code.append("feature %s { pos [%s] %s; } %s;" % (tag, glyphs, value, tag))
    addOpenTypeFeaturesFromString(font, "\n".join(code))


def measured_glyphs(measures, glyphs, cmap, advances):
    for name, ranges in (("kanji", COVERAGE["kanji"]), ("kana", [(0x3041, 0x3096)])):
        if name not in measures:
            continue
        left, bottom, right, top, advance = measures[name]
        pen = TTGlyphPen(None)
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
        glyphs[name + "box"] = pen.glyph()
        advances[name + "box"] = (advance, left)  # the left side bearing is where the ink begins
        for first, last in ranges:
            cmap.update({code: name + "box" for code in range(first, last + 1)})
    if measures.get("empty"):
        glyphs["emptybox"] = TTGlyphPen(None).glyph()
        advances["emptybox"] = (0, 0)
        cmap.update({code: "emptybox" for code in measures["empty"]})


def measured_tables(font, measures):
    code = []
    if "kanaPalt" in measures:
        code += ["languagesystem DFLT dflt;", "languagesystem kana dflt;",
                 "feature palt { pos \\kanabox <0 0 %d 0>; } palt;" % measures["kanaPalt"]]
    base = measures.get("base")
    if isinstance(base, dict):
        tags = sorted(base)
        values = " ".join(str(base[tag]) for tag in tags)
        code.append("table BASE { HorizAxis.BaseTagList %s; HorizAxis.BaseScriptList hani ideo %s, kana ideo %s; } BASE;"
                    % (" ".join(tags), values, values))
    if code:
        addOpenTypeFeaturesFromString(font, "\n".join(code))
    if base == "broken":
        from fontTools.ttLib.tables.DefaultTable import DefaultTable
        table = DefaultTable("BASE")
        table.data = b"\x00\x01\x00\x00\x00\x08\xff\xf0\x7f\x7f"
        font["BASE"] = table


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
    files = os.path.join(root, "files")
    os.makedirs(fonts, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    for index, wanted in enumerate(families):
        folder = fonts if wanted.get("installed", True) else files
        os.makedirs(folder, exist_ok=True)
        styles = wanted.get("styles", ["Regular"])
        if wanted.get("collection"):
            collection = TTCollection()
            collection.fonts = [make_face(None, index, wanted, style) for style in styles]
            collection.save(os.path.join(folder, "fixture%03d.ttc" % index))
            continue
        suffix = wanted.get("flavor") or ("otf" if wanted.get("cff") else "ttf")
        for number, style in enumerate(styles):
            if wanted.get("bitmap"):
                make_bitmap(os.path.join(folder, "fixture%03d-%d.bdf" % (index, number)), wanted, style)
            else:
                path = os.path.join(folder, "fixture%03d-%d.%s" % (index, number, suffix))
                make_face(path, index, wanted, style)
                if wanted.get("linked"):
                    links = os.path.join(folder, "links")
                    os.makedirs(links, exist_ok=True)
                    os.symlink(path, os.path.join(links, "link%03d-%d.%s" % (index, number, suffix)))
    with open(os.path.join(root, "fonts.conf"), "w", encoding="utf-8") as conf:
        conf.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                   '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n</fontconfig>\n'
                   % (escape(fonts), escape(cache)))


if __name__ == "__main__":
    main()
