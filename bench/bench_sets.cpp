// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saved comparisons and proof sheets, with whatever fonts fontconfig is told to serve:
//   bench_sets open DIR     a set of 200 fonts spread over the list, looked up (median of 5) and
//                           opened in the window (offscreen)
//   bench_sets proof N DIR  proof sheets of N installed faces (repeated where there are fewer),
//                           and DIR/proof-N.glyvanta for `glyvanta --proof`
#include "core/comparisonset.h"
#include "fonts/fontconfigsource.h"
#include "fonts/setfonts.h"
#include "ui/comparisonsets.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"
#include "ui/proofsheets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Takes its own copy, so the caller's list keeps its order. An even count gives the upper of the
// two middle values, and an empty list gives 0. Five timings pick index 2, three pick index 1.
double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// With count 0 the loop ends before the division, leaving a set with no fonts but with the name,
// sample and size; Proof starts from that.
ComparisonSet SpreadSet(const FontSource &fonts, int count)
{
    ComparisonSet set;
    set.name = QStringLiteral("bench");
    set.sample = QStringLiteral("吾輩は猫である。Aa");
    set.size = QStringLiteral("30");
    const int rows = fonts.FontCount();
    // Row i * rows / count steps evenly through the list: 1000 rows and a count of 200 give rows
    // 0, 5, 10 up to 995. The product is taken in 64 bits so that a long list cannot overflow int,
    // and since i < count the result stays below rows.
    for (int i = 0; i < count && i < rows; ++i)
        set.fonts << SetFontOfRow(fonts, fonts.FontName(int(qint64(i) * rows / count)));
    return set;
}

// Times two stages on the same file: the lookup alone, without a window, then the whole opening in
// a window.
int Open(const QString &dir)
{
    FontconfigSource fonts;
    const int rows = fonts.FontCount();
    const QString path = QDir(dir).filePath(QStringLiteral("bench.glyvanta"));
    WriteComparisonSet(path, SpreadSet(fonts, 200));
    QList<double> lookups;
    int byName = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Reading the file is inside the timed part, so the figure covers parsing as well as the
        // search.
        const SetReading reading = ReadComparisonSet(path);
        const QList<SetFontResult> found = FindSetFonts(reading.set->fonts, fonts, true);
        lookups << double(timer.nsecsElapsed()) / 1e6;
        // Overwritten in each run, so the printed number is that of the last one.
        byName = int(std::count_if(found.begin(), found.end(),
                                   [](const SetFontResult &r) { return r.how == SetFontFound::ByPostScript; }));
    }
    std::printf("rows %d: a set of 200 read and its fonts found (%d by PostScript name): %.1f ms (median of 5)\n", rows,
                byName, Median(lookups));

    frmMain window(dir, fonts);
    window.show();
    QList<double> opens;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.OpenComparisonSet(path);
        opens << double(timer.nsecsElapsed()) / 1e6;
        // Runs after the timing is stored: events left pending by one opening are not counted in
        // it, and are handled before the next one starts.
        QCoreApplication::processEvents();
    }
    std::printf(
        "rows %d: a set of 200 opened in the window (ticks, sample, options, page): %.1f ms (median of 5), %d ticked\n",
        rows, Median(opens), SelectedFontCount(window.Selection()));
    return 0;
}

int Proof(int count, const QString &dir)
{
    FontconfigSource fonts;
    QList<SetFont> faces;
    for (int i = 0; i < fonts.FontCount(); ++i)
        for (const FaceFacts &face : fonts.Faces(fonts.FontName(i)))
            if (face.format == QLatin1String("CFF") || face.format == QLatin1String("TrueType")) {
                // The row's entry is only the starting point. Name, file and index are then
                // replaced by this face's own, so a row with several faces gives one entry for
                // each.
                SetFont font = SetFontOfRow(fonts, fonts.FontName(i));
                font.postscript = face.postscriptName;
                font.file = face.file;
                font.index = face.index;
                faces << font;
            }
    ComparisonSet set = SpreadSet(fonts, 0);
    set.options.vertical = true;
    set.options.features = {QStringLiteral("palt")};
    // Wraps round when there are too few: 7 faces and a count of 10 give 0 to 6, then 0, 1, 2. The
    // emptiness test also keeps the remainder from dividing by zero.
    for (int i = 0; i < count && !faces.isEmpty(); ++i)
        set.fonts << faces[i % faces.size()];
    const QString pdf = QDir(dir).filePath(QStringLiteral("proof-%1.pdf").arg(count));
    // The same set for the program's --proof, whose memory is measured from outside.
    WriteComparisonSet(QDir(dir).filePath(QStringLiteral("proof-%1.glyvanta").arg(count)), set);
    QList<double> times;
    ProofOutcome outcome;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The arguments are evaluated inside the timed part, so finding the fonts counts too. Each
        // run writes to the same path.
        outcome = WriteProofSheet(set, ProofFontsOf(set, fonts), ProofPaper::A4, pdf, ProofWordsFamily(fonts));
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf(
        "proof of %d fonts (%lld distinct faces installed), 縦書き palt: %.0f ms (median of 3), %d pages, %lld KiB%s\n",
        count, static_cast<long long>(faces.size()), Median(times), outcome.pages,
        static_cast<long long>(QFileInfo(pdf).size() / 1024), outcome.error.isEmpty() ? "" : " FAILED");
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "%s\n", outcome.error.toUtf8().constData());
    return outcome.error.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("open") && argc == 3) {
        // Comes before the QApplication is constructed, the same order as in bench_session.
        PrepareHtmlView();
        QApplication app(argc, argv);
        return Open(QString::fromLocal8Bit(argv[2]));
    }
    if (mode == QLatin1String("proof") && argc == 4) {
        // Proof opens no window, so this mode does without QApplication and the view's
        // preparation.
        QCoreApplication app(argc, argv);
        return Proof(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));
    }
    std::fprintf(stderr, "usage: bench_sets open DIR | proof N DIR\n");
    return 2;
}
