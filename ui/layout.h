// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Lengths in the window's design are in twips (1/1440 inch); 15 of them make one
// device-independent pixel, and Qt's high-DPI scaling does the rest.
constexpr int kTwipsPerPixel = 15;

struct TwipRect
{
    int left;
    int top;
    int width;
    int height;
};

namespace design {
constexpr int kClientWidth = 14100;
constexpr int kClientHeight = 10665;
constexpr TwipRect kLabel1_0{120, 240, 2415, 255};
constexpr TwipRect kList1{120, 480, 3255, 10050};
constexpr TwipRect kLabel1_1{3480, 120, 3735, 255};
constexpr TwipRect kText1{3480, 360, 5055, 375};
constexpr TwipRect kLabel1_2{3480, 840, 4095, 255};
constexpr TwipRect kText2{3480, 1080, 10575, 630};
constexpr TwipRect kLabel2{3480, 1725, 8055, 255};
constexpr TwipRect kWebBrowser1{3480, 1920, 10575, 8655};
constexpr TwipRect kCommand3{2760, 240, 735, 255};
constexpr TwipRect kLabel1_3{8760, 120, 975, 255};
constexpr TwipRect kCombo1{8760, 360, 855, 300};
constexpr TwipRect kLabel1_4{9720, 435, 375, 255};
constexpr TwipRect kCommand1{10440, 240, 1215, 495};
constexpr TwipRect kCommand2{11880, 240, 1215, 495};
}  // namespace design

int ToPixels(int twips);
QRect ToPixels(const TwipRect &rect);

// What a resize changes, in twips: the view's width and height and the list's height.
struct FittedSizes
{
    int viewWidth;
    int viewHeight;
    int listHeight;
};

// From the window's outer size in twips. Nothing comes out below zero.
FittedSizes FitToWindow(int outerWidth, int outerHeight);

// The frame the design counts with until the window manager has put its own round the window:
// 60 twips at the sides and below, 450 above.
QMargins DesignFrame();

// Where the window first stands: the design's client size, or the largest that fits the free
// area of the screen with the frame round it; the framed window centred in that area, and never
// above or left of it, where its caption could not be reached.
QRect FirstClientGeometry(const QSize &designClient, const QMargins &frame, const QRect &available);

// A list's height cut to its frame (and scroll bar) and a whole number of rows.
int WholeRowsHeight(int height, int overhead, int rowHeight);
