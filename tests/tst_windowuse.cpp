// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as a user meets it: the size box's keys, the preview of a long sample, the
// texts fitted into their places, the sample's length, and the page checked at start.

#include "core/comparisonpage.h"
#include "testfiles.h"
#include "testmain.h"
#include "testpage.h"
#include "testpixels.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QStringList kFonts{QStringLiteral("IPA明朝"), QStringLiteral("IPAゴシック"), QStringLiteral("DejaVu Serif"),
                         QStringLiteral("DejaVu Sans")};

// Columns of the picture that hold ink, from the left.
int InkColumnsFromLeft(const QImage &image, int width)
{
    int columns = 0;
    for (int x = 0; x < qMin(width, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (Dark(image, x, y)) {
                ++columns;
                break;
            }
    return columns;
}

} // namespace

class WindowUseTest : public QObject
{
    Q_OBJECT
private slots:
    void sizeBoxAppliesTheSize_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("size");
        QTest::newRow("Return after a size typed") << "Return" << "44";
        QTest::newRow("Enter after a size typed") << "Enter" << "44";
        QTest::newRow("Return after a listed size typed") << "Return" << "50";
        QTest::newRow("a size chosen from the list") << "list" << "70";
    }

    void sizeBoxAppliesTheSize()
    {
        QFETCH(QString, how);
        QFETCH(QString, size);
        QTemporaryDir dir;
        Window w(dir.path(), kFonts);
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(1); }));
        int loads = 0;
        QObject::connect(w.view, &QWebEngineView::loadFinished, w.view, [&] { ++loads; });
        if (how == QLatin1String("list")) {
            w.combo->showPopup();
            QAbstractItemView *popup = w.combo->view();
            QTRY_VERIFY(popup->isVisible());
            const QModelIndex item = popup->model()->index(w.combo->findText(size), 0);
            popup->scrollTo(item);
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(item).center());
        } else {
            w.combo->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.combo);
            w.combo->lineEdit()->selectAll();
            QTest::keyClicks(w.combo, size);
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPAゴシック"}, "30", "あいうえおABC").toUtf8());
            if (how == QLatin1String("Return"))
                QTest::keyClick(w.combo, Qt::Key_Return);
            else
                QTest::keyClick(w.combo, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, kViewTimeout);
        QCOMPARE(w.combo->currentText(), size);
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), PageFile({"IPAゴシック"}, size, "あいうえおABC").toUtf8());
        // One action, one new page.
        QTest::qWait(300);
        QCOMPARE(loads, 1);
    }

    void previewShowsTheStartOfALongSample_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("saved sample at start") << true;
        QTest::newRow("typed sample, focus moved on") << false;
    }

    void previewShowsTheStartOfALongSample()
    {
        QFETCH(bool, atStart);
        // Ink at its start only: where the box shows its end, its left side stays blank.
        const QString sample = QStringLiteral("■■■■") + QString(120, QLatin1Char(' ')) + QStringLiteral(".");
        QTemporaryDir dir;
        if (atStart)
            QVERIFY(WriteAll(dir.filePath(QStringLiteral("set.ini")), "[TEXT]\r\nkey1=" + sample.toUtf8() + "\r\n"));
        Window w(dir.path(), kFonts);
        QVERIFY(w.ShowAndLoad());
        if (!atStart) {
            w.text1->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.text1);
            w.text1->setText(sample);
            w.combo->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.combo);
        }
        QCOMPARE(w.text2->text(), sample);
        QTRY_VERIFY2(InkColumnsFromLeft(w.Shot(w.text2), 60) > 20,
                     qPrintable(QString::number(InkColumnsFromLeft(w.Shot(w.text2), 60))));
    }
};

GLYVANTA_TEST_MAIN(WindowUseTest, QApplication, PrepareHtmlView())
#include "tst_windowuse.moc"
