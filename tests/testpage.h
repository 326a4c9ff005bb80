// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The page's two lines per font, spelt out here rather than taken from the writer under test.
inline QString NameLine(int number, const QString &face)
{
    return QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>%1\u3000%2</SPAN><br>\r\n").arg(number).arg(face);
}

inline QString SampleLine(const QString &size, const QString &face, const QString &sample)
{
    return QStringLiteral("<SPAN STYLE=' FONT-SIZE : %1PT ; '><font face='%2'>%3</font></SPAN><br>\r\n")
        .arg(size, face, sample);
}

// The whole page file for fonts in slots 1, 2, ... whose names need no escaping.
inline QString PageFile(const QStringList &fonts, const QString &size, const QString &sample)
{
    QString page;
    for (int i = 0; i < fonts.size(); ++i)
        page += NameLine(i + 1, fonts[i]) + SampleLine(size, fonts[i], sample);
    return page + QStringLiteral("\r\n");
}
