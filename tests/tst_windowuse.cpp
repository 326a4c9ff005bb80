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
#include <QAction>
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

// Many families, every third one Japanese, so that the list scrolls.
std::unique_ptr<FontSource> ManyFamilies(int count)
{
    QList<ListedFamily> families;
    for (int i = 0; i < count; ++i) {
        ListedFamily family;
        family.details.name = QStringLiteral("Family %1").arg(i, count > 1000 ? 5 : 3, 10, QLatin1Char('0'));
        family.details.japanese = i % 3 == 0;
        family.characters = QStringLiteral("あいうえおABC");
        families << family;
    }
    return std::make_unique<ListFontSource>(families);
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

    // The list after Escape: the row that was current stays current and in view, whatever the
    // filter was and wherever the row is.
    void escapeKeepsTheCurrentRowInView_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("japaneseOnly");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("typed, a row near the top") << "family 0" << false << 12 << 12;
        QTest::newRow("typed, among thousands") << "family 099" << false << 9950 << 9950;
        QTest::newRow("Japanese only, among thousands") << "" << true << 7002 << 7002;
        QTest::newRow("typed, a row in the middle") << "family 1" << false << 150 << 150;
        QTest::newRow("Japanese only, a row in the middle") << "" << true << 150 << 150;
        QTest::newRow("Japanese only, the first row") << "" << true << 0 << 0;
        QTest::newRow("both") << "family 2" << true << 252 << 252;
        QTest::newRow("nothing found: the row current before") << "family 1zz" << false << -1 << 100;
    }

    void escapeKeepsTheCurrentRowInView()
    {
        QFETCH(QString, typed);
        QFETCH(bool, japaneseOnly);
        QFETCH(int, current);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const int families = current > 300 ? 10159 : 300;
        Window w(dir.path(), ManyFamilies(families));
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        if (japaneseOnly)
            w.window->findChild<QAction *>(QStringLiteral("JapaneseOnly"))->trigger();
        if (!typed.isEmpty()) {
            QTest::keyClick(w.window.get(), Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
        }
        if (current >= 0) {
            QVERIFY(!w.Hidden(current));
            w.SetCurrentRow(current);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(w.Visible().size(), families);
        QCOMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.CurrentRow(), expected);
        QTRY_VERIFY(w.list->viewport()->rect().contains(w.RowRect(expected)));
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
