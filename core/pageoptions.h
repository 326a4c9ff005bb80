// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// How the view sets the comparison page. The defaults are the page's own look.
struct PageOptions
{
    bool vertical = false;
    QStringList features;  // OpenType tags turned on, of kPageFeatures, in its order
    int lineHeightPercent = 0;  // 0: the page's own; else one of kLineHeights
    int letterSpacingPercent = 0;  // hundredths of an em, one of kLetterSpacings
    bool whiteOnBlack = false;
    bool boxMissing = false;  // characters a font lacks drawn as an empty box
    bool waterfall = false;  // each font at every size of kWaterfallSizes in place of the one size
    int tateChuYoko = 0;  // 縦書き: runs of up to 2 or 3 digits or Latin letters set upright; 0 off
    int columnLength = 0;  // 縦書き: characters a column holds (字詰め), one of kColumnLengths; 0: as tall as the view
    bool operator==(const PageOptions &other) const;
    bool operator!=(const PageOptions &other) const { return !(*this == other); }
};

// The features the page offers, in menu order.
extern const QStringList kPageFeatures;
extern const QList<int> kLineHeights;
extern const QList<int> kLetterSpacings;
// The waterfall's sizes in tenths of a point: 7, 8, 9, 10, 10.5, 12, 14, 18, 24, 36, 48, 72 pt.
extern const QList<int> kWaterfallSizes;
extern const QList<int> kColumnLengths;

// A waterfall line's label: the size in points and in 級 (1 Q = 0.25 mm), "10.5 pt・14.8 級".
QString WaterfallLabel(int tenthsOfPoint);

// The size box's tooltip: the size typed in points also in 級 and in pixels at 96 dpi,
// "10.5 pt ＝ 14.8 級 ＝ 14 px (96 dpi)"; for what is not a size, what the box takes.
QString TradeSizesText(const QString &sizeText);

// The script that the view runs in the page once it is loaded (and again at once when the options
// change): it builds the waterfall and the 縦中横 runs, and first undoes what it built before.
// With the box on, it also has the box drawn in place of each variation sequence that a font
// lacks (missingSequences, by font name, as MissingSequences gives them): the engine would draw
// the base character alone. It is made of those values alone and touches only the page's elements.
QString PageScript(const PageOptions &options, const QHash<QString, QStringList> &missingSequences = {});

// Whether every value is one the options offer.
bool IsValid(const PageOptions &options);
// The features in kPageFeatures order, each once; unknown tags left out.
QStringList OrderedFeatures(const QStringList &tags);

// The feature tags the page is set with: in vertical setting vert and vrt2 first, and vpal,
// vhal, vkrn in place of palt, halt, kern. What a face must have for the options to show in it.
QStringList AppliedFeatures(const PageOptions &options);

// The family named in the style sheet for characters that a font lacks.
extern const QString kMissingBoxFamily;

// The style sheet that sets the page so. It is made of the option values alone; the ticked
// fonts are named only as CSS strings, for the box fallback after each. boxFontUrl is the
// address of the box font (a data: address).
QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl);

// The same where fonts map characters to empty glyphs, listed by font name, ascending: with the
// box on, those characters are boxed too (the box font comes first for them alone).
QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl,
                       const QHash<QString, QList<char32_t>> &blankCharacters);

// A CSS unicode-range of the characters, ascending: "U+3000,U+9830-9831".
QString CssUnicodeRange(const QList<char32_t> &codes);

// The style sheet that has the characters the fonts lack drawn from the given families, in
// their order, before the engine's own choice: the labels in the page's own font, and each
// ticked font, unless the box stands in for what they lack. The page's own font is the
// engine's serif one, which Qt makes its standard font.
QString FallbackStyleSheet(const PageOptions &options, const QStringList &fonts, const QStringList &fallbacks);
