// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonset.h"
#include "core/userfolders.h"

#include "scopedenvironment.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// Reads the home folder from the user database entry of the real user id, without looking at HOME.
// The path is cleaned, so "/home/u/" comes back as "/home/u"; without an entry, or with a null
// folder in it, the result is an empty string.
QString DatabaseHome()
{
    // getpwuid() returns storage of its own that a later call may overwrite, so the text is copied
    // into a QString before returning.
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QDir::cleanPath(QString::fromLocal8Bit(entry->pw_dir)) : QString();
}

// Qt's test mode off for a scope: the folders as the program finds them.
class OutsideTestMode
{
public:
    // The mode is one switch for the whole process. The destructor turns it on whatever it was
    // before, so scopes must not be nested: the inner one would end the outer one's effect.
    OutsideTestMode() { QStandardPaths::setTestModeEnabled(false); }
    ~OutsideTestMode() { QStandardPaths::setTestModeEnabled(true); }
};

}  // namespace

// The order of choice is tested twice: fromValues() hands the homes over in a struct, and
// fromEnvironment() sets real variables and goes on to the paths built on the folders. testMode()
// covers the case the other two avoid. Qt Test runs a test once for each row its _data function
// adds.
class UserFoldersTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows walk down the order of choice: an absolute XDG home, then an absolute HOME, then an
    // absolute home from the user database, then nothing.
    void fromValues_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("userDatabaseHome");
        QTest::addColumn<QString>("data");  // empty: none
        QTest::addColumn<QString>("config");
        QTest::newRow("XDG homes") << "/data/u"
                                   << "/conf/u"
                                   << "/home/u"
                                   << "/home/db"
                                   << "/data/u"
                                   << "/conf/u";
        // With both XDG homes absolute no home folder is needed. The trailing slash is dropped:
        // "/data/u/" gives "/data/u".
        QTest::newRow("XDG homes without HOME") << "/data/u/"
                                                << "/conf/u/"
                                                << ""
                                                << ""
                                                << "/data/u"
                                                << "/conf/u";
        // A relative value counts as not set; it is not resolved against the working directory.
        QTest::newRow("relative XDG homes") << "data"
                                            << "conf"
                                            << "/home/u"
                                            << "/home/db"
                                            << "/home/u/.local/share"
                                            << "/home/u/.config";
        QTest::newRow("dotted XDG homes") << "./data"
                                          << "./conf"
                                          << "/home/u"
                                          << "/home/db"
                                          << "/home/u/.local/share"
                                          << "/home/u/.config";
        QTest::newRow("empty XDG homes") << ""
                                         << ""
                                         << "/home/u"
                                         << "/home/db"
                                         << "/home/u/.local/share"
                                         << "/home/u/.config";
        // Data and config are decided apart: data falls back to HOME while config keeps its XDG
        // home. The slash ending HOME must not be doubled in the result.
        QTest::newRow("one XDG home") << ""
                                      << "/conf/u"
                                      << "/home/u/"
                                      << "/home/db"
                                      << "/home/u/.local/share"
                                      << "/conf/u";
        QTest::newRow("no HOME") << ""
                                 << ""
                                 << ""
                                 << "/home/db"
                                 << "/home/db/.local/share"
                                 << "/home/db/.config";
        // A relative HOME is passed over like an empty one, and the database's home takes its
        // place.
        QTest::newRow("relative HOME") << ""
                                       << ""
                                       << "home/u"
                                       << "/home/db"
                                       << "/home/db/.local/share"
                                       << "/home/db/.config";
        // The root is an absolute path and so a valid HOME. Joining must give "/.local/share", not
        // "//.local/share".
        QTest::newRow("HOME of the root") << ""
                                          << ""
                                          << "/"
                                          << "/home/db"
                                          << "/.local/share"
                                          << "/.config";
        QTest::newRow("no home at all") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "";
        // Nothing here is absolute, so the answer is empty rather than a path relative to wherever
        // the program was started.
        QTest::newRow("relative home in the database") << "data"
                                                       << "conf"
                                                       << ""
                                                       << "home/db"
                                                       << ""
                                                       << "";
    }

    void fromValues()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, userDatabaseHome);
        // The fields are filled by position, and in another order than the columns: home,
        // database, config, data. All four are strings, so the compiler would not notice two of
        // them swapped.
        const HomeEnvironment environment{home, userDatabaseHome, xdgConfigHome, xdgDataHome};
        // QTEST fetches the expected value from the named column itself, which is why "data" and
        // "config" are not fetched above.
        QTEST(UserFolderIn(UserFolderKind::Data, environment), "data");
        QTEST(UserFolderIn(UserFolderKind::Config, environment), "config");
    }

    // The same rules over the process's own environment, and every path made of them.
    void fromEnvironment_data()
    {
        // A null QByteArray and an empty one differ: the rows "unset" and "empty" keep a missing
        // variable apart from one set to nothing.
        QTest::addColumn<QByteArray>("xdgDataHome");  // null: unset
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("data");  // %1: the user database's home
        QTest::addColumn<QString>("config");
        QTest::newRow("unset") << QByteArray() << QByteArray() << QByteArray("/home/u") << "/home/u/.local/share"
                               << "/home/u/.config";
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("/home/u") << "/home/u/.local/share"
                               << "/home/u/.config";
        QTest::newRow("relative: ignored")
            << QByteArray("data") << QByteArray("conf") << QByteArray("/home/u") << "/home/u/.local/share"
            << "/home/u/.config";
        QTest::newRow("absolute") << QByteArray("/d/") << QByteArray("/c") << QByteArray("/home/u") << "/d"
                                  << "/c";
        QTest::newRow("HOME unset") << QByteArray() << QByteArray() << QByteArray() << "%1/.local/share"
                                    << "%1/.config";
        QTest::newRow("HOME relative") << QByteArray() << QByteArray() << QByteArray("u") << "%1/.local/share"
                                       << "%1/.config";
        // Not valid in the system's encoding (UTF-8 here): unset, not a guess at another folder.
        QTest::newRow("undecodable XDG homes")
            << QByteArray("/d/\x83\x74") << QByteArray("/c/\x83\x74") << QByteArray("/home/u") << "/home/u/.local/share"
            << "/home/u/.config";
    }

    void fromEnvironment()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, data);
        QFETCH(QString, config);
        const QString database = DatabaseHome();
        // Just the rows that expect the database's home are skipped; the others do not depend on
        // the user running the test.
        if (data.contains(QLatin1String("%1")) && !database.startsWith(QLatin1Char('/')))
            QSKIP("this user has no home folder in the user database");
        // Cleaning after the insertion matters for a user whose home is "/": "//.local/share"
        // becomes "/.local/share".
        data = QDir::cleanPath(data.arg(database));
        config = QDir::cleanPath(config.arg(database));
        // These are named objects so that they last until after the last comparison; unnamed ones
        // would be destroyed at the end of their own statement.
        const ScopedEnvironment a("XDG_DATA_HOME", xdgDataHome);
        const ScopedEnvironment b("XDG_CONFIG_HOME", xdgConfigHome);
        const ScopedEnvironment c("HOME", home);
        // In test mode the folders would be Qt's test folders and not follow the variables set
        // above. Declared last, this object is destroyed first.
        const OutsideTestMode outside;
        QCOMPARE(UserFolder(UserFolderKind::Data), data);
        QCOMPARE(UserFolder(UserFolderKind::Config), config);
        // These three follow from the data folder alone: for "/d" they are /d/fonts,
        // /d/glyvanta/sets and /d/glyvanta/recent-sets.json.
        QCOMPARE(UserFontFolder(), data + QStringLiteral("/fonts"));
        QCOMPARE(DefaultSetFolder(), data + QStringLiteral("/glyvanta/sets"));
        QCOMPARE(RecentSetsPath(), data + QStringLiteral("/glyvanta/recent-sets.json"));
    }

    // Under Qt's test mode the program's own files go to the test's folders; the font folder is
    // fontconfig's and stays where fontconfig looks.
    void testMode()
    {
        // The same variable is in force for both kinds of folder, so the checks show which of them
        // follows it and which does not.
        const ScopedEnvironment data("XDG_DATA_HOME", "/d");
        QCOMPARE(UserFolder(UserFolderKind::Data),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QCOMPARE(UserFolder(UserFolderKind::Config),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        // Agreeing with Qt is not enough, as both could name the real folder; this shows that test
        // mode is on.
        QVERIFY(UserFolder(UserFolderKind::Data).startsWith(QDir::homePath() + QStringLiteral("/.qttest/")));
        QCOMPARE(UserFontFolder(), QStringLiteral("/d/fonts"));
    }
};

// Nothing here opens a window or draws, so a core application is enough, and the argument for
// preparations stays empty.
GLYVANTA_TEST_MAIN(UserFoldersTest, QCoreApplication, )

#include "tst_userfolders.moc"
