// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include <cstdlib>

// What a picture shows, for tests that look at what was drawn: lines of ink, and the size of a
// glyph, which for the fixture fonts is a filled rectangle of the family's own size.

inline bool Dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

inline bool RowHasInk(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (Dark(image, x, y))
            return true;
    return false;
}

// How many lines of ink, rows with dark pixels between rows without, the picture holds.
inline int InkLines(const QImage &image)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = RowHasInk(image, y);
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

// The first glyph of the band-th line of ink (from 0), or an empty size when there is none.
inline QSize FirstGlyph(const QImage &image, int band)
{
    int top = -1;
    int bottom = -1;
    int found = -1;
    for (int y = 0; y <= image.height() && found < band; ++y) {
        const bool ink = y < image.height() && RowHasInk(image, y);
        if (ink && top < 0)
            top = y;
        if (!ink && top >= 0) {
            if (++found == band)
                bottom = y;
            else
                top = -1;
        }
    }
    if (bottom < 0)
        return QSize();
    int left = -1;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = Dark(image, x, y);
        if (ink && left < 0)
            left = x;
        if (!ink && left >= 0)
            return QSize(x - left, bottom - top);
    }
    return QSize();
}

// The size of the glyph Qt draws for the character in the family at the pixel size.
inline QSize GlyphDrawnByQt(const QString &family, int pixelSize, const QString &character = QStringLiteral("a"))
{
    QImage image(3 * pixelSize, 3 * pixelSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(pixelSize / 2, 2 * pixelSize), character);
    painter.end();
    return FirstGlyph(image, 0);
}

inline bool Near(const QSize &a, const QSize &b)
{
    return std::abs(a.width() - b.width()) <= 2 && std::abs(a.height() - b.height()) <= 2;
}
