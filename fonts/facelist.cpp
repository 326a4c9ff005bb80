// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/facelist.h"

#include "fonts/fontcatalogue.h"
#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"

namespace {

// A value in one field: no tab or line break of its own.
QString Field(QString text)
{
    // Tabs separate the fields and line breaks the rows, so every control character in a value
    // becomes one space and the columns hold.
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

QString Problem(const UnopenedPath &path)
{
    switch (path.problem) {
    case FontFileProblem::Missing:
        return QStringLiteral("no such file or folder");
    case FontFileProblem::LinkLoop:
        return QStringLiteral("links that lead back to themselves");
    case FontFileProblem::Unreadable:
        // The reader's own reason, where it has one, is given in place of the general words.
        return path.reason.isEmpty() ? QStringLiteral("cannot be read") : path.reason;
    case FontFileProblem::Fifo:
    case FontFileProblem::Device:
    case FontFileProblem::Socket:
        return QStringLiteral("not a regular file");
    case FontFileProblem::Empty:
        return QStringLiteral("empty");
    case FontFileProblem::TooLarge:
        return QStringLiteral("too large to be a font");
    case FontFileProblem::NotAFont:
        return QStringLiteral("not a font file");
    case FontFileProblem::OtherFormat:
        return QStringLiteral("not a TrueType, OpenType or WOFF font");
    case FontFileProblem::Truncated:
        return QStringLiteral("cut short");
    case FontFileProblem::Damaged:
        return QStringLiteral("damaged");
    case FontFileProblem::NoFontsInFolder:
        return QStringLiteral("a folder without font files");
    }
    // Reached only by a value outside the cases above, so that an error line still has a reason.
    return QStringLiteral("not a font file");
}

}  // namespace

FaceListResult FaceList(const FontSource &installed, const QStringList &paths)
{
    FaceListResult result;
    OpenedFontSource fonts(installed);
    if (!paths.isEmpty()) {
        const FontFileReading reading = ReadFontPaths(paths);
        // The opened faces must be added before the rows are listed: ListInstalledFonts and every
        // lookup in the loop below ask this one source, not the installed one.
        fonts.Add(reading.faces);
        for (const UnopenedPath &path : reading.unopened) {
            result.errors += QStringLiteral("glyvanta: %1: %2\n").arg(path.path, Problem(path)).toUtf8();
            // Only the exit code remembers the failure; the faces that were read are already
            // added, and the listing goes on.
            result.exitCode = 2;
        }
    }
    QString lines;
    for (const QString &name : ListInstalledFonts(fonts)) {
        const FamilyDetails details = fonts.Details(name);
        const QList<FaceFacts> faces = fonts.Faces(name);
        // value(0) gives a default FaceFacts when the row has no faces, where first() would not be
        // allowed, so the row is still written.
        const FaceFacts face = faces.value(0);
        // The family falls back in steps: with family empty and legacyFamily "Sample Light" the
        // field is "Sample Light", and with both empty it is the row's own name.
        const QString family = !face.family.isEmpty() ? face.family
            : !face.legacyFamily.isEmpty()            ? face.legacyFamily
                                                      : name;
        // Ten fields, whose order is what a reader of the output relies on. Text goes through
        // Field, while numbers need no cleaning; the two yes-or-no values are cast to int to print
        // as 0 or 1. A single file that is not installed is enough to mark the row opened.
        lines += QStringList{Field(name),
                             Field(family),
                             Field(face.style),
                             QString::number(face.weight),
                             QString::number(face.width),
                             QString::number(int(face.italic)),
                             QString::number(int(KeptAsJapanese(fonts, details))),
                             fonts.FilesNotInstalled(name).isEmpty() ? QStringLiteral("installed")
                                                                     : QStringLiteral("opened"),
                             Field(face.file),
                             QString::number(face.index)}
                     .join(QLatin1Char('\t'));
        // join puts tabs only between fields, so the row is ended here, the last one included.
        lines += QLatin1Char('\n');
    }
    result.output = lines.toUtf8();
    return result;
}
