// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontinstall.h"

#include "fonts/fontfiles.h"

#include "fixturefonts.h"
#include "scopedenvironment.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// Checks installing a font file into a user's font folder: which folder is chosen, what name the
// copy gets, when leave is needed and how failures are reported. Each installing test takes a
// fixture file or prepares one in a temporary folder, calls InstallFontFile and compares the
// outcome, the path and the bytes. Tree turns a folder into a sorted list of entries, so comparing
// it with an expected list or an earlier snapshot also catches stray, lost or altered files.
// FilesOfFamily asks fontconfig which files it lists for a family, in this process's configuration
// or in a freshly loaded one.
QList<FixtureFamily> InstallFixtures()
{
    FixtureFamily plain;
    plain.family = QStringLiteral("Install Plain");
    // Kept out of the installed fonts, so that installsWhole finds this family only at the path
    // the install produced.
    plain.installed = false;
    FixtureFamily restricted;
    restricted.family = QStringLiteral("Install Restricted");
    restricted.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Bold")};
    restricted.collection = true;
    // These embedding bits are why restrictedFontsWaitForLeave gets NeedsLeave for this font.
    restricted.fsType = 2;
    restricted.installed = false;
    FixtureFamily installed;
    installed.family = QStringLiteral("Fixture Latin");
    // The tests open the plain family as fixture000-0.ttf and the restricted collection as
    // fixture001.ttc, numbers that match their places here, so keep the order.
    return {plain, restricted, installed};
}

QString Fixture(const QString &name)
{
    return FixtureFilesDirectory() + QLatin1Char('/') + name;
}

// Every entry under a folder, hidden ones too, as its path and its bytes.
QStringList Tree(const QString &folder)
{
    QStringList entries;
    // QDir::System is needed for dangling links to be listed, which the "a dangling link" row
    // relies on. Links to folders are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Paths are relative so that tests can spell out the expected entries. Only a regular file
        // gets a space and a hash of its bytes after its path; folders and links are the path
        // alone, so a link is never read through.
        entries.append(QDir(folder).relativeFilePath(path)
                       + (info.isFile() && !info.isSymLink()
                              ? QStringLiteral(" ") + QString::number(qHash(ReadAll(path)))
                              : QString()));
    }
    // The iterator promises no order, and the lists are compared element by element.
    entries.sort();
    return entries;
}

// The suffix Tree puts after a file's path. Both must build it alike, or expected lists stop
// matching.
QString Hash(const QString &file)
{
    return QStringLiteral(" ") + QString::number(qHash(ReadAll(file)));
}

// Lets a unique_ptr release a loaded configuration even when a failed QCOMPARE returns early from
// the test.
struct ConfigDeleter
{
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};

// The files fontconfig lists for a family in a configuration made afresh.
QStringList FilesOfFamily(FcConfig *config, const QString &family)
{
    // A pattern holding the family alone matches every style of it.
    FcPattern *pattern = FcPatternCreate();
    // The temporary from toUtf8() lives until the end of this statement, which is enough because
    // fontconfig copies the string.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    // Only the file property is asked for; the argument list must end with a null pointer.
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    // The caller owns the returned set. A null config means the current configuration of this
    // process.
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config, pattern, objects));
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    QStringList files;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        // The string belongs to the pattern in the set, so it is turned into a QString before the
        // set is freed.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QFile::decodeName(reinterpret_cast<const char *>(file)));
    }
    files.sort();
    return files;
}

}  // namespace

class TestFontInstall : public QObject
{
    Q_OBJECT

private slots:
    // The fonts this process added stay in fontconfig's configuration, whose patterns a leak
    // checker cannot follow.
    void cleanupTestCase() { FcConfigAppFontClear(nullptr); }

