// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "settings/pageoptionsfile.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/fontlistmodel.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A face with palt, vpal and vert, one with palt and vert but no vpal, and one with no features.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    FixtureFamily both;
    both.family = QStringLiteral("Fixture Both");
    both.coverage = japanese;
    both.features = QJsonObject{
        {QStringLiteral("palt"), 0.5}, {QStringLiteral("vpal"), 0.5}, {QStringLiteral("vert"), 1}};
    // Copied from the first face, so the coverage stays the same. The features object is replaced
    // whole, which is what drops vpal.
    FixtureFamily horizontal = both;
    horizontal.family = QStringLiteral("Fixture Horizontal");
    horizontal.features = QJsonObject{{QStringLiteral("palt"), 0.5}, {QStringLiteral("vert"), 1}};
    FixtureFamily plain;
    plain.family = QStringLiteral("Fixture Plain");
    plain.coverage = japanese;
    return {both, horizontal, plain};
}

// Ticks go through clicks on the list, marks are read from grabbed pixels and notes from the
// tooltip role, so the window must be shown and loaded before these helpers are called.
class MarksWindow : public Window
{
public:
    explicit MarksWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>()) { }

    // findChild gives null when no action has this object name, and the tests dereference the
    // result at once, so the names must match the window's.
    QAction *Action(const QString &name) const { return window->findChild<QAction *>(name); }

    // Clicks the box rather than setting a state: a second call with the same name unticks the
    // row.
    void Tick(const QString &name)
    {
        const int row = Row(name);
        QVERIFY(row >= 0);
        QVERIFY(AndReload([&] { ClickCheckBox(row); }));
    }

    // The pixels of the mark's colour that the list draws in the row.
    int MarkPixels(const QString &name) const
    {
        const int row = Row(name);
        // The grab covers the viewport alone, so the row has to be scrolled into it before RowRect
        // is taken.
        list->scrollTo(Index(row));
        const QImage drawn = list->viewport()->grab(RowRect(row)).toImage();
        // A pixel counts on an exact match of colour; one blended with the background at an edge
        // does not.
        int count = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                count += drawn.pixelColor(x, y).rgb() == kLackedFeaturesMark.rgb() ? 1 : 0;
        return count;
    }

    QStringList ToolTipLines(const QString &name) const
    {
        // Split so that contains() compares whole lines and last() gives the closing note. An
        // empty tooltip still yields one empty line, so last() has something to return.
        return rows->index(Row(name), 0).data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    }
};

const QString kBoth = QStringLiteral("Fixture Both");
const QString kHorizontal = QStringLiteral("Fixture Horizontal");
const QString kPlain = QStringLiteral("Fixture Plain");
// At least a dot of 4 by 4 pixels.
constexpr int kMarked = 12;

}  // namespace

class FeatureMarksTest : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the configuration path set in initTestCase() stays
    // valid for every test.
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // In test mode QStandardPaths uses its own directories and ignores XDG_CONFIG_HOME, so the
        // mode must be off for the next line to work.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // init() deletes this path before each test, so it is first made certain that it lies in
        // the temporary directory.
        QCOMPARE(PageOptionsFilePath(), QDir(m_config.path()).filePath(QStringLiteral("glyvanta/page.conf")));
    }

    void init() { QFile::remove(PageOptionsFilePath()); }

    void aTickedFontWithoutPaltIsMarkedWhilePaltIsOn()
    {
        QTemporaryDir dir;
        MarksWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        w.Tick(kPlain);
        w.Tick(kBoth);
        QCOMPARE(w.MarkPixels(kPlain), 0);
        QVERIFY(!w.ToolTipLines(kPlain).contains(QStringLiteral("palt がありません")));

        w.Action(QStringLiteral("Feature_palt"))->trigger();
        // Retried, as the list may repaint after the trigger returns; each try grabs the row anew.
        // Finding this mark first gives meaning to the zero expected of the other row below.
        QTRY_VERIFY(w.MarkPixels(kPlain) >= kMarked);
        QCOMPARE(w.ToolTipLines(kPlain).last(), QStringLiteral("palt がありません"));
        QCOMPARE(w.MarkPixels(kBoth), 0);
        // Joined again, because contains() on a list would look for a whole line equal to this
        // fragment.
        QVERIFY(!w.ToolTipLines(kBoth).join(QLatin1Char('\n')).contains(QStringLiteral("がありません")));

        // The mark is for ticked rows; the tooltip says it of any row.
        w.Tick(kPlain);
        QCOMPARE(w.CheckState(w.Row(kPlain)), Qt::Unchecked);
        QTRY_COMPARE(w.MarkPixels(kPlain), 0);
        QCOMPARE(w.ToolTipLines(kPlain).last(), QStringLiteral("palt がありません"));
        w.Tick(kPlain);
        QTRY_VERIFY(w.MarkPixels(kPlain) >= kMarked);

        // The second trigger toggles the same action back off.
        w.Action(QStringLiteral("Feature_palt"))->trigger();
        QVERIFY(!w.Action(QStringLiteral("Feature_palt"))->isChecked());
        QTRY_COMPARE(w.MarkPixels(kPlain), 0);
        QVERIFY(!w.ToolTipLines(kPlain).contains(QStringLiteral("palt がありません")));
    }

    void verticalSettingAsksForTheVerticalForms()
    {
        QTemporaryDir dir;
        MarksWindow w(dir.path());
        QVERIFY(w.ShowAndLoad());
        for (const QString &name : {kBoth, kHorizontal, kPlain})
            w.Tick(name);
        w.Action(QStringLiteral("Feature_palt"))->trigger();
        QTRY_VERIFY(w.MarkPixels(kPlain) >= kMarked);
        QCOMPARE(w.MarkPixels(kHorizontal), 0);

        w.Action(QStringLiteral("Vertical"))->trigger();
        QVERIFY(w.Action(QStringLiteral("Vertical"))->isChecked());
        // With palt on, vertical setting asks for vert and vpal. Fixture Horizontal has vert, so
        // its note names vpal alone; Fixture Plain has neither, so both are named, vert first.
        QTRY_VERIFY(w.MarkPixels(kHorizontal) >= kMarked);
        QCOMPARE(w.ToolTipLines(kHorizontal).last(), QStringLiteral("vpal がありません"));
        QCOMPARE(w.ToolTipLines(kPlain).last(), QStringLiteral("vert vpal がありません"));
        QVERIFY(w.MarkPixels(kPlain) >= kMarked);
        QCOMPARE(w.MarkPixels(kBoth), 0);

        // Vertical setting alone asks only for vert.
        w.Action(QStringLiteral("FeaturesOff"))->trigger();
        // Fixture Horizontal loses its mark because it has vert, while Fixture Plain keeps one
        // with a shorter note.
        QTRY_COMPARE(w.MarkPixels(kHorizontal), 0);
        QCOMPARE(w.ToolTipLines(kPlain).last(), QStringLiteral("vert がありません"));
        QVERIFY(w.MarkPixels(kPlain) >= kMarked);
    }
};

GLYVANTA_TEST_MAIN(FeatureMarksTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_featuremarks.moc"
