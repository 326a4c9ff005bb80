// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/coveragetext.h"

#include <QStringList>

namespace {

// Turns coverage counts into the short Japanese strings a user reads: a one-line summary of a
// face, the names of character sets, and counts, percentages and code points. The functions keep
// no state and read only their arguments and the constant tables here. Numbers that may run to
// thousands go through one grouping helper, so they look alike wherever they are shown.
const QString kSeparator = QStringLiteral(" · ");
// In order of level: index n is level n + 1, which CoverageLine counts on for both its numbers and
// its lookups.
const char *const kLevels[] = {"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4"};

// In threes with commas, whatever the locale.
QString Grouped(int number)
{
    QString digits = QString::number(number);
    // Works from the right: 14664 has five digits, so one comma goes in at 2, giving 14,664. For a
    // negative number the bound is 1, so -123 doesn't become -,123.
    for (qsizetype at = digits.size() - 3; at > (number < 0 ? 1 : 0); at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

}  // namespace

QString CoverageLine(const FaceCoverage &coverage)
{
    QStringList parts;
    int whole = 0;
    // Stops at the first level not whole, so a whole level above a gap is not counted.
    while (whole < 4) {
        const SetCoverage *level = coverage.set(QString::fromLatin1(kLevels[whole]));
        if (!level || !level->complete())
            break;
        ++whole;
    }
    if (whole > 0)
        parts.append(QStringLiteral("第%1水準まで全字").arg(whole));
    if (const SetCoverage *joyo = coverage.set(QStringLiteral("joyo"))) {
        parts.append(QStringLiteral("常用漢字 %1/%2").arg(joyo->covered).arg(joyo->size));
        // The official forms are counted; a font with 剥 for 剝 says so beside.
        if (coverage.permittedForms > 0)
            parts.append(QStringLiteral("許容字体 %1").arg(coverage.permittedForms));
    }
    // As an index, whole is the first level not covered in full; at 4 there is none left and
    // kLevels would be overrun.
    if (whole < 4) {
        if (const SetCoverage *next = coverage.set(QString::fromLatin1(kLevels[whole])))
            parts.append(
                QStringLiteral("第%1水準 %2/%3").arg(whole + 1).arg(Grouped(next->covered), Grouped(next->size)));
    }
    if (coverage.ideographicSequences > 0)
        parts.append(QStringLiteral("IVS %1").arg(Grouped(coverage.ideographicSequences)));
    return parts.join(kSeparator);
}

QString CharacterSetName(const QString &id)
{
    static const struct
    {
        const char *id;
        const char *name;
    } kNames[] = {
        {"jisx0208-1", "JIS第1水準"},
        {"jisx0208-2", "JIS第2水準"},
        {"jisx0213-3", "JIS第3水準"},
        {"jisx0213-4", "JIS第4水準"},
        {"joyo", "常用漢字"},
        {"jinmeiyo", "人名用漢字"},
        {"kana", "かな"},
        {"symbols", "記号"},
        {"vendor", "機種依存文字 (NEC・IBM)"},
        {"ivs", "異体字シーケンス (IVS)"},
    };
    for (const auto &entry : kNames)
        if (id == QLatin1String(entry.id))
            return QString::fromUtf8(entry.name);
    return id;
}

QString CoverageCount(const SetCoverage &set)
{
    return QStringLiteral("%1 / %2").arg(Grouped(set.covered), Grouped(set.size));
}

QString CoveragePercent(const SetCoverage &set)
{
    if (set.size <= 0)
        return QString();
    if (set.complete())
        return QStringLiteral("100%");
    // Integer division rounds down: 2133 of 2136 gives 998 tenths, shown as 99.8%. The product is
    // made in 64 bits so that it can't overflow an int.
    const qint64 tenths = static_cast<qint64>(set.covered) * 1000 / set.size;
    return QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

QString CodePointText(char32_t code)
{
    // At least four digits, padded with zeros: 0x41 becomes U+0041, while 0x20BB7 keeps its five.
    return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
}

QString GroupedNumber(int number)
{
    return Grouped(number);
}
