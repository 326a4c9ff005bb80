// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/coveragereport.h"

#include "core/nativepath.h"
#include "fonts/coverage.h"
#include "fonts/fontfiles.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// A face's name in one field: no tab or line break of its own.
QString Field(QString name)
{
    // Each control character becomes one space: a tab inside a name would otherwise shift the
    // columns after it.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return name;
}

// Whether anything, a dangling link included, stands at the path: then it names a file, not a
// family.
bool AnythingAt(const QString &name)
{
    struct stat info
    {
    };
    // Any failure of lstat counts as nothing there, a parent folder that may not be searched
    // included, and the name is then looked up as a family.
    return ::lstat(NativePath(name).constData(), &info) == 0;
}

// The window's reasons, in the words of the command line.
QString Reason(const UnopenedPath &unopened)
{
    switch (unopened.problem) {
    case FontFileProblem::Missing:
        return QStringLiteral("no such file (a link that leads nowhere)");
    case FontFileProblem::LinkLoop:
        return QStringLiteral("too many levels of links (a loop)");
    case FontFileProblem::Unreadable:
        return QStringLiteral("cannot be read (%1)").arg(unopened.reason);
    case FontFileProblem::Fifo:
        return QStringLiteral("a named pipe (FIFO), not a font file");
    case FontFileProblem::Device:
        return QStringLiteral("a device, not a font file");
    case FontFileProblem::Socket:
        return QStringLiteral("a socket, not a font file");
    case FontFileProblem::Empty:
        return QStringLiteral("an empty file");
    case FontFileProblem::TooLarge:
        return QStringLiteral("too large (files over 1 GiB are not read)");
    case FontFileProblem::NotAFont:
        return QStringLiteral("not a font file");
    case FontFileProblem::OtherFormat:
        return QStringLiteral("a font format that is not read (only TrueType, OpenType, WOFF and WOFF2)");
    case FontFileProblem::Truncated:
        return QStringLiteral("truncated (its tables run past its end)");
    case FontFileProblem::Damaged:
        return QStringLiteral("a damaged font that cannot be read");
    case FontFileProblem::NoFontsInFolder:
        return QStringLiteral("a folder, not a font file");
    }
    // Reached only by a value outside the cases above; having no default lets the compiler warn of
    // a problem left out.
    return {};
}

// Ends in its own line break, so that lines can simply be appended, and is never empty, which is
// how CoverageReport tells that a name failed.
QByteArray ErrorLine(const QString &name, const QString &reason)
{
    // The name as it was given, byte for byte, whether or not it is UTF-8.
    return "glyvanta: " + NativePath(name) + ": " + reason.toUtf8() + "\n";
}

}  // namespace

NamedFaces FacesOfName(const FontFileReader &reader, const QString &name)
{
    NamedFaces named;
    // What stands at the path decides alone: a file named like an installed family is read as a
    // file, and if that fails the family is not tried.
    if (AnythingAt(name)) {
        FontFileReading reading;
        reader.Read(name, reading);
        // One unopened path rejects the whole name: only the first reason is given, and faces read
        // beside it are dropped.
        if (!reading.unopened.isEmpty()) {
            named.error = ErrorLine(name, Reason(reading.unopened.first()));
            return named;
        }
        for (const FontFileFace &face : reading.faces)
            named.faces.append({face.path, face.index});
    } else {
        named.faces = InstalledFacesOfFamily(name);
        if (named.faces.isEmpty())
            named.error = ErrorLine(name, QStringLiteral("neither a font file nor an installed family"));
    }
    return named;
}

QByteArray DamagedFontLine(const QString &name)
{
    // Goes through Reason, so that a font that fails only when its coverage is read gets the same
    // words as one the reader refused.
    return ErrorLine(name, Reason({name, FontFileProblem::Damaged, {}}));
}

CoverageReportResult CoverageReport(const QStringList &names)
{
    CoverageReportResult result;
    // The window's reader: the same formats, refused for the same reasons.
    const FontFileReader reader;
    // A name that fails sets exit code 2 and the loop goes on; nothing sets the code back, so one
    // failure among many still shows.
    for (const QString &name : names) {
        const NamedFaces named = FacesOfName(reader, name);
        if (!named.error.isEmpty()) {
            result.errors += named.error;
            result.exitCode = 2;
            continue;
        }
        QString lines;
        // Set once any face of the name gives its coverage. Faces that give none are passed over
        // without an error as long as another is read; when none is, or the name had no faces, it
        // gets the damaged line.
        bool read = false;
        for (const FaceFile &face : named.faces) {
            const std::optional<FaceCoverage> coverage = CoverageOfFace(face);
            if (!coverage)
                continue;
            read = true;
            const QString faceName = Field(coverage->name);
            for (const SetCoverage &set : coverage->sets)
                lines += QStringLiteral("%1\t%2\t%3\t%4\n").arg(faceName, set.id).arg(set.covered).arg(set.size);
            // The tab at the end leaves an empty fourth field, so these lines have as many fields
            // as the set lines. A face without sequences gets the line too, with 0.
            lines += QStringLiteral("%1\tivs\t%2\t\n").arg(faceName).arg(coverage->ideographicSequences);
        }
        if (read) {
            result.output += lines.toUtf8();
        } else {
            result.errors += DamagedFontLine(name);
            result.exitCode = 2;
        }
    }
    return result;
}
