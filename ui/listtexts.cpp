// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/listtexts.h"

#include "core/nativepath.h"

#include "fonts/variationsequences.h"
#include "ui/coveragetext.h"

namespace {
// More than a tooltip line can hold on a screen.
constexpr int kMissingShown = 40;
}  // namespace

namespace {

// Marks and embeddings that would turn the text around them ("emaN kraM LTR").
bool IsBidiControl(char32_t c)
{
    // In order: the Arabic letter mark, the left-to-right and right-to-left marks, the embeddings
    // and overrides with their terminator, and the isolates with theirs.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString VisibleName(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    // Walked by code point, so that a character outside the BMP is not split into its surrogates.
    for (const char32_t c : name.toUcs4()) {
        // The pictures lie in the same order as the controls: a line feed, 0x0A, becomes U+240A.
        // Delete lies outside that run and has its own picture at U+2421. Both are tested before
        // the general control test, which would give U+FFFD.
        if (c < 0x20)
            shown.append(QChar(char16_t(0x2400 + c)));
        else if (c == 0x7F)
            shown.append(QChar(char16_t(0x2421)));
        else if (IsControlCharacter(c) || IsBidiControl(c))
            shown.append(QChar(char16_t(0xFFFD)));
        else
            shown.append(QString::fromUcs4(&c, 1));
    }
    return shown;
}

QString FontCountCaption(const QString &caption, int count)
{
    return caption + QChar(0x3000) + QString::number(count) + QChar(0x3000) + QChar(0x500B);
}

QString SequenceText(const QString &character)
{
    // Counted in code points: 𠮷 is one code here, though it takes two QChars, and so is caught by
    // its value rather than by the length.
    const QList<uint> codes = character.toUcs4();
    // One outside the BMP says its code point too: 𠮷 is easily read as 吉.
    if (codes.size() < 2 && (codes.isEmpty() || codes.front() <= 0xFFFF))
        return character;
    QStringList points;
    for (const uint code : codes)
        points.append(CodePointText(code));
    // Both arguments go in with one call, so a % in the character is not taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(character, points.join(QLatin1Char(' ')));
}

QString MissingCharactersText(const QString &missing)
{
    if (missing.isEmpty())
        return QString();
    // A character with its variation selector is one, and says its code points: the two look
    // like the base alone.
    const QStringList characters = TextCharacters(missing);
    QStringList shown;
    // The limit counts whole characters, a base with its selector being one: 41 missing give 40
    // and an ellipsis.
    for (qsizetype i = 0; i < characters.size() && i < kMissingShown; ++i)
        shown.append(SequenceText(characters[i]));
    if (characters.size() > kMissingShown)
        shown.append(QStringLiteral("…"));
    return shown.join(QLatin1Char(' ')) + QStringLiteral(" がありません");
}

QString ToolTipHtml(const QString &text)
{
    // Rich text would otherwise fold runs of spaces and wrap long lines.
    QString html = QStringLiteral("<p style=\"white-space:pre\">");
    for (const QString &character : TextCharacters(text)) {
        const QList<uint> codes = character.toUcs4();
        if (character == QLatin1String("\n"))
            html += QStringLiteral("<br>");
        else if (codes.size() > 1 || codes.front() > 0xFFFF)
            html += QStringLiteral("<span style=\"font-size:xx-large\">%1</span>").arg(character);
        else
            html += character.toHtmlEscaped();
    }
    return html + QStringLiteral("</p>");
}

QString StylesText(const QStringList &styles)
{
    if (styles.isEmpty())
        return QString();
    if (styles.size() == 1)
        return styles.front() + QStringLiteral(" のみ");
    // With 23 styles, the first 20 are named and the rest become "ほか 3 種".
    if (styles.size() > kShownFaces)
        return QStringList(styles.mid(0, kShownFaces)).join(QStringLiteral(", "))
            + QStringLiteral(" … ほか %1 種").arg(styles.size() - kShownFaces);
    return styles.join(QStringLiteral(", "));
}

QString WeightText(int weight)
{
    static const char *const names[] = {"Thin",     "ExtraLight", "Light",     "Regular", "Medium",
                                        "SemiBold", "Bold",       "ExtraBold", "Black"};
    // Rounded to the nearest hundred, halves upwards, then held within the nine names: 349 gives
    // Light, 350 Regular, 20 Thin and 950 Black. The number shown before the name stays as given.
    const int hundred = qBound(1, (weight + 50) / 100, 9);
    return QString::number(weight) + QLatin1Char(' ') + QLatin1String(names[hundred - 1]);
}

QString FaceText(const FaceFacts &face)
{
    QStringList parts{face.style, WeightText(face.weight), QStringLiteral("幅 %1%").arg(face.width)};
    if (face.italic)
        parts.append(QStringLiteral("斜体"));
    // Trimming drops the joining space when the format or the version is empty; with both empty no
    // part is added, so no double gap appears.
    if (const QString format = QStringList{face.format, face.version}.join(QLatin1Char(' ')).trimmed();
        !format.isEmpty())
        parts.append(format);
    const QString file = PathForPeople(face.file);
    // Only an index above 0 is shown, so the first face of a collection reads like a single font
    // file.
    parts.append(face.index > 0 ? QStringLiteral("%1 #%2").arg(file).arg(face.index) : file);
    return parts.join(QChar(0x3000));
}

QString FamilyToolTip(const FamilyDetails &details, const QString &missing, const QList<FaceFacts> &faces)
{
    QStringList lines{VisibleName(details.name)};
    if (!details.otherNames.isEmpty())
        lines.append(VisibleName(details.otherNames.join(QStringLiteral(", "))));
    if (const QString styles = StylesText(details.styles); !styles.isEmpty())
        lines.append(styles);
    if (const QString lacks = MissingCharactersText(missing); !lacks.isEmpty())
        lines.append(lacks);
    for (qsizetype i = 0; i < faces.size() && i < kShownFaces; ++i)
        lines.append(FaceText(faces.at(i)));
    if (faces.size() > kShownFaces)
        lines.append(QStringLiteral("… ほか %1 書体").arg(faces.size() - kShownFaces));
    return lines.join(QLatin1Char('\n'));
}

// Must agree with FamilyToolTip, which adds one line for the rest: 20 faces take 20 lines, and 25
// take 21.
qsizetype FaceLineCount(qsizetype faces)
{
    return faces > kShownFaces ? kShownFaces + 1 : faces;
}

QString LackedFeaturesText(const QStringList &features)
{
    if (features.isEmpty())
        return QString();
    return features.join(QLatin1Char(' ')) + QStringLiteral(" がありません");
}
