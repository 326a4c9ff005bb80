// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QPrinter;

// What the print dialog was told besides the pages, which are in the PDF already.
struct PrintSettings
{
    int copies = 1;
    bool collate = true;
    enum class Sides { One, LongEdge, ShortEdge } sides = Sides::One;
    bool colour = true;
};
PrintSettings SettingsOf(const QPrinter &printer);

// The print system's job options for those settings, by the names of IPP.
QList<QPair<QByteArray, QByteArray>> PrintJobOptions(const PrintSettings &settings);

// Hands a PDF to a printer of the print system, which prints it as it stands, text and fonts
// included. Returns why it failed, or nothing.
QString SendPdfToPrinter(const QString &printer, const QString &title, const QByteArray &pdf,
                         const PrintSettings &settings);
