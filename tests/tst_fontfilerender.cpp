#include "ui/fontfileuse.h"
#include "ui/htmlview.h"

#include "fixturefonts.h"
#include "testfiles.h"
#include "testmain.h"
#include "testpage.h"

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
    return {installed, file};
}

constexpr int kFileIndex = 1;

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

} // namespace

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
    }

    void widgetsDrawIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("label") << "label";
        QTest::newRow("line edit") << "line edit";
    }

    void widgetsDrawIt()
    {
        QFETCH(QString, kind);
        std::unique_ptr<QWidget> widget;
        if (kind == QLatin1String("label"))
            widget = std::make_unique<QLabel>(QStringLiteral("A"));
        else
            widget = std::make_unique<QLineEdit>(QStringLiteral("A"));
        QFont font(QStringLiteral("Render From File"));
        font.setPixelSize(kPixels);
        widget->setFont(font);
        widget->setStyleSheet(QStringLiteral("background: white; color: black; border: none"));
        widget->resize(300, 200);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(DarkPixels(widget.get()), SquareArea(kFileIndex)),
                                  qPrintable(QStringLiteral("%1 dark pixels, the file's square has %2")
                                                 .arg(DarkPixels(widget.get())).arg(SquareArea(kFileIndex))),
                                  kTimeout);
    }

    void pageDrawsIt()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("url.html"));
        QVERIFY(WriteAll(page, (QStringLiteral("<body style='margin:0;background:#fff;color:#000'>")
                                + SampleLine(QString::number(kPixels * 3 / 4), QStringLiteral("Render From File"),
                                             QStringLiteral("A")))
                                   .toUtf8()));
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        ComparisonPageView view(nullptr);
        view.resize(300, 200);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.Navigate(page);
        view.Start(profile.get());
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(loaded.wait(kTimeout));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(DarkPixels(&view), SquareArea(kFileIndex)),
                                  qPrintable(QStringLiteral("%1 dark pixels, the file's square has %2")
                                                 .arg(DarkPixels(&view)).arg(SquareArea(kFileIndex))),
                                  kTimeout);
    }
};

GLYVANTA_TEST_MAIN(FontFileRenderTest, QApplication, UseFixtureFonts(RenderFixtures()); PrepareHtmlView())
#include "tst_fontfilerender.moc"
