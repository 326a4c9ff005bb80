// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfeatures.h"
#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Checks how layout feature tags are read from fonts and compared with the features a setting
// turns on. Families() describes small fixture fonts, and the last line hands them to the test
// program, so the names and features here are what the expected lists below are built on. The
// tests then ask an installed-font source, a source with opened files on top, a plain name list
// and a single file for tags, and finally try the two functions that tell which wanted tags a face
// lacks. The order of the list matters: the first family is the one read as fixture000-0.ttf.
QList<FixtureFamily> Families()
{
    FixtureFamily palt;
    palt.family = QStringLiteral("Fixture Palt");
    palt.japaneseName = QStringLiteral("フィクスチャ詰め");
    palt.coverage = QStringList{QStringLiteral("latin"), QStringLiteral("kana")};
    palt.features = QJsonObject{
        {QStringLiteral("palt"), 0.5}, {QStringLiteral("vpal"), 0.5}, {QStringLiteral("kern"), 1}};
    FixtureFamily plain;
    plain.family = QStringLiteral("Fixture Plain");
    FixtureFamily weights;
    weights.family = QStringLiteral("Fixture Kern");
    // Two styles in one family, so that a face with the full name "Fixture Kern Bold" exists while
    // the family is still "Fixture Kern".
    weights.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Bold")};
    weights.features = QJsonObject{{QStringLiteral("kern"), 1}};
    // Copying palt keeps its features and coverage, so the same three tags are expected whether a
    // font is installed or opened.
    FixtureFamily opened = palt;  // in a file the user opens, not installed
    opened.family = QStringLiteral("Opened Palt");
    opened.japaneseName = QString();
    opened.installed = false;
    return {palt, plain, weights, opened};
}

}  // namespace

