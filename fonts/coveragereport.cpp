// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/coveragereport.h"

#include "fonts/coverage.h"

#include <QFileInfo>

namespace {

// A face's name in one field: no tab or line break of its own.
QString Field(QString name)
{
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return name;
}

QList<FaceFile> FacesNamed(const QString &name)
{
    if (QFileInfo::exists(name))
        return FacesOfFile(name);
    return InstalledFacesOfFamily(name);
}

} // namespace

CoverageReportResult CoverageReport(const QStringList &names)
{
    CoverageReportResult result;
    for (const QString &name : names) {
        QString lines;
        bool read = false;
        for (const FaceFile &face : FacesNamed(name)) {
            const std::optional<FaceCoverage> coverage = CoverageOfFace(face);
            if (!coverage)
                continue;
            read = true;
            const QString faceName = Field(coverage->name);
            for (const SetCoverage &set : coverage->sets)
                lines += QStringLiteral("%1\t%2\t%3\t%4\n").arg(faceName, set.id).arg(set.covered).arg(set.size);
            lines += QStringLiteral("%1\tivs\t%2\t\n").arg(faceName).arg(coverage->ideographicSequences);
        }
        if (read) {
            result.output += lines.toUtf8();
        } else {
            result.errors += QStringLiteral("glyvanta: %1: neither a readable font file nor an installed family\n")
                                 .arg(name).toUtf8();
            result.exitCode = 2;
        }
    }
    return result;
}
