// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"

#include "fixturefonts.h"
#include "testmain.h"

#include "fonts/fontconfigsource.h"

#include <QCoreApplication>
#include <sys/stat.h>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Files not installed: two faces of one family, a family of its own with a Japanese name, and
// one with an installed family's name.
QList<FixtureFamily> Families()
{
    // A family's place in this list numbers its files: Opened Pair is fixture000, Beta fixture002,
    // Typo Faces fixture005, and the digit after the dash counts the styles. Reordering the
    // families breaks the file names used in the tests below.
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    QList<FixtureFamily> families{
        {QStringLiteral("Opened Pair"),
         {},
         {QStringLiteral("latin")},
         {QStringLiteral("Regular"), QStringLiteral("Bold")},
         {}},
        {QStringLiteral("Opened Mincho"), QStringLiteral("オープン明朝"), japanese, {QStringLiteral("Regular")}, {}},
        {QStringLiteral("Beta"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}},
    };
    // Runs before the other three are appended, so just these three are marked; HB Good and Typo
    // Faces keep the default and count as installed.
    for (FixtureFamily &f : families)
        f.installed = false;
    // Installed: two versions of one font (3, 4), and a large family's names (5).
    families.append({QStringLiteral("HB Good"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}});
    families.append({QStringLiteral("HB Good"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}});
    families.back().version = QStringLiteral("2.0");
    families.append({QStringLiteral("Typo Faces"),
                     {},
                     {QStringLiteral("latin")},
                     {QStringLiteral("Light"), QStringLiteral("Regular"), QStringLiteral("Bold")},
                     {}});
    // With this set, the Light file is listed as Typo Faces Light, while Regular and Bold share
    // the name Typo Faces.
    families.back().typographic = true;
    return families;
}

QString Installed(const char *name)
{
    return FixtureFontsDirectory() + QLatin1Char('/') + QLatin1String(name);
}

QStringList Files(const FontSource &source, const QString &row)
{
    QStringList files;
    for (const FaceFacts &face : source.Faces(row))
        files.append(QFileInfo(face.file).fileName());
    return files;
}

QStringList Names(const FontSource &source)
{
    QStringList names;
    for (int i = 0; i < source.FontCount(); ++i)
        names << source.FontName(i);
    return names;
}

}  // namespace

