// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/facerules.h"

QString FaceRules(const QString &row, const QList<FaceFacts> &faces)
{
    bool ownName = false;
    for (const FaceFacts &face : faces)
        ownName = ownName || (!face.family.isEmpty() && face.family != row);
    if (!ownName)
        return QString();
    QString rules;
    for (const FaceFacts &face : faces) {
        QStringList sources;
        for (const QString &name : {face.fullName, face.postscriptName})
            if (!name.isEmpty())
                sources.append(QStringLiteral("local(%1)").arg(CssString(name)));
        if (sources.isEmpty())
            continue;
        rules += QStringLiteral("@font-face { font-family: %1; src: %2; font-weight: %3; font-style: %4; font-stretch: %5%; }\n")
                     .arg(CssString(row), sources.join(QStringLiteral(", ")))
                     .arg(face.weight)
                     .arg(face.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                     .arg(face.width);
    }
    return rules;
}
