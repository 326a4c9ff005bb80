// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pageoptions.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "fonts/japanesefallback.h"
#include "testmain.h"
#include "testpixels.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString kFlat = QStringLiteral("Fixture Flat Kanji");
const QString kUpright = QStringLiteral("Fixture Upright Mincho");
const QString kLatin = QStringLiteral("Fixture Latin Only");
const QString kUprightRow = QStringLiteral("フィクスチャ縦明朝");
const QString kSecondRow = QStringLiteral("フィクスチャ第二明朝");

// The first kanji font fontconfig ranks without a Japanese locale (file order) has vertical
// advances of zero, as WenQuanYi Zen Hei has; a Japanese font with vertical metrics comes later,
// and so do a Chinese one, a Japanese one without a regular face and a second that has both.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    FixtureFamily flat;
    flat.family = kFlat;
    flat.japaneseName = QStringLiteral("フィクスチャ平");
    flat.coverage = japanese;
    flat.verticalAdvance = 0;
    FixtureFamily latin;
    latin.family = kLatin;
    FixtureFamily chinese;
    chinese.family = QStringLiteral("Fixture Hei SC");
    chinese.coverage = japanese;
    chinese.languages = {QStringLiteral("zh")};
    chinese.codepages = {18};
    chinese.verticalAdvance = 1000;
    FixtureFamily light;
    light.family = QStringLiteral("Fixture Light Gothic");
    light.japaneseName = QStringLiteral("フィクスチャ細");
    light.coverage = japanese;
    light.styles = {QStringLiteral("Light")};
    light.verticalAdvance = 1000;
    FixtureFamily upright;
    upright.family = kUpright;
    upright.japaneseName = kUprightRow;
    upright.coverage = japanese;
    upright.verticalAdvance = 1000;
    FixtureFamily second = upright;
    second.family = QStringLiteral("Fixture Second Mincho");
    second.japaneseName = kSecondRow;
    return {flat, latin, chinese, light, upright, second};
}

class FallbackWindow : public Window
{
public:
    explicit FallbackWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>()) { }
    QAction *Action(const QString &name) const { return window->findChild<QAction *>(name); }

    QImage Shot() const
    {
        const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
        return screen.copy(QRect(view->mapTo(window.get(), QPoint(0, 0)), view->size() - QSize(0, 20)));
    }
};

bool ColumnHasInk(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (Dark(image, x, y))
            return true;
    return false;
}

// The ink of the band-th column of ink from the right (from 0): a vertical page's lines.
QRect ColumnInk(const QImage &image, int band)
{
    int found = -1;
    int right = -1;
    for (int x = image.width() - 1; x >= -1; --x) {
        const bool ink = x >= 0 && ColumnHasInk(image, x);
        if (ink && right < 0)
            right = x;
        if (!ink && right >= 0) {
            if (++found == band) {
                QRect rect;
                for (int cx = x + 1; cx <= right; ++cx)
                    for (int y = 0; y < image.height(); ++y)
                        if (Dark(image, cx, y))
                            rect |= QRect(cx, y, 1, 1);
                return rect;
            }
            right = -1;
        }
    }
    return {};
}

}  // namespace

class FallbacksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Read a block at a time: the same choice wherever the blocks end (a block of one family
    // with the kana, of two, of the first four, of more than there are).
    void theFallbacksAreJapaneseFacesWithVerticalMetrics_data()
    {
        QTest::addColumn<int>("block");
        for (const int block : {1, 2, 3, 4, 256})
            QTest::addRow("%d at a time", block) << block;
    }
    void theFallbacksAreJapaneseFacesWithVerticalMetrics()
    {
        QFETCH(int, block);
        const FontconfigSource fonts;
        QCOMPARE(JapaneseFallbackFamilies(fonts, 3, block), (QStringList{kUprightRow, kSecondRow}));
        QCOMPARE(JapaneseFallbackFamilies(fonts, 1, block), QStringList{kUprightRow});
        QCOMPARE(JapaneseFallbackFamilies(fonts, 0, block), QStringList{});
    }

    void theStyleSheetNamesTheFallbacksAfterEachFont_data()
    {
        QTest::addColumn<bool>("box");
        QTest::addColumn<QStringList>("fallbacks");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("none") << false << QStringList{} << QString();
        QTest::newRow("two") << false << QStringList{QStringLiteral("J 1"), QStringLiteral("J2"), QStringLiteral("J 1")}
                             << QStringLiteral(
                                    "html{font-family:serif,\"J 1\",\"J2\";}\n"
                                    "font[face=\"A B\"]{font-family:\"A B\",\"J 1\",\"J2\";}\n"
                                    "font[face=\"\\\"C\\\\\\\"D\\\"\"]{font-family:\"C\\\"D\",\"J 1\",\"J2\";}\n");
        // The box stands in for what the fonts lack; the labels still take the fallbacks.
        QTest::newRow("box") << true << QStringList{QStringLiteral("J2")}
                             << QStringLiteral("html{font-family:serif,\"J2\";}\n");
    }

    void theStyleSheetNamesTheFallbacksAfterEachFont()
    {
        QFETCH(bool, box);
        QFETCH(QStringList, fallbacks);
        QFETCH(QString, sheet);
        PageOptions options;
        options.boxMissing = box;
        QCOMPARE(FallbackStyleSheet(options, {QStringLiteral("A B"), QStringLiteral("C\"D"), QStringLiteral("A B")},
                                    fallbacks),
                 sheet);
    }

    void aVerticalLineOfFallbacksIsNotPiledUp()
    {
        QTemporaryDir dir;
        FallbackWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        w.Action(QStringLiteral("Vertical"))->trigger();
        w.text1->setText(QStringLiteral("漢漢漢漢"));
        const int row = w.Row(kLatin);
        QVERIFY(row >= 0);
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(kLatin), kViewTimeout);
        // The label's column, then the sample's: four kanji one below another, each a square's
        // advance apart, not four on top of each other.
        QRect sample;
        QRect last;
        if (qEnvironmentVariableIsSet("FB_SHOT")) {
            QTest::qWait(3000);
            w.Shot().save(qEnvironmentVariable("FB_SHOT"));
        }
        QTRY_VERIFY_WITH_TIMEOUT((last = sample, sample = ColumnInk(w.Shot(), 1)).isValid() && sample == last
                                     && sample.height() > 4 * sample.width(),
                                 kViewTimeout);
    }

    void thePreviewFallsBackToTheJapaneseFont()
    {
        QTemporaryDir dir;
        FallbackWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        const int row = w.Row(kLatin);
        QVERIFY(row >= 0);
        w.ClickText(row);
        QTRY_COMPARE(w.text2->font().family(), kLatin);
        w.text2->setText(QStringLiteral("漢"));
        QLineEdit alone;
        QFont font = w.text2->font();
        font.setFamilies({kUpright});
        alone.setFont(font);
        alone.setFrame(w.text2->hasFrame());
        alone.resize(w.text2->size());
        alone.setText(w.text2->text());
        const QSize expected = FirstGlyph(alone.grab().toImage(), 0);
        QVERIFY(expected.isValid());
        QCOMPARE(FirstGlyph(w.text2->grab().toImage(), 0), expected);
    }

private:
    QTemporaryDir m_config;
};

// As on a system whose locale says nothing of Japanese.
GLYVANTA_TEST_MAIN(FallbacksTest, QApplication, ::setenv("LC_ALL", "C", 1); ::setenv("LANG", "C", 1);
                   ::unsetenv("LANGUAGE"); PrepareHtmlView(); UseFixtureFonts(Families()))

#include "tst_fallbacks.moc"
