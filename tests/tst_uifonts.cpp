// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>

namespace {

// Lies beyond U+FFFF, so it takes two UTF-16 units in a QString.
const QString kRare = QStringLiteral("𠮷");

// The window's own font has kana and kanji but not kRare; one other family has it.
QList<FixtureFamily> Families()
{
    return {
        {kRare + QStringLiteral(" Fixture"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, kRare},
        {QStringLiteral("Fixture Gothic"),
         QStringLiteral("フィクスチャゴシック"),
         {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
         {QStringLiteral("Regular")},
         {}},
    };
}

// How much ink the first character of a drawn text leaves: the dark pixels up to the first
// column without any.
double FirstCharacterInk(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QList<int> counts(256, 0);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            ++counts[qGray(grey.pixel(x, y))];
    // The most frequent grey is taken as the background, since a tooltip need not be white. Ink is
    // how much darker a pixel is: on a background of 240, a pixel of 40 adds 200/255, about 0.78.
    const int background = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    double ink = 0;
    bool started = false;
    for (int x = 0; x < grey.width(); ++x) {
        double column = 0;
        for (int y = 0; y < grey.height(); ++y)
            column += qMax(0, background - qGray(grey.pixel(x, y))) / 255.0;
        // Columns with only a trace of ink neither start the character nor keep it going. A glyph
        // with an empty column inside would be counted up to that gap.
        if (column > 0.05)
            started = true;
        else if (started)
            break;
        ink += column;
    }
    return ink;
}

double InkOf(const QFont &font, const QString &text)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 40), text);
    painter.end();
    return FirstCharacterInk(image);
}

// Qt's tooltip class is private, so it is recognised by its class name.
QLabel *ShownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    return nullptr;
}

}  // namespace

class UiFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void toolTipsDrawWhatTheWindowsFontLacks()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        const QString family = kRare + QStringLiteral(" Fixture");
        QVERIFY(!w.source->HasAllCharacters(w.window->font().family(), kRare));
        QVERIFY(w.source->HasAllCharacters(family, kRare));
        QVERIFY(w.ShowAndLoad());
        const int row = w.Row(family);
        QVERIFY(row >= 0);
        w.ClickText(row);
        QCOMPARE(w.text2->toolTip(), family);

        // The tooltip of the preview names the family, as the mouse resting on it shows it.
        const QPoint at = w.text2->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, w.text2->mapToGlobal(at));
        QApplication::sendEvent(w.text2, &help);
        QTRY_VERIFY(ShownToolTip());
        QLabel *tip = ShownToolTip();
        QCOMPARE(tip->text(), family);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        // Inside the tooltip's frame.
        const QImage grabbed = tip->grab().toImage();
        const double shown = FirstCharacterInk(grabbed.copy(grabbed.rect().adjusted(2, 2, -2, -2)));

        // The character as the family that has it draws it, and the box of the window's font.
        QFont rare(family);
        rare.setPixelSize(tip->fontInfo().pixelSize());
        QFont box(w.window->font().family());
        box.setPixelSize(tip->fontInfo().pixelSize());
        box.setStyleStrategy(QFont::NoFontMerging);
        const double drawn = InkOf(rare, kRare);
        const double missing = InkOf(box, kRare);
        QVERIFY2(missing > 2 * drawn, qPrintable(QStringLiteral("%1 %2").arg(drawn).arg(missing)));
        QVERIFY2(
            qAbs(shown - drawn) < 0.3 * drawn,
            qPrintable(
                QStringLiteral("shown %1, drawn by %2 %3, a box %4").arg(shown).arg(family).arg(drawn).arg(missing)));
        QToolTip::hideText();
    }
};

GLYVANTA_TEST_MAIN(UiFontsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_uifonts.moc"
