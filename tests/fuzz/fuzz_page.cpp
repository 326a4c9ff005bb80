// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any font names, size and sample text: the page has two lines per ticked font, numbered from 1,
// and neither a font name nor the size can end its attribute.
#include "core/comparisonpage.h"
#include "core/selectedfonts.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

// A broken rule ends the process with abort, which the fuzzer reports as a crash, even in a build
// where NDEBUG turns assert off.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The attribute value that starts right after the prefix, up to its closing quote.
QString Attribute(const QString &line, const QString &prefix)
{
    const qsizetype start = line.indexOf(prefix);
    Check(start >= 0);
    // An unescaped apostrophe inside the value would end it here, and the cut value then fails the
    // comparisons with the input.
    const qsizetype end = line.indexOf(QLatin1Char('\''), start + prefix.size());
    Check(end >= 0);
    return line.mid(start + prefix.size(), end - start - prefix.size());
}

QString Unescaped(QString text)
{
    // The ampersand comes last: &amp;lt; must give the text &lt;, and undoing &amp; first would
    // turn it into a bare <.
    return text.replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The family a face attribute names: a CSS string, read with its escapes, or plain words that
// a font-family list reads as they stand.
QString FamilyOf(const QString &face)
{
    if (!face.startsWith(QLatin1Char('"'))) {
        for (const QChar c : face)
            Check(c.unicode() >= 0x80 || c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
                  || c == QLatin1Char(' '));
        for (const QString &word : face.split(QLatin1Char(' '))) {
            Check(!word.isEmpty());
            // One leading hyphen is looked past, so -a passes while -9, -- and a lone hyphen fail.
            const QChar first = word[word.startsWith(QLatin1Char('-')) && word.size() > 1 ? 1 : 0];
            Check(!(first >= QLatin1Char('0') && first <= QLatin1Char('9')) && first != QLatin1Char('-'));
        }
        return face;
    }
    QString family;
    qsizetype i = 1;
    for (; i < face.size() && face[i] != QLatin1Char('"'); ++i) {
        if (face[i] != QLatin1Char('\\')) {
            Check(face[i].unicode() >= 0x20 && face[i].unicode() != 0x7F);
            family += face[i];
            continue;
        }
        // Steps onto the escaped character; a backslash that ends the text fails.
        Check(++i < face.size());
        qsizetype hex = i;
        while (hex < face.size() && hex - i < 6 && QStringLiteral("0123456789abcdefABCDEF").contains(face[hex]))
            ++hex;
        if (hex == i) {
            family += face[i];
            continue;
        }
        family += QChar(char16_t(face.mid(i, hex - i).toUInt(nullptr, 16)));
        // Leaves i on the last character used, since the loop adds one. One space after the digits
        // belongs to the escape: \22 followed by a space and A reads as a quote and then A.
        i = hex < face.size() && face[hex] == QLatin1Char(' ') ? hex : hex - 1;
    }
    // The closing quote must be the last character: an unclosed string leaves i at face.size(),
    // and text after the quote leaves it short.
    Check(i == face.size() - 1);
    return family;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields apart by NUL: the size, the sample, then font names. A line edit holds no line break.
    QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    input.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList fields = input.split(QChar(0));
    while (fields.size() < 2)
        fields << QString();
    const QString sizeText = fields.takeFirst();
    const QString sample = fields.takeFirst();

    FontSelection table;
    QStringList ticked;
    for (const QString &name : std::as_const(fields)) {
        // A repeated name is ticked and counted again, so the page must list it once for each
        // time.
        if (name.isEmpty() || ticked.size() == kSelectedFontSlots)
            continue;
        ApplyFontCheck(table, name, true);
        ticked << name;
    }

    const QString page = ComparisonPageText(table, sizeText, sample);
    QStringList lines = page.split(QStringLiteral("\r\n"));
    // The last line also ends in CR LF, so the split leaves one empty piece; with no fonts an
    // empty page gives the same.
    Check(lines.takeLast().isEmpty());
    Check(lines.size() == 2 * ticked.size());
    for (int i = 0; i < ticked.size(); ++i) {
        const QString &name = lines[2 * i];
        const QString &sampleLine = lines[2 * i + 1];
        Check(name.startsWith(QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>%1\u3000").arg(i + 1)));
        Check(name.endsWith(QStringLiteral("</SPAN><br>")));
        const QString face = Attribute(sampleLine, QStringLiteral("<font face='"));
        const QString style = Attribute(sampleLine, QStringLiteral("<SPAN STYLE='"));
        // The fixed prefix is 13 characters long; a style that starts otherwise, or is shorter,
        // differs from the rebuilt text.
        Check(style == QStringLiteral(" FONT-SIZE : ") + style.mid(13));
        Check(style.endsWith(QStringLiteral("PT ; ")));
        for (const QString &value : {face, style})
            for (const QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"')})
                Check(!value.contains(c));
        // The sample stands in the page as typed, markup included, unlike the names and the size.
        Check(sampleLine.endsWith(sample + QStringLiteral("</font></SPAN><br>")));
        // The HTML escapes are undone before the CSS ones, as a browser reads the attribute.
        Check(FamilyOf(Unescaped(face)) == ticked[i]);
        // The first U+3000 is the separator, even when the name holds more; the 11 below is the
        // length of </SPAN><br>.
        const qsizetype shown = name.indexOf(QChar(0x3000)) + 1;
        const QString nameText = name.mid(shown, name.size() - shown - 11);
        for (const QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\'')})
            Check(!nameText.contains(c));
        Check(Unescaped(nameText) == ticked[i]);
        // Takes off the prefix and the 5 characters of "PT ; ": a style of 20 characters for size
        // 12 leaves 2.
        Check(Unescaped(style.mid(13, style.size() - 13 - 5)) == sizeText);
    }
    return 0;
}
