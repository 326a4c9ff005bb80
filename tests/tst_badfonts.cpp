// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

// Builds a set of odd fonts, opens the real window on them through Fontconfig and checks that a
// row for such a font can be read, ticked, unticked and found by typing. BadFamilies() gives the
// fixture fonts to the test's main macro, and each data row picks one face out of the same full
// list. The test then follows that face from its row to its tooltip, the selection and the page on
// disk. Names must agree between BadFamilies() and the data rows. This name is 13 + 987 = 1000
// characters long.
const QString kLong = QStringLiteral("Fixture Long ") + QStringLiteral("x").repeated(987);

FixtureFamily Latin(const QString &name, const QStringList &styles = {QStringLiteral("Regular")},
                    const QString &badInput = QString())
{
    FixtureFamily family;
    family.family = name;
    family.styles = styles;
    family.badInput = badInput;
    return family;
}

// Fonts that are not as they should be; the fixture script's options make the faults.
QList<FixtureFamily> BadFamilies()
{
    // The styles run from W1 to W20, so the face W20 has index 19 when faces are counted from 0.
    // The tooltip check for the collection relies on that.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("W%1").arg(i);
    return {Latin(QStringLiteral("Fixture Nameless"), {QStringLiteral("Regular")}, QStringLiteral("nofamily")),
            Latin(QStringLiteral("\u0001\u0002\u0007")),
            Latin(kLong),
            Latin(QStringLiteral("Fixture Tenfold"), {QStringLiteral("Regular")}, QStringLiteral("languages")),
            Latin(QStringLiteral("Fixture Twice"), {QStringLiteral("Regular")}),
            Latin(QStringLiteral("Fixture Twice"), {QStringLiteral("Bold")}),
            Latin(QStringLiteral("Fixture Collection"), twenty, QStringLiteral("collection"))};
}

}  // namespace

class BadFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyRowIsReadableAndTicksWithoutHarm_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("faces");
        QTest::addColumn<QString>("found");
        QTest::newRow("no family name: named by its file") << "fixture000-0"
                                                           << "fixture000-0" << 1 << "fixture000";
        // The row shows a control character as the symbol at 0x2400 plus its code, so U+0007
        // appears as U+2407, while the name behind the row stays unchanged. With nothing given to
        // type, the search step is skipped.
        QTest::newRow("control characters only") << "\u2401\u2402\u2407"
                                                 << "\u0001\u0002\u0007" << 1 << "";
        QTest::newRow("a thousand characters") << kLong << kLong << 1 << "long";
        QTest::newRow("ten family values") << "Fixture Tenfold"
                                           << "Fixture Tenfold" << 1 << "tenfold 0419";
        // Every face is a row: the second face of a name under its full name.
        QTest::newRow("two files, one name") << "Fixture Twice"
                                             << "Fixture Twice" << 1 << "twice";
        QTest::newRow("two files, one name: the other face") << "Fixture Twice Bold"
                                                             << "Fixture Twice Bold" << 1 << "twice";
        QTest::newRow("a collection of twenty faces") << "Fixture Collection"
                                                      << "Fixture Collection" << 1 << "collection";
        QTest::newRow("a collection of twenty faces: the last") << "Fixture Collection W20"
                                                                << "Fixture Collection W20" << 1 << "collection w20";
    }

    void everyRowIsReadableAndTicksWithoutHarm()
    {
        QFETCH(QString, shown);
        QFETCH(QString, name);
        QFETCH(int, faces);
        QFETCH(QString, found);
        QTemporaryDir dir;
        // The window takes over the font source. It is still reached through w.source below, to
        // count the faces behind a name.
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        // One row a face: 20 of the collection, two of the name given twice.
        QCOMPARE(w.Count(), 26);
        QVERIFY(w.ShowAndLoad());
        // The lookup goes by the shown text, which differs from the real name for the control
        // characters. The name itself is compared through NameRole.
        const int row = w.Row(shown);
        QVERIFY(row >= 0);
        QCOMPARE(w.rows->index(row, 0).data(FontListModel::NameRole).toString(), name);
        QCOMPARE(w.source->Faces(name).size(), faces);

        const QString tip = w.rows->index(row, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith(shown + QLatin1Char('\n')), qPrintable(tip.left(200)));
        // A face's file path holds the fixture directory once, so counting the directory counts
        // the files listed in the tooltip.
        QCOMPARE(tip.count(FixtureFontsDirectory()), faces);
        if (name.endsWith(QLatin1String("W20")))
            QVERIFY(tip.contains(QStringLiteral(".ttc #19")));

        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        QCOMPARE(w.CheckState(row), Qt::Checked);
        // The first tick in a fresh folder fills slot 1, with the real name and not the shown one.
        QCOMPARE(w.window->Selection()[1], name);
        QVERIFY(!ReadAll(ComparisonPagePath(dir.path())).isEmpty());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(row); }));
        // Unticking the only font leaves a page of one line end, not an empty or missing file.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        QVERIFY(!w.window->Ended());
        // An exact listing also proves that no temporary or oddly named file was left beside the
        // settings and the page.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"set.ini", "url.html"}));

        if (!found.isEmpty()) {
            for (const QChar c : found) {
                // Key code 0 stands for no particular key; the character travels in the event's
                // text, so any letter, digit or space can be sent alike.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(QApplication::focusWidget(), &press);
            }
            // After the whole text is typed, the row must still be among those the search leaves
            // visible.
            QVERIFY(!w.Hidden(row));
        }
    }
};

GLYVANTA_TEST_MAIN(BadFontsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(BadFamilies()))
#include "tst_badfonts.moc"
