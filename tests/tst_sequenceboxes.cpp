// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 欠けた字を□で示す and variation sequences: a sequence that a row's face lacks is drawn as the
// box, one it has as its own glyph (the fixtures' are half as tall as their base character).

#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "settings/pageoptionsfile.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// 葛 and 邊 in all three; 葛󠄀 (U+E0100) and 邊︀ (U+FE00) had in "Fixture Kuzu", with 葛󠄁 as a
// default sequence; a cmap format-14 subtable without them in "Fixture Kuzu Other", none at all
// in "Fixture Kuzu None". None has 𠮷.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    FixtureFamily kuzu;
    kuzu.family = QStringLiteral("Fixture Kuzu");
    kuzu.coverage = japanese;
    kuzu.sequences = {{0x845B, 0xE0100, false}, {0x845B, 0xE0101, true}, {0x908A, 0xFE00, false}};
    FixtureFamily other = kuzu;
    other.family = QStringLiteral("Fixture Kuzu Other");
    other.sequences = {{0x845B, 0xE0103, false}, {0x908A, 0xFE01, false}};
    FixtureFamily none = kuzu;
    none.family = QStringLiteral("Fixture Kuzu None");
    none.sequences = {};
    return {kuzu, other, none};
}

// A glyph on the page, told by its pixels: "box" (an outline, light inside), "base" (a filled
// rectangle as tall as the line's tallest) or "own" (a filled one less than three quarters of it).
QString Kinds(const QImage &image, const QList<QRect> &glyphs)
{
    int tallest = 0;
    for (const QRect &glyph : glyphs)
        if (Dark(image, glyph.center().x(), glyph.center().y()))
            tallest = std::max(tallest, glyph.height());
    QStringList kinds;
    for (const QRect &glyph : glyphs) {
        const QPoint c = glyph.center();
        const bool outline = Dark(image, glyph.left(), c.y()) || Dark(image, glyph.left() + 1, c.y());
        if (!Dark(image, c.x(), c.y()))
            kinds << (outline ? QStringLiteral("box") : QStringLiteral("?"));
        else
            kinds << (glyph.height() * 4 < tallest * 3 ? QStringLiteral("own") : QStringLiteral("base"));
    }
    return kinds.join(QLatin1Char(' '));
}

// The bounds of the runs of ink along one direction within a rectangle of the image: the columns
// (across == false) or rows with ink, apart where a column or row has none.
QList<QRect> Runs(const QImage &image, const QRect &within, bool rows)
{
    QList<QRect> runs;
    QRect run;
    const int count = rows ? within.height() : within.width();
    for (int i = 0; i <= count; ++i) {
        QRect here;
        if (i < count)
            for (int j = 0; j < (rows ? within.width() : within.height()); ++j) {
                const int x = within.left() + (rows ? j : i);
                const int y = within.top() + (rows ? i : j);
                if (Dark(image, x, y))
                    here |= QRect(x, y, 1, 1);
            }
        if (here.isValid()) {
            run |= here;
        } else if (run.isValid()) {
            runs << run;
            run = QRect();
        }
    }
    return runs;
}

// The glyphs of each sample line of the page, in reading order: in 横書き the lines are bands of
// rows, a label above each sample; in 縦書き columns from the right, a label right of each sample.
QStringList SampleLines(const QImage &shot, bool vertical)
{
    // Off the scroll bars: 縦書き has none at the side.
    const QRect page(0, 0, shot.width() - (vertical ? 0 : 20), shot.height() - 20);
    QList<QRect> lines = Runs(shot, page, !vertical);
    if (vertical)
        std::reverse(lines.begin(), lines.end());
    QStringList samples;
    for (qsizetype i = 1; i < lines.size(); i += 2)
        samples << Kinds(shot, Runs(shot, lines.at(i), vertical));
    return samples;
}

}  // namespace

class SequenceBoxesTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(PageOptionsFilePath(), QDir(m_config.path()).filePath(QStringLiteral("glyvanta/page.conf")));
    }

    void init() { QFile::remove(PageOptionsFilePath()); }

    void lackedSequenceIsBoxed_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("lines");  // the glyphs of each font's sample line
        QTest::addColumn<QStringList>("off");  // the same without the box; none: the boxes drawn as the base
        const QStringList kuzu{QStringLiteral("Fixture Kuzu")};
        const QStringList other{QStringLiteral("Fixture Kuzu Other")};
        const QStringList none{QStringLiteral("Fixture Kuzu None")};
        for (const bool vertical : {false, true}) {
            const auto row = [&](const char *name) -> QTestData & {
                const QString label = QStringLiteral("%1, %2").arg(
                    vertical ? QStringLiteral("縦書き") : QStringLiteral("横書き"), QString::fromUtf8(name));
                return QTest::newRow(qPrintable(label)) << vertical;
            };
            row("had: its own glyph") << kuzu << QStringLiteral("葛葛\U000E0100") << QStringList{"base own"}
                                      << QStringList();
            row("a default sequence is the base character's")
                << kuzu << QStringLiteral("葛葛\U000E0101") << QStringList{"base base"} << QStringList();
            row("lacked where the face has other sequences")
                << other << QStringLiteral("葛葛\U000E0100") << QStringList{"base box"} << QStringList();
            row("lacked by a face without sequences")
                << none << QStringLiteral("葛葛\U000E0100") << QStringList{"base box"} << QStringList();
            row("VS1: had") << kuzu << QStringLiteral("葛邊\uFE00") << QStringList{"base own"} << QStringList();
            row("VS1: lacked") << other << QStringLiteral("葛邊\uFE00") << QStringList{"base box"} << QStringList();
            row("several, the last at the end") << kuzu << QStringLiteral("葛\U000E0100葛\U000E0102あ邊\uFE00邊\uFE01")
                                                << QStringList{"own box base own box"} << QStringList();
            row("the same sequence twice")
                << none << QStringLiteral("葛\U000E0100あ葛\U000E0100") << QStringList{"box base box"} << QStringList();
            // Without the box, the base is drawn as the font's .notdef, a filled rectangle taller than 葛.
            row("the base lacked too") << kuzu << QStringLiteral("葛𠮷\U000E0100") << QStringList{"base box"}
                                       << QStringList{"own base"};
            row("each row for its own face")
                << QStringList{"Fixture Kuzu", "Fixture Kuzu Other", "Fixture Kuzu None"}
                << QStringLiteral("葛葛\U000E0100") << QStringList{"base own", "base box", "base box"} << QStringList();
        }
    }

    void lackedSequenceIsBoxed()
    {
        QFETCH(bool, vertical);
        QFETCH(QStringList, fonts);
        QFETCH(QString, sample);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, off);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        const auto action = [&](const char *name) { return w.window->findChild<QAction *>(QString::fromLatin1(name)); };
        QVERIFY(w.ShowAndLoad());
        if (vertical)
            action("Vertical")->trigger();
        action("BoxMissing")->trigger();
        w.text1->setText(sample);
        for (const QString &font : fonts) {
            const int row = w.Row(font);
            QVERIFY2(row >= 0, qPrintable(font));
            QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        }
        QTRY_VERIFY_WITH_TIMEOUT(ViewText(w.view).contains(fonts.back()), kViewTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(SampleLines(w.Shot(w.view), vertical), lines, kViewTimeout);

        // Off, the engine draws a lacked sequence as its base character.
        action("BoxMissing")->trigger();
        QStringList unboxed = off;
        if (unboxed.isEmpty())
            unboxed = QStringList(lines).replaceInStrings(QStringLiteral("box"), QStringLiteral("base"));
        QTRY_COMPARE_WITH_TIMEOUT(SampleLines(w.Shot(w.view), vertical), unboxed, kViewTimeout);

        // On again after the sample box has changed without 再表示: what the page shows decides.
        w.text1->setText(QStringLiteral("あ"));
        action("BoxMissing")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(SampleLines(w.Shot(w.view), vertical), lines, kViewTimeout);
    }
};

GLYVANTA_TEST_MAIN(SequenceBoxesTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_sequenceboxes.moc"
