// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What decides a Japanese face, in font units where not told otherwise. Empty (none) where the
// face does not have the measure.
struct FaceMeasures
{
    QString name;  // as --coverage names it
    std::optional<int> em;  // units per em; none for a bitmap-only face
    std::optional<int> ascender, descender, lineGap;  // hhea
    std::optional<int> typoAscender, typoDescender, winAscent, winDescent, capHeight, xHeight;  // OS/2
    std::optional<int> ideoEmboxTop, ideoEmboxBottom, icfTop, icfBottom;  // BASE, horizontal, Han
    // Percent of the em: means over the reference kanji and the hiragana the face draws.
    std::optional<double> kanjiFaceWidth, kanjiFaceHeight, kanaFaceWidth, kanaFaceHeight;
    std::optional<double> kanaAdvance, kanaAdvancePalt;
    // The mean top and bottom of the reference kanji's ink in font units: the character face
    // measured, where BASE does not give it.
    std::optional<double> kanjiInkTop, kanjiInkBottom;
    int glyphs = 0;
    QString version, designer, foundry, licence, licenceUrl;  // name IDs 5, 9, 8, 13 (first line), 14
    std::optional<int> fsType;
    bool outlines = false;  // false: bitmaps only, nothing of the ink is measured
    bool colour = false;  // colour glyphs (COLR, CBDT, sbix): the ink is that of the outlines
};

struct MeasureRow
{
    QString id;  // em, ascender, ... as --metrics prints them
    QString value;  // empty where the face has none
};

// The measures as --metrics prints them, in its order.
QList<MeasureRow> MeasureRows(const FaceMeasures &measures);

// installable, editable, preview & print or restricted: the least restrictive bit set rules.
QString EmbeddingName(int fsType);

// The face's measures; none when it is not a font FreeType and fontconfig read.
std::optional<FaceMeasures> MeasuresOfFace(const FaceFile &face);

struct MetricsReportResult
{
    QByteArray output;  // UTF-8
    QByteArray errors;
    int exitCode = 0;
};

// For each name, a font file (each face of it) or else an installed family (each face): one
// tab-separated line per face and measure, "face, id, value". A name that gives no face has a
// line on the errors saying why, as --coverage says it, and exit code 2; the others are still
// reported.
MetricsReportResult MetricsReport(const QStringList &names);
