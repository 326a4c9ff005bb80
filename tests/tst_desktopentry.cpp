// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>

namespace {

QList<FixtureFamily> EntryFixtures()
{
    FixtureFamily plain;
    plain.family = QStringLiteral("Entry Plain");
    plain.installed = false;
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
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

} // namespace

// A file manager offers the program for every font file it reads, and hands it the files.
class DesktopEntryTest : public QObject
{
    Q_OBJECT
private slots:
    void entryIsValid()
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("desktop-file-validate"), {QStringLiteral(GLYVANTA_DESKTOP_ENTRY)});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.readAll(), QByteArray());
        QCOMPARE(check.exitCode(), 0);
        QCOMPARE(EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "Exec"), QStringLiteral("glyvanta %F"));
    }

    void fontFilesOpenWithIt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("TrueType") << "fixture000-0.ttf" << "font/ttf";
        QTest::newRow("collection") << "fixture001.ttc" << "font/collection";
        QTest::newRow("WOFF") << "fixture002-0.woff" << "font/woff";
        QTest::newRow("WOFF2") << "fixture003-0.woff2" << "font/woff2";
    }

    void fontFilesOpenWithIt()
    {
        QFETCH(QString, file);
        const QStringList types = EntryValue(ReadAll(QStringLiteral(GLYVANTA_DESKTOP_ENTRY)), "MimeType")
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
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
        QCOMPARE(mime.mimeTypeForFileNameAndData(QStringLiteral("a.otf"), QByteArray("OTTO\0\x0a\0\x80\0\x03\0\x20", 12)).name(),
                 QStringLiteral("font/otf"));
        for (const QString &old : {QStringLiteral("application/x-font-ttf"), QStringLiteral("application/x-font-otf")}) {
            QVERIFY(types.contains(old));
            QVERIFY(types.contains(mime.mimeTypeForName(old).name()));
        }
        QVERIFY(types.contains(QStringLiteral("font/otf")));
    }
};

GLYVANTA_TEST_MAIN(DesktopEntryTest, QCoreApplication, UseFixtureFonts(EntryFixtures()))
#include "tst_desktopentry.moc"
