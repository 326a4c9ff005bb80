// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/markup.h"

#include <QHash>

namespace {

// The references a sample is likely to hold; others are shown as typed.
const QHash<QString, char32_t> &NamedReferences()
{
    // Built on the first call and kept for later ones. The names match by case and stand without
    // "&" and ";", so "&AMP;" is not found and stays as typed.
    static const QHash<QString, char32_t> names{
        {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},      {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},     {QStringLiteral("apos"), U'\''},   {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("copy"), 0xA9},     {QStringLiteral("reg"), 0xAE},     {QStringLiteral("yen"), 0xA5},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("mdash"), 0x2014}, {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("laquo"), 0xAB},    {QStringLiteral("raquo"), 0xBB},   {QStringLiteral("middot"), 0xB7},
        {QStringLiteral("times"), 0xD7},    {QStringLiteral("divide"), 0xF7},  {QStringLiteral("deg"), 0xB0},
        {QStringLiteral("euro"), 0x20AC},   {QStringLiteral("trade"), 0x2122},
    };
    return names;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The reference at text[at] ('&'); its character and length, or a length of 0.
std::pair<char32_t, qsizetype> Reference(const QString &text, qsizetype at)
{
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at + 1);
    // The name or number may have at most 11 characters, so a plain "&" is not joined to a
    // semicolon far along the text. "&hellip;" has its semicolon at distance 7 and passes.
    if (semicolon < 0 || semicolon - at > 12)
        return {0, 0};
    const QString body = text.mid(at + 1, semicolon - at - 1);
    if (body.startsWith(QLatin1Char('#'))) {
        const bool hex = body.size() > 1 && (body[1] == QLatin1Char('x') || body[1] == QLatin1Char('X'));
        bool ok = false;
        // "&#x41;" gives the body "#x41", whose digits "41" in base 16 make 65, "A". An overflow
        // or a stray letter leaves ok false, and the reference is then shown as typed.
        const uint value = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // The page shows a replacement for code points that cannot be characters.
        if (!ok || body.size() < (hex ? 3 : 2))
            return {0, 0};
        // Zero, surrogates and values past U+10FFFF still count as references: "&#xD800;" returns
        // U+FFFD with length 8, so all of it is consumed.
        const bool valid = value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        return {valid ? char32_t(value) : char32_t(0xFFFD), semicolon - at + 1};
    }
    const auto named = NamedReferences().constFind(body);
    return named == NamedReferences().constEnd() ? std::pair<char32_t, qsizetype>{0, 0}
                                                 : std::pair<char32_t, qsizetype>{*named, semicolon - at + 1};
}

}  // namespace

// One pass, with i at the first character not yet dealt with. Each branch that continues has moved
// i forward, which is what ends the loop.
QString TextWithoutMarkup(const QString &markup)
{
    QString shown;
    qsizetype i = 0;
    const qsizetype size = markup.size();
    while (i < size) {
        const QChar c = markup[i];
        // In "a < b" the space after "<" means no tag, and the sign is kept as text.
        if (c == QLatin1Char('<') && i + 1 < size
            && (IsAsciiLetter(markup[i + 1]) || markup[i + 1] == QLatin1Char('/') || markup[i + 1] == QLatin1Char('!')
                || markup[i + 1] == QLatin1Char('?'))) {
            // Tested before the plain tag, since a comment may hold ">" itself. One that is never
            // closed hides the rest of the text.
            if (markup.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = markup.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? size : end + 3;
                continue;
            }
            const qsizetype end = markup.indexOf(QLatin1Char('>'), i + 1);
            if (end < 0)
                break;  // an unclosed tag shows nothing
            const QString tag = markup.mid(i + 1, end - i - 1).trimmed().toLower();
            i = end + 1;
            for (const QLatin1String hidden : {QLatin1String("style"), QLatin1String("script")}) {
                // The name must match whole or be followed by a space, so "<styled>" hides nothing
                // but its own tag.
                if (tag == hidden || tag.startsWith(hidden + QLatin1Char(' '))) {
                    // Searched in any case of letters, from just after the opening tag. Without a
                    // closing tag and its ">", everything to the end is dropped.
                    const qsizetype close = markup.indexOf(QLatin1String("</") + hidden, i, Qt::CaseInsensitive);
                    const qsizetype closeEnd = close < 0 ? -1 : markup.indexOf(QLatin1Char('>'), close);
                    i = closeEnd < 0 ? size : closeEnd + 1;
                }
            }
            continue;
        }
        if (c == QLatin1Char('&')) {
            const auto [character, length] = Reference(markup, i);
            if (length > 0) {
                // A reference to white space, such as "&nbsp;", is consumed but adds nothing, like
                // white space typed directly. With length 0 the "&" falls through and is added as
                // itself.
                if (!QChar::isSpace(character))
                    shown += QString::fromUcs4(&character, 1);
                i += length;
                continue;
            }
        }
        if (!c.isSpace())
            shown += c;
        ++i;
    }
    return shown;
}
