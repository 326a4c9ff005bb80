// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fonts/fontfiles.h"
#include "ui/fontfileuse.h"
#include "ui/htmlview.h"

#include "fixturefonts.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <memory>

namespace {

constexpr int kTimeout = 20000;
constexpr int kPixels = 100;  // the size the text is drawn at

// A family not installed and one installed whose square is of another size. The fixture's
// square of family i is (200 + 60 i) by (400 + 40 i) thousandths of the size.
QList<FixtureFamily> RenderFixtures()
{
    FixtureFamily installed;
    installed.family = QStringLiteral("Fixture Latin");
    FixtureFamily file;
    file.family = QStringLiteral("Render From File");
    file.installed = false;
    FixtureFamily sameName;
    sameName.family = QStringLiteral("Fixture Latin");
    sameName.installed = false;
    FixtureFamily later;
    later.family = QStringLiteral("Opened Later");
    later.installed = false;
    return {installed, file, sameName, later};
}

constexpr int kInstalledIndex = 0;
constexpr int kFileIndex = 1;
constexpr int kSameNameIndex = 2;
constexpr int kLaterIndex = 3;

int SquareArea(int index)
{
    return (200 + 60 * index) * kPixels / 1000 * ((400 + 40 * index) * kPixels / 1000);
}

// The dark pixels of a widget as it is on the screen.
int DarkPixels(QWidget *widget)
{
    const QImage image = widget->screen()->grabWindow(widget->winId()).toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                ++dark;
    return dark;
}

bool Near(int pixels, int area)
{
    return pixels > area * 9 / 10 && pixels < area * 11 / 10;
}

QString FileFixture()
{
    return FixtureFilesDirectory() + QStringLiteral("/fixture001-0.ttf");
}

}  // namespace

// The squares of a font file that is not installed are drawn by Qt's widgets and by the HTML
// view of the same process once the file is made known, the page naming the font alone.
class FontFileRenderTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt has read the installed fonts before the file comes.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Fixture Latin")));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Render From File")));
        QVERIFY(UseFontFile(FileFixture()));
        // A file with the name of an installed font comes under a name of its own.
        const FontFileReading sameName = ReadFontPaths({FixtureFilesDirectory() + QStringLiteral("/fixture002-0.ttf")});
        QCOMPARE(sameName.faces.size(), 1);
        QCOMPARE(sameName.faces.at(0).family, QStringLiteral("Fixture Latin"));
        const QString renamed = FaceUnderOtherName(sameName.faces.at(0), QStringLiteral("Fixture Latin #2")).path;
        QVERIFY(renamed.startsWith(QStringLiteral("/proc/")));
        QVERIFY(UseFontFile(renamed));
        const FontFileReading copy = ReadFontPaths({renamed});
        QCOMPARE(copy.faces.size(), 1);
        QCOMPARE(copy.faces.at(0).family, QStringLiteral("Fixture Latin #2"));
        QCOMPARE(copy.faces.at(0).japaneseFamily, QString());
        QCOMPARE(copy.faces.at(0).style, QStringLiteral("Regular"));
    }

    void widgetsDrawIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("index");
        for (const char *kind : {"label", "line edit"}) {
            QTest::addRow("%s, file", kind) << kind << "Render From File" << kFileIndex;
            QTest::addRow("%s, file of an installed name", kind) << kind << "Fixture Latin #2" << kSameNameIndex;
            QTest::addRow("%s, installed", kind) << kind << "Fixture Latin" << kInstalledIndex;
        }
    }

    void widgetsDrawIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, family);
        QFETCH(int, index);
        std::unique_ptr<QWidget> widget;
        if (kind == QLatin1String("label"))
            widget = std::make_unique<QLabel>(QStringLiteral("A"));
        else
            widget = std::make_unique<QLineEdit>(QStringLiteral("A"));
        QFont font(family);
        font.setPixelSize(kPixels);
        widget->setFont(font);
        widget->setStyleSheet(QStringLiteral("background: white; color: black; border: none"));
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(DarkPixels(widget.get()), SquareArea(index)),
                                  qPrintable(QStringLiteral("%1 dark pixels, the font's square has %2")
                                                 .arg(DarkPixels(widget.get()))
                                                 .arg(SquareArea(index))),
                                  kTimeout);
    }

    void pageDrawsIt_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("index");
        QTest::newRow("file") << "Render From File" << kFileIndex;
        QTest::newRow("file of an installed name") << "Fixture Latin #2" << kSameNameIndex;
        QTest::newRow("installed") << "Fixture Latin" << kInstalledIndex;
    }

    void pageDrawsIt()
    {
        QFETCH(QString, family);
        QFETCH(int, index);
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("url.html"));
        // The program's own sample line, without the name line above it.
        FontSelection selection;
        ApplyFontCheck(selection, family, true);
        const QString sample = ComparisonPageText(selection, QString::number(kPixels * 3 / 4), QStringLiteral("A"))
                                   .split(QStringLiteral("\r\n"))
                                   .value(1);
        QVERIFY(sample.contains(QStringLiteral("<font face=")));
        QVERIFY(
            WriteAll(page, (QStringLiteral("<body style='margin:0;background:#fff;color:#000'>") + sample).toUtf8()));
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        ComparisonPageView view(nullptr);
        view.resize(300, 200);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.Navigate(page);
        view.Start(profile.get());
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loaded.wait(kTimeout));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(DarkPixels(&view), SquareArea(index)),
                                  qPrintable(QStringLiteral("%1 dark pixels, the font's square has %2")
                                                 .arg(DarkPixels(&view))
                                                 .arg(SquareArea(index))),
                                  kTimeout);
    }

    // The page a new start shows again names fonts that the old run had opened: once the start
    // has opened them again, the page is drawn in them.
    void aPageShownBeforeItsFontIsOpenedIsDrawnInItThen()
    {
        QTemporaryDir dir;
        FontSelection selection;
        ApplyFontCheck(selection, QStringLiteral("Opened Later"), true);
        const QString sample = ComparisonPageText(selection, QString::number(kPixels * 3 / 4), QStringLiteral("A"))
                                   .split(QStringLiteral("\r\n"))
                                   .value(1);
        QVERIFY(WriteAll(ComparisonPagePath(dir.path()),
                         (QStringLiteral("<body style='margin:0;background:#fff;color:#000'>") + sample).toUtf8()));
        Window w(dir.path(), QStringList{QStringLiteral("Fixture Latin")});
        QVERIFY(w.ShowAndLoad());
        const auto dark = [&] {
            const QImage image = w.Shot(w.view);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
            return count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(dark() > 0, kTimeout);
        QVERIFY(!Near(dark(), SquareArea(kLaterIndex)));

        const QString file = FixtureFilesDirectory() + QStringLiteral("/fixture003-0.ttf");
        QDir::setCurrent(FixtureFilesDirectory());
        w.window->OpenFontPaths({QStringLiteral("fixture003-0.ttf"), file});
        QTRY_VERIFY2_WITH_TIMEOUT(
            Near(dark(), SquareArea(kLaterIndex)),
            qPrintable(
                QStringLiteral("%1 dark pixels, the font's square has %2").arg(dark()).arg(SquareArea(kLaterIndex))),
            kTimeout);
        // What a new start is given to open again: each path once, as the file system names it.
        QCOMPARE(w.window->OpenedPaths(), QStringList{file});
    }
};

GLYVANTA_TEST_MAIN(FontFileRenderTest, QApplication, UseFixtureFonts(RenderFixtures()); PrepareHtmlView())
#include "tst_fontfilerender.moc"
