// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/glyphwindow.h"

#include <QImage>
#include <QPainter>

// What the glyph window's canvas paints, on white, without a screen.
inline QImage Drawing(const GlyphWindow &window)
{
    QImage image(window.Canvas()->sizeHint(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    window.Canvas()->Paint(painter);
    painter.end();
    return image;
}
