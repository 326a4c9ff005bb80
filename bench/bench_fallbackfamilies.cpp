// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether QFont::setFamilies could stand in for the cut of Qt's fallback search in the preview:
// the first layout of a sample that the font lacks characters of, in each of COUNT families,
// with the family alone (as the preview sets it) and with setFamilies({family, STAND_IN}) (a
// stand-in that has the characters). bench_fallbackfamilies has the program's interposers (the
// cut), bench_fallbackfamilies_plain has none. Prints the median and slowest layout, and which
// family drew each run of the last layout.
// usage: bench_fallbackfamilies family|families COUNT STAND_IN [PREFIX]

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    const bool families = arguments[1] == QStringLiteral("families");
    const int count = arguments[2].toInt();
    const QString standIn = arguments[3];
    const QString prefix = arguments.value(4, QStringLiteral("Bench Family"));
    QStringList names;
    for (const QString &family : QFontDatabase::families())
        if (family.startsWith(prefix) && names.size() < count)
            names << family;
    const QString sample = QStringLiteral("Aaあア漢字");
    std::vector<double> times;
    QStringList drawnBy;
    for (const QString &name : names) {
        QFont font(name, 24);
        if (families)
            font.setFamilies({name, standIn});
        QElapsedTimer timer;
        timer.start();
        QTextLayout layout(sample, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        drawnBy.clear();
        for (const QGlyphRun &run : runs)
            drawnBy << QStringLiteral("%1 x%2").arg(run.rawFont().familyName()).arg(run.glyphIndexes().size());
    }
    if (times.empty())
        return 1;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("families=%zu first_ms=%.1f median_ms=%.1f slowest_ms=%.1f\nlast: %s\n", times.size(), times.front(),
                sorted[sorted.size() / 2], sorted.back(), drawnBy.join(QStringLiteral(", ")).toUtf8().constData());
    return 0;
}
