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
#include "ui/layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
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
        // Every fifth one has all of the 常用漢字.
        family.coverage = FaceCoverage{family.details.name,
                                       {SetCoverage{QStringLiteral("joyo"), i % 5 == 0 ? 2136 : 2000, 2136}}};
        families << family;
    }
    return std::make_unique<ListFontSource>(families);
}

// Families of which some were opened from files, as the list counts them.
class WithOpenedFonts : public ListFontSource
{
public:
    WithOpenedFonts(const QStringList &names, int opened) : ListFontSource(names), m_opened(names.mid(0, opened)) { }
    QStringList FilesNotInstalled(const QString &family) const override
    {
        return m_opened.contains(family) ? QStringList{QStringLiteral("/fonts/%1.ttf").arg(family)} : QStringList{};
    }

private:
    QStringList m_opened;
};

QRect InkBounds(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Dark(image, x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The size of a label's text drawn whole, without bounds, in the label's font.
QSize WholeTextInk(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    QImage image(metrics.horizontalAdvance(label->text()) + 40, metrics.height() + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(20, 20 + metrics.ascent(), label->text());
    painter.end();
    return InkBounds(image).size();
}

}  // namespace

class WindowUseTest : public QObject
{
    Q_OBJECT
private slots:
    void sizeBoxAppliesTheSize_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("size");
        QTest::newRow("Return after a size typed") << "Return"
                                                   << "44";
        QTest::newRow("Enter after a size typed") << "Enter"
                                                  << "44";
        QTest::newRow("Return after a listed size typed") << "Return"
                                                          << "50";
        QTest::newRow("a size chosen from the list") << "list"
                                                     << "70";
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
            QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                     PageFile({"IPAゴシック"}, "30", "あいうえおABC").toUtf8());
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
        QTest::addColumn<QString>("coverage");
        QTest::newRow("typed, a row near the top") << "family 0" << false << 12 << 12 << "";
        QTest::newRow("常用漢字, a row in the middle") << "" << false << 150 << 150 << "CoverageFilterJoyo";
        QTest::newRow("常用漢字 and Japanese only") << "" << true << 45 << 45 << "CoverageFilterJoyo";
        QTest::newRow("常用漢字 and typed, among thousands")
            << "family 07" << false << 7005 << 7005 << "CoverageFilterJoyo";
        QTest::newRow("typed, among thousands") << "family 099" << false << 9950 << 9950 << "";
        QTest::newRow("Japanese only, among thousands") << "" << true << 7002 << 7002 << "";
        QTest::newRow("typed, a row in the middle") << "family 1" << false << 150 << 150 << "";
        QTest::newRow("Japanese only, a row in the middle") << "" << true << 150 << 150 << "";
        QTest::newRow("Japanese only, the first row") << "" << true << 0 << 0 << "";
        QTest::newRow("both") << "family 2" << true << 252 << 252 << "";
        QTest::newRow("nothing found: the row current before") << "family 1zz" << false << -1 << 100 << "";
    }

    void escapeKeepsTheCurrentRowInView()
    {
        QFETCH(QString, typed);
        QFETCH(bool, japaneseOnly);
        QFETCH(int, current);
        QFETCH(int, expected);
        QFETCH(QString, coverage);
        QTemporaryDir dir;
        const int families = current > 300 ? 10159 : 300;
        Window w(dir.path(), ManyFamilies(families));
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        if (japaneseOnly)
            w.window->findChild<QAction *>(QStringLiteral("JapaneseOnly"))->trigger();
        if (!coverage.isEmpty())
            w.window->findChild<QAction *>(coverage)->trigger();
        if (!typed.isEmpty()) {
            QTest::keyClick(w.window.get(), Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
        }
        if (current >= 0) {
            // Among thousands, the filter's rows come in while the window runs.
            QTRY_VERIFY(!w.Hidden(current));
            w.SetCurrentRow(current);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(w.Visible().size(), families);
        QCOMPARE(QApplication::focusWidget(), w.list);
        QCOMPARE(w.CurrentRow(), expected);
        QTRY_VERIFY(w.list->viewport()->rect().contains(w.RowRect(expected)));
    }

    // The count beside クリア and the red note over the view show their texts whole, in smaller
    // type where needed, and no control moves for them.
    void countAndNoteAreShownWhole_data()
    {
        QTest::addColumn<int>("fonts");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("caption");
        QTest::newRow("4") << 4 << 0 << "インストールフォント　4　個";
        QTest::newRow("312") << 312 << 0 << "インストールフォント　312　個";
        QTest::newRow("4567") << 4567 << 0 << "インストールフォント　4567　個";
        QTest::newRow("10159") << 10159 << 0 << "インストールフォント　10159　個";
        QTest::newRow("10159 and 3 opened") << 10162 << 3 << "インストールフォント　10159　個＋3";
    }

    void countAndNoteAreShownWhole()
    {
        QFETCH(int, fonts);
        QFETCH(int, opened);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<WithOpenedFonts>(NumberedFonts(fonts), opened));
        QVERIFY(w.ShowAndLoad());
        auto *count = w.window->findChild<QLabel *>(QStringLiteral("Label1_0"));
        auto *note = w.window->findChild<QLabel *>(QStringLiteral("Label2"));
        QCOMPARE(count->text(), caption);
        QCOMPARE(count->toolTip(),
                 opened == 0 ? QStringLiteral("インストールされているフォント %1 個").arg(fonts)
                             : QStringLiteral("インストールされているフォント %1 個\n"
                                              "ファイルから開いたフォント %2 個（インストールされていません）")
                                   .arg(fonts - opened)
                                   .arg(opened));
        QCOMPARE(count->pos(), ToPixels(design::kLabel1_0).topLeft());
        QCOMPARE(note->geometry(), ToPixels(design::kLabel2));
        QCOMPARE(w.Button("Command3")->geometry(), ToPixels(design::kCommand3));
        QVERIFY(count->geometry().right() < w.Button("Command3")->x());
        // What the screen shows of each is all of its text.
        for (const QLabel *label : {count, note}) {
            const QSize whole = WholeTextInk(label);
            QVERIFY(whole.isValid());
            // Within a pixel: the label sets its line at a whole pixel, which the drawing above may not.
            QSize shown;
            QTRY_VERIFY2((shown = InkBounds(w.Shot(label)).size(),
                          qAbs(shown.width() - whole.width()) <= 1 && qAbs(shown.height() - whole.height()) <= 1),
                         qPrintable(QStringLiteral("%1: %2x%3 of %4x%5")
                                        .arg(label->objectName())
                                        .arg(shown.width())
                                        .arg(shown.height())
                                        .arg(whole.width())
                                        .arg(whole.height())));
        }
        QVERIFY(QDir().mkpath(QStringLiteral(GLYVANTA_SCREENSHOT_DIR)));
        const QImage shot = w.window->screen()->grabWindow(w.window->winId(), 0, 0, 560, 140).toImage();
        QVERIFY(shot.save(QStringLiteral(GLYVANTA_SCREENSHOT_DIR "/count-%1.png").arg(fonts)));
    }

    // 終了 keeps the first 256 characters: the sample box says so in its tooltip, and in a note
    // under it the first time the text grows past them.
    void longSampleIsToldOnceWhereTheUserTypes()
    {
        QTemporaryDir dir;
        Window w(dir.path(), kFonts);
        QVERIFY(w.ShowAndLoad());
        QCOMPARE(w.text1->toolTip(), QStringLiteral("終了すると、表示させたい文字列の最初の 256 文字が保存されます。"));
        auto *note = w.window->findChild<QLabel *>(QStringLiteral("SampleLengthNote"));
        QVERIFY(note);
        QTest::mouseClick(w.text1, Qt::LeftButton, {}, QPoint(5, w.text1->height() / 2));
        QTRY_COMPARE(QApplication::focusWidget(), w.text1);
        // A surrogate pair is one character, as the cut counts.
        w.text1->setText(QStringLiteral("𠮷") + QString(254, QLatin1Char('x')));
        w.text1->end(false);
        QTest::keyClicks(w.text1, QStringLiteral("y"));
        QVERIFY(!note->isVisible());
        QTest::keyClicks(w.text1, QStringLiteral("z"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("256 文字を超えました。終了時に保存されるのは最初の 256 文字までです。"));
        QVERIFY(note->y() >= w.text1->geometry().bottom());
        QCOMPARE(w.text1->geometry(), ToPixels(design::kText1));
        // Gone with the focus, and not shown again in this run.
        w.combo->setFocus();
        QTRY_VERIFY(!note->isVisible());
        w.text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.text1);
        w.text1->setText(QStringLiteral("short"));
        w.text1->setText(QString(300, QLatin1Char('w')));
        QVERIFY(!note->isVisible());
        // The cut itself is as it was.
        w.Exit();
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("set.ini"))), "[TEXT]\r\nkey1=" + QByteArray(256, 'w') + "\r\n");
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