// Tests how OpenedFontSource lays fonts read from files over a source of installed ones. The usual
// path is that ReadFontPaths turns paths into faces, Add makes rows of them and reports the names,
// and the source is then asked by row name. A ListFontSource stands for the installed fonts where
// their names are enough, a FontconfigSource where installed files are compared with opened ones.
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
        // Added rows come in the order of the files, while Names() below gives them sorted in
        // among the installed ones. Beta is taken by an installed row, so the opened family
        // becomes Beta #2.
        QCOMPARE(added.rows, (QStringList{"Opened Pair", "オープン明朝", "Beta #2"}));
        QCOMPARE(Names(source),
                 (QStringList{"Alpha", "Beta", "Beta #2", "Gamma", "Opened Pair", "オープン明朝", "ゴシック"}));
        // Two faces, one file each; the renamed family by a copy in memory, not by its file.
        QCOMPARE(added.usable.size(), 4);
        QVERIFY(added.usable.at(3).startsWith(QStringLiteral("/proc/")));
        QCOMPARE(source.Details(QStringLiteral("Opened Pair")).styles, (QStringList{"Regular", "Bold"}));
        QCOMPARE(source.Details(QStringLiteral("オープン明朝")).otherNames, QStringList{"Opened Mincho"});
        QVERIFY(source.Details(QStringLiteral("オープン明朝")).japanese);
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Opened Pair")),
                 (QStringList{FixtureFilesDirectory() + "/fixture000-0.ttf",
                              FixtureFilesDirectory() + "/fixture000-1.ttf"}));
        // The plain name still means the installed row, so the opened file must not show up under
        // it.
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Beta")), QStringList());
        QCOMPARE(source.Faces(QStringLiteral("Beta #2")).value(0).file, FixtureFilesDirectory() + "/fixture002-0.ttf");
        // Opened Pair has latin alone, so あ comes back as missing; Opened Mincho has kana too and
        // leaves nothing over.
        QCOMPARE(source.MissingCharacters(QStringLiteral("Opened Pair"), QStringLiteral("aあ")), QStringLiteral("あ"));
        QCOMPARE(source.MissingCharacters(QStringLiteral("オープン明朝"), QStringLiteral("aあ")), QString());

        // Opened again: nothing new.
        QCOMPARE(source.Add(reading.faces).rows, QStringList());
        // The hash maps the opened path to the place where the file was installed. After that the
        // row has nothing left to install and its face gives the new path, but it keeps its
        // number.
        source.SetInstalled(QStringLiteral("Beta #2"),
                            {{FixtureFilesDirectory() + "/fixture002-0.ttf", "/fonts/fixture002-0.ttf"}});
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("Beta #2")), QStringList());
        QCOMPARE(source.Faces(QStringLiteral("Beta #2")).value(0).file, QStringLiteral("/fonts/fixture002-0.ttf"));
    }

    void twoVersionsAreTwoRowsInTheOrderGiven_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("together");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("secondRow");
        const QStringList one{"fixture003-0.ttf"}, two{"fixture004-0.ttf"};
        // The file given first takes the plain name, so swapping the files swaps the rows. Adding
        // both at once or in two calls must make no difference.
        QTest::newRow("together") << (one + two) << true << one << two;
        QTest::newRow("one after the other") << (one + two) << false << one << two;
        QTest::newRow("together, the other first") << (two + one) << true << two << one;
        QTest::newRow("the other first, one after the other") << (two + one) << false << two << one;
    }

    // The installed list holds just Alpha, so HB Good is free for the first file. The second is
    // the same family in another version; it may not join the first one's row and is numbered.
    void twoVersionsAreTwoRowsInTheOrderGiven()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, together);
        ListFontSource installed(QStringList{"Alpha"});
        OpenedFontSource source(installed);
        QStringList paths;
        for (const QString &file : std::as_const(files))
            paths.append(FixtureFontsDirectory() + QLatin1Char('/') + file);
        QStringList rows;
        if (together) {
            rows = source.Add(ReadFontPaths(paths).faces).rows;
        } else {
            // The files go in by separate calls, so the second Add must take the row made by the
            // first into account to arrive at #2.
            for (const QString &path : std::as_const(paths))
                rows += source.Add(ReadFontPaths({path}).faces).rows;
        }
        QCOMPARE(rows, (QStringList{"HB Good", "HB Good #2"}));
        QTEST(Files(source, QStringLiteral("HB Good")), "firstRow");
        QTEST(Files(source, QStringLiteral("HB Good #2")), "secondRow");
        QCOMPARE(source.FilesNotInstalled(QStringLiteral("HB Good #2")), paths.mid(1));
    }

    void aNameIsNumberedOnlyWhenARowHasIt()
    {
        ListFontSource installed(QStringList{"Alpha"});
        OpenedFontSource source(installed);
        const QStringList paths{Installed("fixture005-0.ttf"), Installed("fixture005-1.ttf"),
                                Installed("fixture005-2.ttf")};
        // Three files make two rows: Light under its own name, Regular and Bold together. Neither
        // name is taken, so there is no number, even though the three come from one family.
        QCOMPARE(source.Add(ReadFontPaths(paths).faces).rows, (QStringList{"Typo Faces Light", "Typo Faces"}));
        QCOMPARE(Files(source, QStringLiteral("Typo Faces")), (QStringList{"fixture005-1.ttf", "fixture005-2.ttf"}));
        QCOMPARE(Files(source, QStringLiteral("Typo Faces Light")), QStringList{"fixture005-0.ttf"});
        // The Light face alone, after the others, is not numbered either.
        OpenedFontSource later(installed);
        QCOMPARE(later.Add(ReadFontPaths(paths.mid(1)).faces).rows, QStringList{"Typo Faces"});
        QCOMPARE(later.Add(ReadFontPaths(paths.mid(0, 1)).faces).rows, QStringList{"Typo Faces Light"});
    }

    void installedFilesAreTheInstalledRows()
    {
        FontconfigSource installed;
        // If fontconfig did not list the fixture fonts, the copies below would count as new and
        // the test would fail for the wrong reason.
        QVERIFY(installed.Details(QStringLiteral("HB Good")).name == QStringLiteral("HB Good"));
        OpenedFontSource source(installed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A link to the installed folder, a copy of an installed file, and a file of its own.
        QVERIFY(QFile::link(FixtureFontsDirectory(), dir.filePath(QStringLiteral("linked"))));
        QVERIFY(QFile::copy(Installed("fixture005-1.ttf"), dir.filePath(QStringLiteral("copy.ttf"))));
        QVERIFY(QFile::copy(FixtureFilesDirectory() + "/fixture002-0.ttf", dir.filePath(QStringLiteral("beta.ttf"))));
        const FontFileReading reading = ReadFontPaths({dir.path()});
        QCOMPARE(reading.unopened, QList<UnopenedPath>{});
        const OpenedFontSource::Added added = source.Add(reading.faces);
        // The link and the copy bring no rows, as their fonts are installed. Beta is marked as not
        // installed, so here its name is free and needs no number.
        QCOMPARE(added.rows, QStringList{"Beta"});
        QCOMPARE(added.usable, QStringList{dir.filePath(QStringLiteral("beta.ttf"))});
        QCOMPARE(source.OpenedCount(), 1);
    }

    void theSameFamilyAndVersionIsInstalledAlready()
    {
        FontconfigSource installed;
        OpenedFontSource source(installed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Other bytes (a few more at the end), the same font: version 2.0 of HB Good.
        QFile copy(dir.filePath(QStringLiteral("good2.ttf")));
        QVERIFY(QFile::copy(Installed("fixture004-0.ttf"), copy.fileName()));
        // The four extra bytes make the contents differ from the installed file's. That is why
        // this copy gets a row, where the exact copy in the test before got none.
        QVERIFY(copy.open(QIODevice::Append) && copy.write("\0\0\0\0", 4) == 4);
        // Closing writes out what QFile has buffered; read earlier, the file could still lack the
        // added bytes.
        copy.close();
        QVERIFY(QFile::copy(FixtureFilesDirectory() + "/fixture002-0.ttf", dir.filePath(QStringLiteral("beta.ttf"))));
        QCOMPARE(source.Add(ReadFontPaths({dir.path()}).faces).rows, (QStringList{"Beta", "HB Good #2"}));
        // Leads from the opened file to the installed one of the same family and version: 2.0
        // picks fixture004-0.ttf, not fixture003-0.ttf, the other installed HB Good.
        QCOMPARE(source.InstalledAlready(QStringLiteral("HB Good #2")),
                 (QHash<QString, QString>{{copy.fileName(), Installed("fixture004-0.ttf")}}));
        QCOMPARE(source.InstalledAlready(QStringLiteral("Beta")), (QHash<QString, QString>{}));
    }

    void aFileChangedOrGoneIsCheckedAgain_data()
    {
        QTest::addColumn<QString>("now");  // what the file is replaced by
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("unchanged") << "" << true << false << QStringList();
        QTest::newRow("the same family, another version") << "fixture004-0.ttf" << true << true << QStringList();
        // The file now holds a font the row does not stand for, so the row is lost and the new
        // family gets a row of its own.
        QTest::newRow("another family") << "fixture005-1.ttf" << false << true << QStringList{"Typo Faces"};
        QTest::newRow("removed") << "removed" << false << true << QStringList();
        // The path exists but is no regular file. Opening a FIFO for reading waits for a writer,
        // so a check that simply opened it would hang here.
        QTest::newRow("a FIFO") << "fifo" << false << true << QStringList();
    }

    void aFileChangedOrGoneIsCheckedAgain()
    {
        QFETCH(QString, now);
        QFETCH(bool, usable);
        QFETCH(bool, changed);
        ListFontSource installed(QStringList{"Alpha"});
        OpenedFontSource source(installed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("good.ttf"));
        QVERIFY(QFile::copy(Installed("fixture003-0.ttf"), path));
        QCOMPARE(source.Add(ReadFontPaths({path}).faces).rows, QStringList{"HB Good"});
        // Taken before the file is touched, because an unchanged or lost row must still report
        // this version at the end.
        const QString version = source.Faces(QStringLiteral("HB Good")).value(0).version;
        if (!now.isEmpty()) {
            // The old file has to go first: QFile::copy does not overwrite, and mkfifo fails on a
            // path that exists.
            QVERIFY(QFile::remove(path));
            if (now == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else if (now != QLatin1String("removed"))
                QVERIFY(QFile::copy(Installed(qPrintable(now)), path));
        }
        const OpenedFontSource::Rechecked rechecked = source.Recheck(QStringLiteral("HB Good"));
        QCOMPARE(rechecked.usable, usable);
        QCOMPARE(rechecked.changed, changed);
        QTEST(rechecked.added.rows, "added");
        // Nothing of a lost row is counted or drawn, and the row stays, with what became of it.
        QCOMPARE(source.HasAllCharacters(QStringLiteral("HB Good"), QStringLiteral("A")), usable);
        QCOMPARE(source.Coverage(QStringLiteral("HB Good")).has_value(), usable);
        QVERIFY(Names(source).contains(QStringLiteral("HB Good")));
        const std::optional<FontSource::LostFile> lost = source.Lost(QStringLiteral("HB Good"));
        QCOMPARE(lost.has_value(), !usable);
        if (lost) {
            QCOMPARE(lost->path, path);
            // Tells the two kinds of loss apart: true where the file holds another family, false
            // where it is gone or a FIFO.
            QCOMPARE(lost->changed, !rechecked.added.rows.isEmpty());
        }
        if (usable && changed)
            QCOMPARE(source.Faces(QStringLiteral("HB Good")).value(0).version, QStringLiteral("Version 2.000"));
        else
            QCOMPARE(source.Faces(QStringLiteral("HB Good")).value(0).version, version);
        // Asked again: nothing more happens.
        QCOMPARE(source.Recheck(QStringLiteral("HB Good")).changed, false);
    }

    void renamedCopiesAreBounded_data()
    {
        QTest::addColumn<int>("faces");
        QTest::addColumn<qint64>("bytes");
        // One copy is allowed, so the second is refused whatever room is left in the 1 MiB.
        QTest::newRow("by count") << 1 << (qint64(1) << 20);
        // Ten copies are allowed, but the bytes are the first file's size plus 100, so once it is
        // copied just 100 are left.
        QTest::newRow("by bytes") << 10 << qint64(QFileInfo(Installed("fixture003-0.ttf")).size() + 100);
    }

    void renamedCopiesAreBounded()
    {
        QFETCH(int, faces);
        QFETCH(qint64, bytes);
        // Both family names are taken, so each of the files needs a renamed copy and counts
        // towards the limits.
        ListFontSource installed(QStringList{"HB Good", "Typo Faces"});
        OpenedFontSource source(installed, {faces, bytes});
        const QStringList paths{Installed("fixture003-0.ttf"), Installed("fixture005-1.ttf"),
                                Installed("fixture005-2.ttf")};
        const OpenedFontSource::Added added = source.Add(ReadFontPaths(paths).faces);
        QCOMPARE(added.rows, QStringList{"HB Good #2"});
        QCOMPARE(added.overLimit, paths.mid(1));
        QCOMPARE(added.usable.size(), 1);
    }

    void partsKeepAFamilyTogether()
    {
        const FontFileReading reading = ReadFontPaths({FixtureFilesDirectory()});
        // Opened Pair has two faces and the limit is 1, yet it comes out as one part of two: a
        // family is not split, so a part can be larger than the limit. Three families give three
        // parts.
        const QList<QList<FontFileFace>> parts = OpenedFontSource::Parts(reading.faces, 1);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).size(), 2);
        QCOMPARE(parts.at(0).at(0).family, parts.at(0).at(1).family);
        QCOMPARE(OpenedFontSource::Parts(reading.faces, 200).size(), 1);
    }
};

GLYVANTA_TEST_MAIN(OpenedFontsTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_openedfonts.moc"
