// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pageoptions.h"

#include "core/comparisonpage.h"

#include <QSet>

const QStringList kPageFeatures{
    QStringLiteral("palt"), QStringLiteral("halt"), QStringLiteral("kern"), QStringLiteral("pwid"),
    QStringLiteral("fwid"), QStringLiteral("hwid"), QStringLiteral("jp78"), QStringLiteral("jp83"),
    QStringLiteral("jp90"), QStringLiteral("jp04"), QStringLiteral("nlck"), QStringLiteral("trad"),
    QStringLiteral("expt"), QStringLiteral("ruby")};
const QList<int> kLineHeights{100, 125, 150, 175, 200};
const QList<int> kLetterSpacings{-5, 0, 5, 10, 20};
const QString kMissingBoxFamily = QStringLiteral("Glyvanta Missing Glyph Box");

bool PageOptions::operator==(const PageOptions &other) const
{
    return vertical == other.vertical && features == other.features
           && lineHeightPercent == other.lineHeightPercent
           && letterSpacingPercent == other.letterSpacingPercent && whiteOnBlack == other.whiteOnBlack
           && boxMissing == other.boxMissing;
}

QStringList OrderedFeatures(const QStringList &tags)
{
    QStringList ordered;
    for (const QString &tag : kPageFeatures)
        if (tags.contains(tag))
            ordered << tag;
    return ordered;
}

bool IsValid(const PageOptions &options)
{
    return options.features == OrderedFeatures(options.features)
           && (options.lineHeightPercent == 0 || kLineHeights.contains(options.lineHeightPercent))
           && kLetterSpacings.contains(options.letterSpacingPercent);
}

namespace {

// Vertical text has features of its own in place of these.
QString VerticalForm(const QString &tag)
{
    if (tag == QLatin1String("palt"))
        return QStringLiteral("vpal");
    if (tag == QLatin1String("halt"))
        return QStringLiteral("vhal");
    if (tag == QLatin1String("kern"))
        return QStringLiteral("vkrn");
    return tag;
}

QString Decimal(int hundredths)
{
    return QString::number(hundredths / 100.0, 'g', 4);
}

} // namespace

QStringList AppliedFeatures(const PageOptions &options)
{
    QStringList tags;
    if (options.vertical)
        tags << QStringLiteral("vert") << QStringLiteral("vrt2");
    for (const QString &tag : OrderedFeatures(options.features))
        tags << (options.vertical ? VerticalForm(tag) : tag);
    return tags;
}

QString CssUnicodeRange(const QList<char32_t> &codes)
{
    QStringList ranges;
    for (qsizetype i = 0; i < codes.size();) {
        qsizetype last = i;
        while (last + 1 < codes.size() && codes.at(last + 1) == codes.at(last) + 1)
            ++last;
        QString range = QStringLiteral("U+%1").arg(uint(codes.at(i)), 0, 16).toUpper();
        if (last > i)
            range += QStringLiteral("-%1").arg(uint(codes.at(last)), 0, 16).toUpper();
        ranges.append(range);
        i = last + 1;
    }
    return ranges.join(QLatin1Char(','));
}

QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl)
{
    return PageStyleSheet(options, fonts, boxFontUrl, {});
}

QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl,
                       const QHash<QString, QList<char32_t>> &blankCharacters)
{
    QString html;
    if (options.vertical)
        html += QStringLiteral("writing-mode:vertical-rl;text-orientation:mixed;");
    QStringList settings;
    for (const QString &tag : AppliedFeatures(options))
        settings << QStringLiteral("\"%1\" 1").arg(tag);
    if (!settings.isEmpty())
        html += QStringLiteral("font-feature-settings:%1;").arg(settings.join(QLatin1Char(',')));
    if (options.lineHeightPercent != 0)
        html += QStringLiteral("line-height:%1;").arg(Decimal(options.lineHeightPercent));
    if (options.whiteOnBlack)
        html += QStringLiteral("background:#000;color:#fff;");

    QString sheet = html.isEmpty() ? QString() : QStringLiteral("html{%1}\n").arg(html);
    // The sample's element only: the numbered name lines keep their own spacing.
    if (options.letterSpacingPercent != 0)
        sheet += QStringLiteral("font[face]{letter-spacing:%1em;}\n").arg(Decimal(options.letterSpacingPercent));
    if (options.boxMissing) {
        const QString box = CssString(kMissingBoxFamily);
        sheet += QStringLiteral("@font-face{font-family:%1;src:url(%2);}\n").arg(box, CssString(boxFontUrl));
        QSet<QString> named;
        int blankBoxes = 0;
        for (const QString &font : fonts) {
            if (font.isEmpty() || named.contains(font))
                continue;
            named.insert(font);
            // A font's empty glyphs would be drawn as nothing: the box is drawn for them first.
            QString first;
            if (const QList<char32_t> blank = blankCharacters.value(font); !blank.isEmpty()) {
                const QString face = CssString(QStringLiteral("%1 %2").arg(kMissingBoxFamily).arg(++blankBoxes));
                sheet += QStringLiteral("@font-face{font-family:%1;src:url(%2);unicode-range:%3;}\n")
                             .arg(face, CssString(boxFontUrl), CssUnicodeRange(blank));
                first = face + QLatin1Char(',');
            }
            sheet += QStringLiteral("font[face=%1]{font-family:%2%3,%4;}\n")
                         .arg(CssString(FaceAttributeValue(font)), first, CssString(font), box);
        }
    }
    return sheet;
}
