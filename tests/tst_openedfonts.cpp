// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"

#include "fixturefonts.h"
#include "testmain.h"

#include <QCoreApplication>

namespace {

// Files not installed: two faces of one family, a family of its own with a Japanese name, and
// one with an installed family's name.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    QList<FixtureFamily> families{
        {QStringLiteral("Opened Pair"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular"), QStringLiteral("Bold")}, {}},
        {QStringLiteral("Opened Mincho"), QStringLiteral("オープン明朝"), japanese, {QStringLiteral("Regular")}, {}},
        {QStringLiteral("Beta"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}},
    };
    for (FixtureFamily &f : families)
        f.installed = false;
    return families;
}

QStringList Names(const FontSource &source)
{
    QStringList names;
    for (int i = 0; i < source.FontCount(); ++i)
        names << source.FontName(i);
    return names;
}

} // namespace

class OpenedFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void filesJoinTheInstalledInOrder()
    {
        ListFontSource installed(QStringList{"Alpha", "Beta", "Gamma", "ゴシック"});
        OpenedFontSource source(installed);
        QCOMPARE(Names(source), (QStringList{"Alpha", "Beta", "Gamma", "ゴシック"}));
        const FontFileReading reading = ReadFontPaths({FixtureFilesDirectory()});
        QCOMPARE(reading.unopened, QList<UnopenedPath>{});
        QCOMPARE(reading.faces.size(), 4);
        const OpenedFontSource::Added added = source.Add(reading.faces);
        QCOMPARE(added.rows, (QStringList{"Opened Pair", "オープン明朝", "Beta #2"}));
        QCOMPARE(Names(source), (QStringList{"Alpha", "Beta", "Beta #2", "Gamma", "Opened Pair", "オープン明朝", "ゴシック"}));
        // Two faces, one file each; the renamed family by a copy in memory, not by its file.
        QCOMPARE(added.usable.size(), 4);
        QVERIFY(added.usable.at(3).startsWith(QStringLiteral("/proc/")));
        QCOMPARE(source.Details(QStringLiteral("Opened Pair")).styles, (QStringList{"Regular", "Bold"}));
        QCOMPARE(source.Details(QStringLiteral("オープン明朝")).otherNames, QStringList{"Opened Mincho"});
        QVERIFY(source.Details(QStringLiteral("オープン明朝")).japanese);
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Opened Pair")),
                 (QStringList{FixtureFilesDirectory() + "/fixture000-0.ttf", FixtureFilesDirectory() + "/fixture000-1.ttf"}));
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Beta")), QStringList());
        QCOMPARE(source.Faces(QStringLiteral("Beta #2")).value(0).file, FixtureFilesDirectory() + "/fixture002-0.ttf");
        QCOMPARE(source.MissingCharacters(QStringLiteral("Opened Pair"), QStringLiteral("aあ")), QStringLiteral("あ"));
        QCOMPARE(source.MissingCharacters(QStringLiteral("オープン明朝"), QStringLiteral("aあ")), QString());

        // Opened again: nothing new.
        QCOMPARE(source.Add(reading.faces).rows, QStringList());
        source.SetInstalled(QStringLiteral("Beta #2"), {{FixtureFilesDirectory() + "/fixture002-0.ttf", "/fonts/fixture002-0.ttf"}});
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Beta #2")), QStringList());
        QCOMPARE(source.Faces(QStringLiteral("Beta #2")).value(0).file, QStringLiteral("/fonts/fixture002-0.ttf"));
    }

    void partsKeepAFamilyTogether()
    {
        const FontFileReading reading = ReadFontPaths({FixtureFilesDirectory()});
        const QList<QList<FontFileFace>> parts = OpenedFontSource::Parts(reading.faces, 1);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).size(), 2);
        QCOMPARE(parts.at(0).at(0).family, parts.at(0).at(1).family);
        QCOMPARE(OpenedFontSource::Parts(reading.faces, 200).size(), 1);
    }
};

GLYVANTA_TEST_MAIN(OpenedFontsTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_openedfonts.moc"
