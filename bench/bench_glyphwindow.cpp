// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window 文字を比べる with 20 installed Japanese faces and 16 characters: how long it takes
// to open, to answer a zoom and to answer a change of the characters, each until drawn.
#include "fonts/coverage.h"
#include "ui/glyphwindow.h"

#include <QApplication>
#include <QRegion>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures how quickly the glyph comparison window responds, using real installed faces. Each of
// 15 runs makes a new window and takes it through opening, a zoom, a change of text and a full
// drawing into an image, storing the milliseconds of each step in its own list. A second set of 15
// runs fetches the outlines without a window, to show their share of the cost. The medians are
// printed at the end. It needs a display platform that Qt can open windows on.
QList<GlyphFont> JapaneseFaces(int wanted)
{
    QList<GlyphFont> fonts;
    // Earlier families take precedence, and a family may contribute several faces. Faces are
    // numbered from 1 in the order they are added. The result is shorter than wanted when too few
    // of these families are installed.
    for (const char *family : {"IPAexMincho", "IPAexGothic", "IPAMincho", "IPAGothic", "Noto Serif CJK JP",
                               "Noto Sans CJK JP", "Sawarabi Mincho", "Sawarabi Gothic", "M+ 1p", "VL Gothic",
                               "Komatuna", "Motoya L Maruberi", "TakaoMincho", "TakaoGothic"})
        for (const FaceFile &face : InstalledFacesOfFamily(QString::fromUtf8(family)))
            if (fonts.size() < wanted)
                fonts.append({int(fonts.size()) + 1, QString::fromUtf8(family), face});
    return fonts;
}

// The image takes the canvas's full size hint, not the part in sight, so this costs what a copy of
// the whole grid costs.
void Draw(const GlyphWindow &window)
{
    QImage image(window.Canvas()->sizeHint(), QImage::Format_RGB32);
    QPainter painter(&image);
    window.Canvas()->Paint(painter);
}

// Takes its own copy, so sorting leaves the caller's run order intact. For 15 values it returns
// index 7 of the sorted list; for an even count, the upper of the two middle values. An empty list
// gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QList<GlyphFont> fonts = JapaneseFaces(20);
    // Both texts have 16 characters, the number written out in the summary below; keep them in
    // step when changing either.
    const QString first = QStringLiteral("永国東京あいうえおアイウエオ漢字");
    const QString second = QStringLiteral("書語間鷹かきくけこカキクケコ文字");
    // As the window shows them (the part of the grid in sight), and the whole drawing as it is
    // copied or saved.
    std::vector<double> made, open, zoom, characters, whole;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        GlyphWindow window(fonts, first, {QStringLiteral("palt")});
        // The timer keeps running after this reading, so the time in open includes the time in
        // made.
        made.push_back(double(timer.nsecsElapsed()) / 1e6);
        window.show();
        // Pending events, such as those from show(), are handled first. repaint() then draws at
        // once instead of queueing a paint, so the time is read only after the drawing is done.
        QCoreApplication::processEvents();
        window.Canvas()->repaint();
        if (run == 0)
            std::printf("in sight: %d x %d px of %d x %d\n", window.Canvas()->visibleRegion().boundingRect().width(),
                        window.Canvas()->visibleRegion().boundingRect().height(), window.Canvas()->width(),
                        window.Canvas()->height());
        open.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        // The timer was restarted, so this covers the zoom alone. Even runs go to 200, odd runs to
        // 256.
        window.SetZoom(run % 2 ? 256 : 200);
        QCoreApplication::processEvents();
        window.Canvas()->repaint();
        zoom.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        window.SetText(run % 2 ? first : second);
        QCoreApplication::processEvents();
        window.Canvas()->repaint();
        characters.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        Draw(window);
        whole.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> outlines;
    const QStringList list = GlyphCharacters(first, 32);
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        // One reading covers all the faces together, not a single face.
        for (const GlyphFont &font : fonts)
            GlyphOutlines(font.face, list, {QStringLiteral("palt")});
        outlines.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("outlines alone (20 faces opened)     %7.1f ms\n", Median(outlines));
    // The face count is the real one, which can be below the 20 asked for.
    std::printf("faces %d, characters 16, median of 15 runs\n", int(fonts.size()));
    std::printf("open (measures, outlines, drawing)  %7.1f ms\n", Median(open));
    std::printf("  of which the window made           %7.1f ms\n", Median(made));
    std::printf("zoom to another size, drawn          %7.1f ms\n", Median(zoom));
    std::printf("other characters, drawn              %7.1f ms\n", Median(characters));
    std::printf("the whole drawing (copy, save)       %7.1f ms\n", Median(whole));
    return 0;
}
