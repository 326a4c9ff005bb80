#include "ui/layout.h"
#include "testmain.h"

#include <QCoreApplication>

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
        QTest::newRow("wider by 1000") << 15220 << 11175 << 11540 << 8455 << 9895;
        QTest::newRow("taller by 500") << 14220 << 11675 << 10540 << 8955 << 10395;
        QTest::newRow("narrower than the view's corner") << 3000 << 11175 << 0 << 8455 << 9895;
        QTest::newRow("lower than the view's corner") << 14220 << 2000 << 10540 << 0 << 720;
        QTest::newRow("minimised") << 0 << 0 << 0 << 0 << 0;
    }

    void fitToWindow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const FittedSizes sizes = FitToWindow(width, height);
        QTEST(sizes.viewWidth, "viewWidth");
        QTEST(sizes.viewHeight, "viewHeight");
        QTEST(sizes.listHeight, "listHeight");
    }

    void twipsToPixels()
    {
        QCOMPARE(ToPixels(design::kWebBrowser1), QRect(232, 128, 705, 577));
        QCOMPARE(ToPixels(design::kClientWidth), 940);
    }
};

GLYVANTA_TEST_MAIN(LayoutTest, QCoreApplication, (void)0)
#include "tst_layout.moc"