    void userFontFolder_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("data home given") << QByteArray("/data/home") << "/data/home/fonts";
        QTest::newRow("data home with a slash") << QByteArray("/data/home/") << "/data/home/fonts";
        // A null, an empty and a relative value are all expected to fall back to
        // .local/share/fonts under HOME.
        QTest::newRow("no data home") << QByteArray() << "/home/someone/.local/share/fonts";
        QTest::newRow("empty data home") << QByteArray("") << "/home/someone/.local/share/fonts";
        QTest::newRow("relative data home") << QByteArray("data") << "/home/someone/.local/share/fonts";
    }

    void userFontFolder()
    {
        QFETCH(QByteArray, dataHome);
        // HOME is fixed so that the fallback rows do not depend on who runs the test.
        const ScopedEnvironment home("HOME", "/home/someone");
        const ScopedEnvironment data("XDG_DATA_HOME", dataHome);
        QTEST(UserFontFolder(), "folder");
    }

    // The file arrives whole under its own name, this process's fontconfig knows it, and a
    // fontconfig started afresh with the system's configuration lists it; nothing else is written.
    void installsWhole()
    {
        QTemporaryDir home;
        const ScopedEnvironment data("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        const QString source = Fixture(QStringLiteral("fixture000-0.ttf"));
        // Taken before the install, to show afterwards that the source folder was left as it was.
        const QStringList sources = Tree(FixtureFilesDirectory());
        const QString folder = UserFontFolder();
        const Installation done = InstallFontFile(source, folder);
        QCOMPARE(int(done.outcome), int(InstallOutcome::Installed));
        QCOMPARE(done.path, home.filePath(QStringLiteral("data/fonts/fixture000-0.ttf")));
        QCOMPARE(ReadAll(done.path), ReadAll(source));
        // Neither data nor data/fonts existed before, so the install has to make both. The list is
        // exact: a leftover temporary file would fail here.
        QCOMPARE(Tree(home.path()),
                 (QStringList{QStringLiteral("data"), QStringLiteral("data/fonts"),
                              QStringLiteral("data/fonts/fixture000-0.ttf") + Hash(source)}));
        QCOMPARE(Tree(FixtureFilesDirectory()), sources);
        // Expects exactly one path from the process-wide configuration. Qt Test runs slots in the
        // order they are declared, so this test stands before numberedNames, which installs more
        // copies of the same font.
        QCOMPARE(FilesOfFamily(nullptr, QStringLiteral("Install Plain")), QStringList{done.path});

        // The system's configuration, with the caches of the test's own.
        const ScopedEnvironment config("FONTCONFIG_FILE",
                                       InstalledFontconfigFile().isEmpty() ? QByteArray() : InstalledFontconfigFile());
        // Set only after the tree of home was compared, since cache files written under home would
        // show up there.
        const ScopedEnvironment cache("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
        // This loads a new configuration without making it the current one, so fonts added to this
        // process's configuration do not count: the file must be found by scanning the folders.
        // The environment has to be set before this call, as it is read while loading.
        std::unique_ptr<FcConfig, ConfigDeleter> fresh(FcInitLoadConfigAndFonts());
        QVERIFY(fresh);
        QCOMPARE(FilesOfFamily(fresh.get(), QStringLiteral("Install Plain")), QStringList{done.path});
    }

    // Never over another file: the next free number; the same bytes anywhere in that row of
    // names: nothing to do.
    void numberedNames_data()
    {
        QTest::addColumn<QStringList>("there");  // "name=same", "name=other", "name=link"
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("name");
        const auto installed = int(InstallOutcome::Installed);
        const auto already = int(InstallOutcome::AlreadyInstalled);
        QTest::newRow("free") << QStringList{} << installed << "fixture000-0.ttf";
        QTest::newRow("another file") << QStringList{"fixture000-0.ttf=other"} << installed << "fixture000-0-2.ttf";
        QTest::newRow("two others") << QStringList{"fixture000-0.ttf=other", "fixture000-0-2.ttf=other"} << installed
                                    << "fixture000-0-3.ttf";
        // The lowest free number is taken, not the one after the highest: with the plain name and
        // 3 in use, the copy becomes 2.
        QTest::newRow("a gap") << QStringList{"fixture000-0.ttf=other", "fixture000-0-3.ttf=other"} << installed
                               << "fixture000-0-2.ttf";
        // The link's target does not exist, so a check that follows links would call the name
        // free. It must count as taken.
        QTest::newRow("a dangling link") << QStringList{"fixture000-0.ttf=link"} << installed << "fixture000-0-2.ttf";
        QTest::newRow("a folder") << QStringList{"fixture000-0.ttf=folder"} << installed << "fixture000-0-2.ttf";
        QTest::newRow("the same bytes") << QStringList{"fixture000-0.ttf=same"} << already << "fixture000-0.ttf";
        // The search has to go past a different file at the plain name to find the same bytes at
        // number 2.
        QTest::newRow("the same bytes, numbered")
            << QStringList{"fixture000-0.ttf=other", "fixture000-0-2.ttf=same"} << already << "fixture000-0-2.ttf";
        // The file begins with all the font's bytes and has one more, so comparing only up to the
        // source's length would wrongly call it the same.
        QTest::newRow("a longer file") << QStringList{"fixture000-0.ttf=longer"} << installed << "fixture000-0-2.ttf";
    }

    void numberedNames()
    {
        QFETCH(QStringList, there);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("fonts"));
        QVERIFY(QDir().mkpath(folder));
        const QString source = Fixture(QStringLiteral("fixture000-0.ttf"));
        const QByteArray bytes = ReadAll(source);
        for (const QString &entry : there) {
            // "fixture000-0.ttf=other" splits into the file name before the sign and the kind of
            // entry after it.
            const QString path = folder + QLatin1Char('/') + entry.section(QLatin1Char('='), 0, 0);
            const QString what = entry.section(QLatin1Char('='), 1);
            if (what == QLatin1String("link"))
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
            else if (what == QLatin1String("folder"))
                QVERIFY(QDir().mkdir(path));
            else
                QVERIFY(WriteAll(path,
                                 what == QLatin1String("same")         ? bytes
                                     : what == QLatin1String("longer") ? bytes + "x"
                                                                       : QByteArray("another font")));
        }
        // Taken once the entries are in place, so it holds what the install must leave untouched.
        const QStringList before = Tree(folder);
        const Installation done = InstallFontFile(source, folder);
        QTEST(int(done.outcome), "outcome");
        QFETCH(QString, name);
        QCOMPARE(done.path, folder + QLatin1Char('/') + name);
        QCOMPARE(ReadAll(done.path), bytes);
        QStringList after = before;
        if (done.outcome == InstallOutcome::Installed) {
            // An install may add this one entry and change nothing else; for AlreadyInstalled the
            // tree must equal the snapshot. The entry is spelled as Tree spells it and sorted in,
            // for example between fixture000-0.ttf and a numbered neighbour.
            after.append(name + Hash(source));
            after.sort();
        }
        QCOMPARE(Tree(folder), after);
    }

    // Restricted by its embedding bits: nothing done until the caller says the user allowed it.
    void restrictedFontsWaitForLeave()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("fonts"));
        const QString source = Fixture(QStringLiteral("fixture001.ttc"));
        const Installation asked = InstallFontFile(source, folder);
        QCOMPARE(int(asked.outcome), int(InstallOutcome::NeedsLeave));
        QCOMPARE(asked.path, QString());
        // Not even the fonts folder may be made while the answer is still awaited.
        QCOMPARE(Tree(dir.path()), QStringList());
        // The same call with leave given as the third argument; the earlier refusal leaves nothing
        // that hinders it.
        const Installation allowed = InstallFontFile(source, folder, true);
        QCOMPARE(int(allowed.outcome), int(InstallOutcome::Installed));
        QCOMPARE(Tree(dir.path()),
                 (QStringList{QStringLiteral("fonts"), QStringLiteral("fonts/fixture001.ttc") + Hash(source)}));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("path");  // under the test's folder
        QTest::addColumn<QString>("reason");
        // The reason is empty here, while the other rows expect the system's message for the
        // failed operation.
        QTest::newRow("not a font") << "not a font" << int(FontInstallError::Step::NotAFont) << "source.ttf"
                                    << "";
        QTest::newRow("source missing") << "missing" << int(FontInstallError::Step::ReadSource) << "source.ttf"
                                        << "No such file or directory";
        QTest::newRow("a file where the folder goes")
            << "file folder" << int(FontInstallError::Step::MakeFolder) << "fonts"
            << "Not a directory";
        // The error names the folder that was asked for, above/fonts, not the file above it that
        // stands in the way.
        QTest::newRow("a file above the folder")
            << "file above" << int(FontInstallError::Step::MakeFolder) << "above/fonts"
            << "Not a directory";
    }

    void failures()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString source = dir.filePath(QStringLiteral("source.ttf"));
        QString folder = dir.filePath(QStringLiteral("fonts"));
        if (kind == QLatin1String("not a font"))
            QVERIFY(WriteAll(source, "text, not a font"));
        // A valid font is used here, so that the failure can only come from the folder. For
        // "missing" no branch applies and source.ttf is simply never written.
        if (kind == QLatin1String("file folder") || kind == QLatin1String("file above"))
            source = Fixture(QStringLiteral("fixture000-0.ttf"));
        if (kind == QLatin1String("file folder"))
            QVERIFY(WriteAll(folder, "a file"));
        if (kind == QLatin1String("file above")) {
            QVERIFY(WriteAll(dir.filePath(QStringLiteral("above")), "a file"));
            folder = dir.filePath(QStringLiteral("above/fonts"));
        }
        // Taken after the obstacles are written, so the comparison at the end shows that a failed
        // install leaves no folder or partial file behind.
        const QStringList before = Tree(dir.path());
        try {
            InstallFontFile(source, folder);
            // Reached only when InstallFontFile returns instead of throwing.
            QFAIL("installed");
        } catch (const FontInstallError &error) {
            QTEST(int(error.step), "step");
            QFETCH(QString, path);
            QCOMPARE(error.path, dir.filePath(path));
            QTEST(error.reason, "reason");
        }
        QCOMPARE(Tree(dir.path()), before);
    }
};

// The reasons in failures_data are English texts, hence the English system messages. The fixture
// families given here are the ones the tests look up by file name and family.
GLYVANTA_TEST_MAIN(TestFontInstall, QCoreApplication, UseEnglishSystemMessages(); UseFixtureFonts(InstallFixtures()))
#include "tst_fontinstall.moc"
