// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/printjob.h"

#include <QPrinter>

#include <cups/cups.h>

// Carries the print dialog's choices to CUPS. SettingsOf() reduces a QPrinter to plain settings,
// PrintJobOptions() turns those into IPP names and values, and SendPdfToPrinter() submits them
// with the PDF. The submission has a fixed order over the default connection: create the job,
// start its document, write the bytes, finish the document. Each step is checked before the next.
PrintSettings SettingsOf(const QPrinter &printer)
{
    PrintSettings settings;
    settings.copies = printer.copyCount();
    settings.collate = printer.collateCopies();
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        settings.sides = PrintSettings::Sides::LongEdge;
        break;
    case QPrinter::DuplexShortSide:
        settings.sides = PrintSettings::Sides::ShortEdge;
        break;
    // Auto follows the page's orientation: landscape sheets turn on the short edge, others on the
    // long one.
    case QPrinter::DuplexAuto:
        settings.sides = printer.pageLayout().orientation() == QPageLayout::Landscape ? PrintSettings::Sides::ShortEdge
                                                                                      : PrintSettings::Sides::LongEdge;
        break;
    default:
        settings.sides = PrintSettings::Sides::One;
        break;
    }
    settings.colour = printer.colorMode() == QPrinter::Color;
    return settings;
}

QList<QPair<QByteArray, QByteArray>> PrintJobOptions(const PrintSettings &settings)
{
    QList<QPair<QByteArray, QByteArray>> options;
    const auto add = [&](const char *name, const QByteArray &value) {
        options.append(qMakePair(QByteArray(name), value));
    };
    // A count below 1 is sent as 1.
    add("copies", QByteArray::number(qMax(1, settings.copies)));
    // Collation means something only for several copies: 3 collated copies give copies=3 and
    // separate-documents-collated-copies, while 1 copy sends no handling at all.
    if (settings.copies > 1)
        add("multiple-document-handling",
            settings.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    add("sides",
        settings.sides == PrintSettings::Sides::LongEdge        ? "two-sided-long-edge"
            : settings.sides == PrintSettings::Sides::ShortEdge ? "two-sided-short-edge"
                                                                : "one-sided");
    add("print-color-mode", settings.colour ? "color" : "monochrome");
    return options;
}

QString SendPdfToPrinter(const QString &printer, const QString &title, const QByteArray &pdf,
                         const PrintSettings &settings)
{
    // Qt names a printer's instance after a slash; the queue is the part before it.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray name = title.toUtf8();
    cups_option_t *options = nullptr;
    int count = 0;
    // cupsAddOption() may move the array and returns the new count, so both are carried from call
    // to call.
    for (const auto &option : PrintJobOptions(settings))
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &options);
    // Frees the options before a failed return; the path that succeeds frees them itself at the
    // end.
    const auto failure = [&] {
        cupsFreeOptions(count, options);
        return QString::fromUtf8(cupsLastErrorString());
    };
    // CUPS numbers jobs from 1; 0 means that none was created, so there is nothing to cancel.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), name.constData(), count, options);
    if (job == 0)
        return failure();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, name.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob(queue.constData(), job);
        return failure();
    }
    // When writing fails the document is still open on the connection, so it is finished before
    // the job is cancelled.
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData());
        cupsCancelJob(queue.constData(), job);
        return failure();
    }
    // The statuses up to this one are the successful ones, including those where the printer
    // ignored or replaced some option.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) > IPP_STATUS_OK_CONFLICTING)
        return failure();
    cupsFreeOptions(count, options);
    return QString();
}
