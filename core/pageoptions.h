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
    QStringList features;         // OpenType tags turned on, of kPageFeatures, in its order
    int lineHeightPercent = 0;    // 0: the page's own; else one of kLineHeights
    int letterSpacingPercent = 0; // hundredths of an em, one of kLetterSpacings
    bool whiteOnBlack = false;
    bool boxMissing = false;      // characters a font lacks drawn as an empty box
    bool operator==(const PageOptions &other) const;
    bool operator!=(const PageOptions &other) const { return !(*this == other); }
};

// The features the page offers, in menu order.
extern const QStringList kPageFeatures;
extern const QList<int> kLineHeights;
extern const QList<int> kLetterSpacings;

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
