// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"

#include "core/filewrite.h"
#include "core/narrowtext.h"

#include <QDir>
#include <QStringBuilder>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Keeps a font name or size from ending its attribute early. Ordinary names pass unchanged.
QString EscapeAttribute(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString UnescapeAttribute(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return plain;
}

const QString kLabelStart = QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>");
const QString kLabelEnd = QStringLiteral("</SPAN><br>");
const QString kSampleStart = QStringLiteral("<SPAN STYLE=' FONT-SIZE : ");

bool IsNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

bool IsNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return IsNameStart(c) || u == '-' || (u >= '0' && u <= '9');
}

// A CSS identifier: letters, digits, "_", "-" and anything outside ASCII, starting with a
// letter, "_" or one "-" before a letter.
bool IsIdentifier(QStringView word)
{
    const qsizetype start = word.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (word.size() <= start || !IsNameStart(word[start]))
        return false;
    for (qsizetype i = start; i < word.size(); ++i)
        if (!IsNameCharacter(word[i]))
            return false;
    return true;
}

const QLatin1String kCssWideKeywords[] = {QLatin1String("inherit"),      QLatin1String("initial"),
                                          QLatin1String("unset"),        QLatin1String("revert"),
                                          QLatin1String("revert-layer"), QLatin1String("default")};
const QLatin1String kGenericFamilies[] = {
    QLatin1String("serif"),      QLatin1String("sans-serif"),    QLatin1String("cursive"),
    QLatin1String("fantasy"),    QLatin1String("monospace"),     QLatin1String("system-ui"),
    QLatin1String("math"),       QLatin1String("emoji"),         QLatin1String("fangsong"),
    QLatin1String("ui-serif"),   QLatin1String("ui-sans-serif"), QLatin1String("ui-monospace"),
    QLatin1String("ui-rounded"), QLatin1String("-webkit-body"),  QLatin1String("-webkit-pictograph")};

template <std::size_t N>
bool IsKeyword(QStringView word, const QLatin1String (&keywords)[N])
{
    for (const QLatin1String keyword : keywords)
        if (word.size() == keyword.size() && word.compare(keyword, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether a font-family list reads the name, unquoted, as this very family: words that are
// identifiers, one space apart, and no word the list would take for a keyword.
bool IsPlainFamilyName(const QString &name)
{
    for (qsizetype start = 0;;) {
        qsizetype end = name.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = name.size();
        const QStringView word = QStringView(name).mid(start, end - start);
        if (!IsIdentifier(word) || IsKeyword(word, kCssWideKeywords)
            || (start == 0 && IsKeyword(word, kGenericFamilies)))
            return false;
        if (end == name.size())
            return true;
        start = end + 1;
    }
}

}  // namespace

QString CssString(const QString &name)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString FaceAttributeValue(const QString &name)
{
    return IsPlainFamilyName(name) ? name : CssString(name);
}

namespace {

// The face attribute is read as a CSS font-family list, which drops a name that is not made of
// plain words (one starting with a digit, or holding "+", say) unless it is quoted.
QString FaceAttribute(const QString &name)
{
    return EscapeAttribute(FaceAttributeValue(name));
}

// The page is printed as one item, and the print statement ends its item with a line end.
void PrintPage(const QString &directory, const QString &pageText)
{
    WriteWholeFile(ComparisonPagePath(directory), ToNarrow(pageText + kCrLf), Durability::Replaceable);
}

}  // namespace

QString ComparisonPagePath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("url.html"));
}

QString ComparisonPageText(const FontSelection &selectedFonts, const QString &sizeText, const QString &sampleText)
{
    const QString size = EscapeAttribute(sizeText);
    QString page;
    page.reserve(SelectedFontCount(selectedFonts) * (sampleText.size() + size.size() + 200));
    for (int i = 1; i <= kSelectedFontSlots; ++i) {
        if (selectedFonts[i].isEmpty())
            continue;
        page += QLatin1String("<SPAN STYLE=' FONT-SIZE : 10PT ; '>") % QString::number(i) % QChar(0x3000)
            % EscapeAttribute(selectedFonts[i]) % QLatin1String("</SPAN><br>") % kCrLf
            % QLatin1String("<SPAN STYLE=' FONT-SIZE : ") % size % QLatin1String("PT ; '><font face='")
            % FaceAttribute(selectedFonts[i]) % QLatin1String("'>") % sampleText % QLatin1String("</font></SPAN><br>")
            % kCrLf;
    }
    return page;
}

FontSelection FontsOfComparisonPage(const QString &pageText)
{
    FontSelection fonts;
    const QStringList lines = pageText.split(kCrLf);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!line.startsWith(kLabelStart) || !line.endsWith(kLabelEnd) || !lines.at(i + 1).startsWith(kSampleStart))
            continue;
        const QString label = line.mid(kLabelStart.size(), line.size() - kLabelStart.size() - kLabelEnd.size());
        const qsizetype space = label.indexOf(QChar(0x3000));
        bool number = false;
        const int slot = space > 0 ? label.left(space).toInt(&number) : 0;
        if (!number || slot < 1 || slot > kSelectedFontSlots || !label.left(space).front().isDigit())
            continue;
        const QString name = UnescapeAttribute(label.mid(space + 1));
        if (!name.isEmpty() && fonts[slot].isEmpty())
            fonts[slot] = name;
        ++i;
    }
    return fonts;
}

QString ReadComparisonPage(const QString &directory)
{
    constexpr qint64 kLargestPage = 16 * 1024 * 1024;
    const std::optional<QByteArray> page = ReadRegularFile(ComparisonPagePath(directory), kLargestPage);
    return page ? FromNarrow(*page) : QString();
}

QString WriteComparisonPage(const QString &directory, const FontSelection &selectedFonts, const QString &sizeText,
                            const QString &sampleText)
{
    QString text = ComparisonPageText(selectedFonts, sizeText, sampleText);
    PrintPage(directory, text);
    return text;
}

void EmptyComparisonPage(const QString &directory)
{
    PrintPage(directory, QString());
}

void EnsureComparisonPage(const QString &directory)
{
    const QString path = ComparisonPagePath(directory);
    RemoveLeftoverTemporaryFiles(path);
    // The view would wait for ever on a FIFO, and show a directory's listing.
    RequireRegularOrMissing(path);
    CreateFileIfMissing(path, QByteArray());
    // Found now, not at the first tick, when the sample just typed would be lost with the program.
    RequireReplaceable(path);
}
