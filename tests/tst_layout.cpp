// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/layout.h"
#include "testmain.h"

#include <QCoreApplication>

// Checks the layout arithmetic without opening a window: sizes fitted to the outer window, the
// first placement on a screen, list heights cut to whole rows, and twips turned into pixels. Each
// of the first three has a _data slot whose rows Qt Test feeds one by one to the slot of the same
// name. The rows pair ordinary sizes with ones too small to fit, where results must stop at a
// floor instead of going negative.
class LayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void fitToWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<int>("listHeight");
        // The design's outer size: the client area plus its frame.
        QTest::newRow("design size") << 14220 << 11175 << 10540 << 8455 << 9895;
        // The view takes all the extra width: 3680 stays beside it, so 15220 - 3680 = 11540.
        QTest::newRow("wider by 1000") << 15220 << 11175 << 11540 << 8455 << 9895;
        // Extra height goes to both: 11675 - 2720 = 8955 for the view, 11675 - 1280 = 10395 for
        // the list.
        QTest::newRow("taller by 500") << 14220 << 11675 << 10540 << 8955 << 10395;
        QTest::newRow("narrower than the view's corner") << 3000 << 11175 << 0 << 8455 << 9895;
        // 2000 - 2720 is below zero and becomes 0, while the list still gets 2000 - 1280 = 720.
        QTest::newRow("lower than the view's corner") << 14220 << 2000 << 10540 << 0 << 720;
        QTest::newRow("minimised") << 0 << 0 << 0 << 0 << 0;
    }

    void fitToWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const FittedSizes sizes = FitToWindow(width, height);
        // QTEST finds the expected value by column name, so a renamed column has to change here
        // too.
        QTEST(sizes.viewWidth, "viewWidth");
        QTEST(sizes.viewHeight, "viewHeight");
        QTEST(sizes.listHeight, "listHeight");
    }

    void firstClientGeometry_data()
    {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("client");
        const QSize design(940, 711);
        const QMargins frame(1, 20, 1, 5);
        // Framed, the window is 942 x 736: (1280 - 942) / 2 + 1 = 170 and (1024 - 736) / 2 + 20 =
        // 164.
        QTest::newRow("fits: the framed window centred")
            << design << frame << QRect(0, 0, 1280, 1024) << QRect(170, 164, 940, 711);
        QTest::newRow("a panel at the top") << design << frame << QRect(0, 40, 1280, 984) << QRect(170, 184, 940, 711);
        // 1920 x 1080 at a scale factor of 1.5, a panel of 28 below.
        QTest::newRow("too low: as tall as fits")
            << design << frame << QRect(0, 0, 1280, 692) << QRect(170, 20, 940, 667);
        // The client gets what the frame leaves: 800 - 2 = 798 and 600 - 25 = 575.
        QTest::newRow("too narrow and too low")
            << design << frame << QRect(100, 50, 800, 600) << QRect(101, 70, 798, 575);
        QTest::newRow("the design's frame before the real one is known")
            << design << QMargins(4, 30, 4, 4) << QRect(0, 0, 1280, 1024) << QRect(170, 169, 940, 711);
        QTest::newRow("no room at all: still at the top left")
            << design << frame << QRect(10, 10, 1, 1) << QRect(11, 30, 1, 1);
    }

    void firstClientGeometry()
    {
        QFETCH(QSize, design);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QTEST(FirstClientGeometry(design, frame, available), "client");
    }

    void wholeRowsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("overhead");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cut");
        // (625 - 2) / 18 is 34 whole rows, and 34 * 18 + 2 = 614.
        QTest::newRow("half a row dropped") << 625 << 2 << 18 << 614;
        QTest::newRow("already whole") << 614 << 2 << 18 << 614;
        QTest::newRow("a scroll bar below") << 625 << 18 << 18 << 612;
        QTest::newRow("less than a row") << 10 << 2 << 18 << 2;
        QTest::newRow("no room for the frame") << 1 << 2 << 18 << 1;
        // A row height of 0 must not be divided by; the height comes back unchanged.
        QTest::newRow("no rows to measure") << 625 << 2 << 0 << 625;
        QTest::newRow("negative") << -5 << 2 << 18 << 0;
    }

    void wholeRowsHeight()
    {
        QFETCH(int, height);
        QFETCH(int, overhead);
        QFETCH(int, row);
        QTEST(WholeRowsHeight(height, overhead, row), "cut");
    }

    void twipsToPixels()
    {
        QCOMPARE(ToPixels(design::kWebBrowser1), QRect(232, 128, 705, 577));
        QCOMPARE(ToPixels(design::kClientWidth), 940);
        // 940 + 4 + 4 = 948 pixels, at 15 twips each the 14220 of the design size above.
        QCOMPARE(DesignFrame(), QMargins(4, 30, 4, 4));
    }
};

GLYVANTA_TEST_MAIN(LayoutTest, QCoreApplication, (void)0)
#include "tst_layout.moc"
