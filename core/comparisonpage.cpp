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
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        case '\'': escaped += QLatin1String("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The page is printed as one item, and the print statement ends its item with a line end.
void PrintPage(const QString &directory, const QString &pageText)
{
    WriteWholeFile(ComparisonPagePath(directory), ToNarrow(pageText + kCrLf), Durability::Replaceable);
}

} // namespace

QString ComparisonPagePath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("url.html"));
}

QString ComparisonPageText(const FontSelection &selectedFonts, const QString &sizeText,
                           const QString &sampleText)
{
    const QString size = EscapeAttribute(sizeText);
    QString page;
    page.reserve(SelectedFontCount(selectedFonts) * (sampleText.size() + size.size() + 200));
    for (int i = 1; i <= kSelectedFontSlots; ++i) {
        if (selectedFonts[i].isEmpty())
            continue;
        const QString face = EscapeAttribute(selectedFonts[i]);
        page += QLatin1String("<SPAN STYLE=' FONT-SIZE : 10PT ; '>") % QString::number(i)
                % QChar(0x3000) % face % QLatin1String("</SPAN><br>") % kCrLf
                % QLatin1String("<SPAN STYLE=' FONT-SIZE : ") % size
                % QLatin1String("PT ; '><font face='") % face % QLatin1String("'>") % sampleText
                % QLatin1String("</font></SPAN><br>") % kCrLf;
    }
    return page;
}

void WriteComparisonPage(const QString &directory, const FontSelection &selectedFonts,
                         const QString &sizeText, const QString &sampleText)
{
    PrintPage(directory, ComparisonPageText(selectedFonts, sizeText, sampleText));
}

void EmptyComparisonPage(const QString &directory)
{
    PrintPage(directory, QString());
}

void EnsureComparisonPage(const QString &directory)
{
    CreateFileIfMissing(ComparisonPagePath(directory), QByteArray());
}
