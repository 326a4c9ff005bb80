// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/facerules.h"

#include <QUrl>

namespace {

QString Style(const FaceFacts &face)
{
    return face.italic ? QStringLiteral("italic") : QStringLiteral("normal");
}

}  // namespace

QString FaceRules(const QString &row, const QList<FaceFacts> &faces)
{
    return FaceRules(row, faces, faces.isEmpty() ? QString() : faces.front().variationSettings);
}

QString FaceRules(const QString &row, const QList<FaceFacts> &faces, const QString &variationSettings)
{
    if (!variationSettings.isEmpty() && !faces.isEmpty() && faces.front().variable
        && (variationSettings != faces.front().variationSettings || faces.front().fromFile)
        && !faces.front().file.isEmpty()) {
        // Coordinates of no instance, or an instance of a file the engine has no names for: the
        // engine applies them only to a font it loaded itself, so the row's own file is loaded
        // under a name of the row's own.
        const FaceFacts &face = faces.front();
        const QString own = row + QStringLiteral(" (axes)");
        const QString file = face.drawnFile.isEmpty() ? face.file : face.drawnFile;
        return QStringLiteral("@font-face { font-family: %1; src: url(%2); }\n"
                              "font[face=%3][face] { font-family: %1; font-weight: normal; font-style: normal; "
                              "font-variation-settings: %4; }\n")
            .arg(CssString(own), CssString(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)),
                 CssString(FaceAttributeValue(row)), variationSettings);
    }
    if (!variationSettings.isEmpty() && !faces.isEmpty() && faces.front().variable) {
        // A variable font is asked for by its family, at the instance's weight, slope, width and
        // coordinates: through local() the engine draws a light instance emboldened. The second
        // attribute selector outweighs the page's own rule for the row's family list.
        const FaceFacts &face = faces.front();
        const QString family = !face.drawnFamily.isEmpty() ? face.drawnFamily
            : !face.legacyFamily.isEmpty()                 ? face.legacyFamily
            : !face.family.isEmpty()                       ? face.family
                                                           : row;
        return QStringLiteral(
                   "font[face=%1][face] { font-family: %2; font-weight: %3; font-style: %4; font-stretch: %5%; "
                   "font-variation-settings: %6; }\n")
            .arg(CssString(FaceAttributeValue(row)), CssString(family))
            .arg(face.weight)
            .arg(Style(face))
            .arg(face.width)
            .arg(variationSettings);
    }
    if (!faces.isEmpty() && !faces.front().drawnFamily.isEmpty()) {
        // A file read again is drawn from the program's copy of the version read, under a family
        // of its own: the engine keeps what it read of a font by its name and file.
        const FaceFacts &face = faces.front();
        return QStringLiteral(
                   "font[face=%1][face] { font-family: %2; font-weight: %3; font-style: %4; font-stretch: %5%; }\n")
            .arg(CssString(FaceAttributeValue(row)), CssString(face.drawnFamily))
            .arg(face.weight)
            .arg(Style(face))
            .arg(face.width);
    }
    bool ownName = false;
    bool familyName = !faces.isEmpty();
    for (const FaceFacts &face : faces) {
        ownName = ownName || (!face.family.isEmpty() && face.family != row)
            || (!face.legacyFamily.isEmpty() && face.legacyFamily != row);
        familyName = familyName && face.legacyFamily == row;
    }
    if (!ownName)
        return QString();
    if (familyName) {
        // The engine finds the face by its family name when asked for the face's own weight, width
        // and slope; a Thin face asked for at the normal weight is drawn emboldened, and so is one
        // named by local().
        const FaceFacts &face = faces.front();
        return QStringLiteral("font[face=%1] { font-weight: %2; font-style: %3; font-stretch: %4%; }\n")
            .arg(CssString(FaceAttributeValue(row)))
            .arg(face.weight)
            .arg(Style(face))
            .arg(face.width);
    }
    QString rules;
    for (const FaceFacts &face : faces) {
        QStringList sources;
        for (const QString &name : {face.fullName, face.postscriptName})
            if (!name.isEmpty())
                sources.append(QStringLiteral("local(%1)").arg(CssString(name)));
        if (sources.isEmpty())
            continue;
        rules += QStringLiteral(
                     "@font-face { font-family: %1; src: %2; font-weight: %3; font-style: %4; font-stretch: %5%; }\n")
                     .arg(CssString(row), sources.join(QStringLiteral(", ")))
                     .arg(face.weight)
                     .arg(Style(face))
                     .arg(face.width);
    }
    return rules;
}

ToolkitFace ToolkitFaceOf(const QString &row, const QList<FaceFacts> &faces)
{
    if (faces.isEmpty())
        return {row};
    const FaceFacts &face = faces.front();
    // A row named by full names is no family the toolkit knows.
    const QString family = !face.drawnFamily.isEmpty()            ? face.drawnFamily
        : face.legacyFamily.isEmpty() || face.legacyFamily == row ? row
                                                                  : face.legacyFamily;
    if (face.fromFile && face.variable && (face.index >> 16) != 0) {
        ToolkitFace instance{family};
        instance.defaultInstanceOnly = true;
        return instance;
    }
    return {family, face.weight, face.italic, face.width};
}
