// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/layout.h"

#include <algorithm>

// Turns design lengths from twips into whole pixels and works out sizes that depend on the window,
// the screen or a row's height. The functions keep no state.
int ToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

QRect ToPixels(const TwipRect &rect)
{
    return QRect(ToPixels(rect.left), ToPixels(rect.top), ToPixels(rect.width), ToPixels(rect.height));
}

FittedSizes FitToWindow(int outerWidth, int outerHeight)
{
    // A window narrower or lower than the view's corner (or a minimised one) would give
    // negative sizes.
    return FittedSizes{
        std::max(0, outerWidth - design::kWebBrowser1.left - 200),
        std::max(0, outerHeight - design::kWebBrowser1.top - 800),
        std::max(0, outerHeight - design::kList1.top - 800),
    };
}

QMargins DesignFrame()
{
    return QMargins(ToPixels(60), ToPixels(450), ToPixels(60), ToPixels(60));
}

QRect FirstClientGeometry(const QSize &designClient, const QMargins &frame, const QRect &available)
{
    const QSize room = available.size().shrunkBy(frame);
    // At least 1 by 1 comes out, even where the frame leaves no room.
    const QSize client = designClient.boundedTo(room).expandedTo(QSize(1, 1));
    const QSize outer = client.grownBy(frame);
    const QPoint frameTopLeft(available.x() + std::max(0, (available.width() - outer.width()) / 2),
                              available.y() + std::max(0, (available.height() - outer.height()) / 2));
    // The centred point is the frame's corner; the client area starts inside it.
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), client);
}

int WholeRowsHeight(int height, int overhead, int rowHeight)
{
    if (rowHeight <= 0 || height <= overhead)
        return std::max(0, height);
    // Integer division drops the partial row: height 105, overhead 5 and rows of 16 give 5 + 6 *
    // 16 = 101.
    return overhead + (height - overhead) / rowHeight * rowHeight;
}