class FontFeaturesTest : public QObject
{
    Q_OBJECT
private slots:
    void familyFeatures_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("features");
        // QCOMPARE compares lists in order, so the tags have to come alphabetically: kern, palt,
        // vpal.
        const QStringList palt{QStringLiteral("kern"), QStringLiteral("palt"), QStringLiteral("vpal")};
        QTest::newRow("a face with features") << QStringLiteral("Fixture Palt") << palt;
        QTest::newRow("by its Japanese name") << QStringLiteral("フィクスチャ詰め") << palt;
        QTest::newRow("a face without") << QStringLiteral("Fixture Plain") << QStringList();
        // A row named by its face's full name, which fontconfig does not know as a family.
        QTest::newRow("a Bold face's row")
            << QStringLiteral("Fixture Kern Bold") << QStringList{QStringLiteral("kern")};
        // Fontconfig's matching gives its nearest font for an unknown family, so the source has to
        // notice that the match is another family and answer with nothing.
        QTest::newRow("no such family: not another's") << QStringLiteral("Fixture Palt X") << QStringList();
    }

    void familyFeatures()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, features);
        const FontconfigSource fonts;
        QCOMPARE(fonts.LayoutFeatures(family), features);
        QCOMPARE(fonts.LayoutFeatures(family), features);  // the second from the cache
    }

    void openedFileFeatures()
    {
        const FontconfigSource installed;
        // The installed source is declared first and therefore outlives the source built on it.
        OpenedFontSource fonts(installed);
        const FontFileReading reading = ReadFontPaths({FixtureFilesDirectory()});
        // The folder holds just the one family marked as not installed, so adding its faces gives
        // a single row.
        QCOMPARE(fonts.Add(reading.faces).rows, QStringList{QStringLiteral("Opened Palt")});
        QCOMPARE(fonts.LayoutFeatures(QStringLiteral("Opened Palt")),
                 (QStringList{QStringLiteral("kern"), QStringLiteral("palt"), QStringLiteral("vpal")}));
        // Installed families still have to answer through the source for opened files, with
        // features or without.
        QCOMPARE(fonts.LayoutFeatures(QStringLiteral("Fixture Palt")),
                 (QStringList{QStringLiteral("kern"), QStringLiteral("palt"), QStringLiteral("vpal")}));
        QCOMPARE(fonts.LayoutFeatures(QStringLiteral("Fixture Plain")), QStringList());
    }

    void listSourceKnowsNoFeatures()
    {
        QCOMPARE(
            ListFontSource(QStringList{QStringLiteral("Fixture Palt")}).LayoutFeatures(QStringLiteral("Fixture Palt")),
            QStringList());
    }

    void unreadableFileHasNone()
    {
        QCOMPARE(FaceFeatures(QStringLiteral("/nonexistent/font.ttf"), 0), QStringList());
        // The same function on a real file gives its tags, which shows that the empty list above
        // comes from the missing path.
        QCOMPARE(FaceFeatures(QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture000-0.ttf")), 0),
                 (QStringList{QStringLiteral("kern"), QStringLiteral("palt"), QStringLiteral("vpal")}));
    }

    void lackedFeatures_data()
    {
        QTest::addColumn<QStringList>("face");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("lacked");
        const QStringList face{QStringLiteral("kern"), QStringLiteral("palt"), QStringLiteral("vpal")};
        QTest::newRow("nothing on") << face << QStringList() << QStringList();
        QTest::newRow("has them all") << face << QStringList{QStringLiteral("palt"), QStringLiteral("kern")}
                                      << QStringList();
        // Of jp90, palt and halt the face has only palt, leaving jp90, halt. Sorting the result
        // would put halt first and fail.
        QTest::newRow("lacks some, in the order turned on")
            << face << QStringList{QStringLiteral("jp90"), QStringLiteral("palt"), QStringLiteral("halt")}
            << QStringList{QStringLiteral("jp90"), QStringLiteral("halt")};
        QTest::newRow("a face with none")
            << QStringList() << QStringList{QStringLiteral("palt")} << QStringList{QStringLiteral("palt")};
    }

    void lackedFeatures()
    {
        QFETCH(QStringList, face);
        QFETCH(QStringList, on);
        QFETCH(QStringList, lacked);
        QCOMPARE(LackedFeatures(face, on), lacked);
    }

    void lackedSettingFeatures_data()
    {
        QTest::addColumn<QStringList>("face");
        QTest::addColumn<QStringList>("applied");
        QTest::addColumn<QStringList>("lacked");
        const QStringList vertical{QStringLiteral("vert"), QStringLiteral("vrt2"), QStringLiteral("vpal")};
        QTest::newRow("horizontal, as turned on")
            << QStringList{QStringLiteral("kern")} << QStringList{QStringLiteral("palt"), QStringLiteral("kern")}
            << QStringList{QStringLiteral("palt")};
        // A face with palt, vert and vrt2 still lacks vpal: the two spacing features are not
        // interchangeable, unlike vert and vrt2 in the rows below.
        QTest::newRow("vertical: palt does not stand in for vpal")
            << QStringList{QStringLiteral("palt"), QStringLiteral("vert"), QStringLiteral("vrt2")} << vertical
            << QStringList{QStringLiteral("vpal")};
        QTest::newRow("vert alone does for vrt2")
            << QStringList{QStringLiteral("vert"), QStringLiteral("vpal")} << vertical << QStringList();
        QTest::newRow("vrt2 alone does for vert")
            << QStringList{QStringLiteral("vpal"), QStringLiteral("vrt2")} << vertical << QStringList();
        // All three applied tags are absent, yet two are told: vert and vrt2 count as one need,
        // named vert, followed by vpal.
        QTest::newRow("neither: vert, once") << QStringList{QStringLiteral("kern")} << vertical
                                             << QStringList{QStringLiteral("vert"), QStringLiteral("vpal")};
        QTest::newRow("nothing applied") << QStringList() << QStringList() << QStringList();
    }

    void lackedSettingFeatures()
    {
        QFETCH(QStringList, face);
        QFETCH(QStringList, applied);
        QFETCH(QStringList, lacked);
        QCOMPARE(LackedSettingFeatures(face, applied), lacked);
    }
};

// The fixtures are given here as set-up, since the tests look the families up by name and do not
// make them.
GLYVANTA_TEST_MAIN(FontFeaturesTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_fontfeatures.moc"
