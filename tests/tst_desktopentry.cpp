// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>

namespace {

// Checks that the desktop entry and the MIME type of saved comparisons lead a desktop to the
// program. initTestCase puts the set type into the data folder first, because the tests after it
// ask QMimeDatabase, which reads that folder. Those tests take the entry's MimeType list through
// EntryValue and compare it with the types found from names, from bytes or from real font files.
// The families described here become those font files, and their order gives the numbers in the
// file names.
QList<FixtureFamily> EntryFixtures()
{
    FixtureFamily plain;
    plain.family = QStringLiteral("Entry Plain");
    plain.installed = false;
    // The later families are copied from plain, so they take over installed = false and set only
    // what differs.
    FixtureFamily collection = plain;
    collection.family = QStringLiteral("Entry Collection");
    collection.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Bold")};
    collection.collection = true;
    FixtureFamily woff = plain;
    woff.family = QStringLiteral("Entry Woff");
    woff.flavor = QStringLiteral("woff");
    FixtureFamily woff2 = plain;
    woff2.family = QStringLiteral("Entry Woff2");
    woff2.flavor = QStringLiteral("woff2");
    return {plain, collection, woff, woff2};
}

// The entry's value of a key of the [Desktop Entry] group.
QString EntryValue(const QByteArray &entry, const QByteArray &key)
{
    // The '=' keeps a key from matching a longer one: "Name" does not find "Name[ja]=". Group
    // headers are not looked at, so the first match in the file counts.
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    // A missing key gives a null string, which splits into an empty list, so the callers'
    // contains() checks fail.
    return {};
}

}  // namespace

// A file manager offers the program for every font file it reads, and hands it the files.
class DesktopEntryTest : public QObject
{
    Q_OBJECT
private slots:
    // The set type as the package installs it, made known before any type is asked for.
    void initTestCase()
    {
        const QString mime = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                 .filePath(QStringLiteral("mime"));
        // QFile::copy does not overwrite, so a package left by an earlier run would make it fail.
        // An old generated file could also satisfy the last check.
        QDir(mime).removeRecursively();
        QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
        QVERIFY(QFile::copy(QStringLiteral(GLYVANTA_SET_MIME), mime + QStringLiteral("/packages/glyvanta-set.xml")));
        QProcess update;
        update.start(QStringLiteral("update-mime-database"), {mime});
        QVERIFY(update.waitForFinished(30000));
        // It also says on standard error that the test's folder is not the desktop's.
        QCOMPARE(update.readAllStandardOutput(), QByteArray());
        QCOMPARE(update.exitCode(), 0);
        QVERIFY(QFileInfo::exists(mime + QStringLiteral("/application/x-glyvanta-set.xml")));
    }

    // A saved comparison opens with the program, by its name or, without a suffix, by its bytes.
    void setsOpenWithIt()
    {
        // The list ends in a semicolon as a rule; SkipEmptyParts drops the empty piece after it,
        // so "a;b;" gives two types.
        const QStringList types = EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "MimeType")
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(types.contains(QStringLiteral("application/x-glyvanta-set")));
        QMimeDatabase mime;
        const QByteArray set = "{\n    \"fonts\": [],\n    \"glyvanta-set\": 1\n}\n";
        // MatchExtension goes by the name alone, so the file need not exist.
        QCOMPARE(mime.mimeTypeForFile(QStringLiteral("本文候補.glyvanta"), QMimeDatabase::MatchExtension).name(),
                 QStringLiteral("application/x-glyvanta-set"));
        QCOMPARE(mime.mimeTypeForFileNameAndData(QStringLiteral("本文候補"), set).name(),
                 QStringLiteral("application/x-glyvanta-set"));
        // The counterpart: JSON without the set's key must not be taken for a set.
        QCOMPARE(mime.mimeTypeForFileNameAndData(QStringLiteral("other"), QByteArray("{\"a\": 1}")).name(),
                 QStringLiteral("text/plain"));
        QVERIFY(mime.mimeTypeForName(QStringLiteral("application/x-glyvanta-set"))
                    .inherits(QStringLiteral("application/json")));
    }

    void entryIsValid()
    {
        QProcess check;
        // Hints and warnings need not change the validator's exit code, so both channels are
        // merged and must be empty.
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(GLYVANTA_DESKTOP_ENTRY)});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.readAll(), QByteArray());
        QCOMPARE(check.exitCode(), 0);
        // %F stands for a list of files, so one start of the program gets all the selected ones.
        QCOMPARE(EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "Exec"), QStringLiteral("glyvanta %F"));
    }

    void fontFilesOpenWithIt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        // The number after "fixture" is the family's place in EntryFixtures, counted from 0: the
        // WOFF family is third, hence fixture002.
        QTest::newRow("TrueType") << "fixture000-0.ttf"
                                  << "font/ttf";
        QTest::newRow("collection") << "fixture001.ttc"
                                    << "font/collection";
        QTest::newRow("WOFF") << "fixture002-0.woff"
                              << "font/woff";
        QTest::newRow("WOFF2") << "fixture003-0.woff2"
                               << "font/woff2";
    }

    void fontFilesOpenWithIt()
    {
        QFETCH(QString, file);
        const QStringList types = EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "MimeType")
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // By default both name and content are considered, which is why real font files are used.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(FixtureFilesDirectory() + QLatin1Char('/') + file);
        QTEST(type.name(), "type");
        QVERIFY2(types.contains(type.name()), qPrintable(types.join(QLatin1Char(' '))));
    }

    // OpenType with PostScript outlines, and the older names some programs still give.
    void otherNamesOfFontTypes()
    {
        const QStringList types = EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "MimeType")
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QMimeDatabase mime;
        // The length is given because the bytes contain zeros; without it the array would end
        // after "OTTO".
        QCOMPARE(
            mime.mimeTypeForFileNameAndData(QStringLiteral("a.otf"), QByteArray("OTTO\0\x0a\0\x80\0\x03\0\x20", 12))
                .name(),
            QStringLiteral("font/otf"));
        for (const QString &old :
             {QStringLiteral("application/x-font-ttf"), QStringLiteral("application/x-font-otf")}) {
            QVERIFY(types.contains(old));
            // The database may resolve an old name to another type, which must be listed too. An
            // unknown name gives an empty one and fails here.
            QVERIFY(types.contains(mime.mimeTypeForName(old).name()));
        }
        QVERIFY(types.contains(QStringLiteral("font/otf")));
    }
};

GLYVANTA_TEST_MAIN(DesktopEntryTest, QCoreApplication, UseFixtureFonts(EntryFixtures()))
#include "tst_desktopentry.moc"
