// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QByteArray>
#include <QStringList>

class FontFileReader;

// The faces that a name of the command line gives: a font file's (read as the window reads it),
// else an installed family's; or, where it gives none, the line of the errors saying why.
struct NamedFaces
{
    QList<FaceFile> faces;
    QByteArray error;
};
NamedFaces FacesOfName(const FontFileReader &reader, const QString &name);
// The errors' line for a name whose faces could not be read after all.
QByteArray DamagedFontLine(const QString &name);

struct CoverageReportResult
{
    QByteArray output;  // UTF-8
    QByteArray errors;
    int exitCode = 0;
};

// For each name, a font file (installed or not; every face of a collection) or else an
// installed family (every face): one tab-separated line per face and set, "face, set id,
// covered, size", then "face, ivs, sequences," with the size empty. Files are read as the window
// reads them, in the same formats. A name that gives no face has a line on the errors saying
// why (a FIFO, a folder, an empty or truncated file, a format not read ...) and exit code 2; the
// others are still reported.
CoverageReportResult CoverageReport(const QStringList &names);
