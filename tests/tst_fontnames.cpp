// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfiles.h"
#include "fonts/namedecoding.h"
#include "testmain.h"

#include <QCoreApplication>

namespace {

// A Japanese name in a Mac record, which fontconfig reads as Mac Roman; a name with a NUL in it,
// installed and opened from its file.
QList<FixtureFamily> Families()
{
    // Fontconfig matches this family by its Latin name "Fixture Maru", while the tests expect the
    // Japanese name to be the one shown. The second Japanese name, set below, must come out as a
    // further name in readable form.
    FixtureFamily maru{QStringLiteral("Fixture Maru"),
                       QStringLiteral("フィクスチャ丸"),
                       {QStringLiteral("latin"), QStringLiteral("kana")},
                       {QStringLiteral("Regular")},
                       {}};
    // The Shift_JIS bytes of フィクチャ丸, as Mac Roman reads them.
    maru.secondJapaneseName = QStringLiteral("ÉtÉBÉNÉ`ÉÉä€");
    // A QString stores its length, so the NUL sits inside the name and "Tail" follows it. A reader
    // that went past the NUL would fail nameWithNulCutAlike.
    FixtureFamily nul{QStringLiteral("Fixture Nul") + QChar(0) + QStringLiteral("Tail"),
                      {},
                      {QStringLiteral("latin")},
                      {QStringLiteral("Regular")},
                      {}};
    // The copy differs from the installed font in one flag, so both ways of reading start from the
    // same name. nameWithNulCutAlike opens fixture002-0.ttf, and 2 is this entry's index in the
    // list; look at that test before changing the order.
    FixtureFamily opened = nul;
    opened.installed = false;
    return {maru, nul, opened};
}

}  // namespace

// Two table-driven tests call the decoding functions directly. The other two go through
// FontconfigSource and ReadFontPaths and depend on the fixture fonts described by Families(), so a
// name changed there has to change in them as well.
class FontNamesTest : public QObject
{
    Q_OBJECT
private slots:
    void records_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes are big-endian pairs: 30E2 is モ and 30C8 is ト.
        QTest::newRow("Windows UTF-16") << 3 << 1 << QByteArray("\x30\xE2\x30\xC8", 4) << "モト";
        // The length must be given, because QByteArray would otherwise stop at the first zero
        // byte, which here is the very first one. The pairs are 0041, 0000 and 0042, so the text
        // ends after A.
        QTest::newRow("Windows, cut at NUL") << 3 << 1 << QByteArray("\0A\0\0\0B", 6) << "A";
        QTest::newRow("Mac Roman") << 1 << 0 << QByteArray("Caf\x8E") << "Café";
        // Each kana takes two bytes: 8382 is モ, 8367 is ト, 8384 is ヤ. The L is a plain single
        // byte.
        QTest::newRow("Mac Japanese is Shift_JIS") << 1 << 1 << QByteArray("\x83\x82\x83\x67\x83\x84L") << "モトヤL";
        QTest::newRow("Mac Japanese, cut at NUL") << 1 << 1 << QByteArray("\x83\x82\0x", 4) << "モ";
        // 83 opens a two-byte character that never ends. The result is empty rather than a
        // replacement character.
        QTest::newRow("Mac Japanese, broken") << 1 << 1 << QByteArray("\x83") << "";
        QTest::newRow("Mac Chinese, not read") << 1 << 2 << QByteArray("abc") << "";
    }

    void records()
    {
        QFETCH(int, platform);
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QTEST(NameRecordText(platform, encoding, bytes), "text");
    }

    void fontconfigNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        // In Mac Roman É is 83, Ç is 82 and Ñ is 84, so "ÉÇÉgÉÑL" stands for the bytes 83 82 83 67
        // 83 84 4C, which are モトヤL in Shift_JIS.
        QTest::newRow("モトヤLマルベリ, read as Mac Roman") << "ÉÇÉgÉÑLÉ}ÉãÉxÉä3ìôïù"
                                                            << "ja"
                                                            << "モトヤLマルベリ3等幅";
        // The characters alone don't decide: the same text is left as it is when the record's
        // language isn't Japanese.
        QTest::newRow("the same in English: kept") << "ÉÇÉgÉÑ"
                                                   << "en"
                                                   << "ÉÇÉgÉÑ";
        QTest::newRow("Japanese read right: kept") << "モトヤLマルベリ3等幅"
                                                   << "ja"
                                                   << "モトヤLマルベリ3等幅";
        QTest::newRow("ASCII: kept") << "MotoyaLMaru"
                                     << "ja"
                                     << "MotoyaLMaru";
        // é is 8E in Mac Roman, which opens a two-byte character in Shift_JIS, and nothing follows
        // it. Here a failed reading keeps the name, where NameRecordText gives an empty text for
        // broken bytes.
        QTest::newRow("not Shift_JIS: kept") << "Café"
                                             << "ja"
                                             << "Café";
    }

    void fontconfigNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QTEST(FontconfigNameText(name, language), "shown");
    }

    void macJapaneseNameShownAsJapanese()
    {
        FontconfigSource source;
        const FamilyDetails maru = source.Details(QStringLiteral("フィクスチャ丸"));
        QCOMPARE(maru.name, QStringLiteral("フィクスチャ丸"));
        QVERIFY2(maru.otherNames.contains(QStringLiteral("フィクチャ丸")), qPrintable(maru.otherNames.join(',')));
        // É is what the byte 83, the first of most katakana in Shift_JIS, becomes in Mac Roman.
        // One left in a name means it was not read again.
        for (const QString &name : maru.otherNames)
            QVERIFY2(!name.contains(QChar(0xC9)), qPrintable(name));
        // Found by the name fontconfig matches, not by the one read again.
        QCOMPARE(source.Details(QStringLiteral("Fixture Maru")).name, QStringLiteral("フィクスチャ丸"));
    }

    // fontconfig cuts a name at its NUL; a file opened is read alike.
    void nameWithNulCutAlike()
    {
        FontconfigSource source;
        QVERIFY(source.Details(QStringLiteral("Fixture Nul")).styles.contains(QStringLiteral("Regular")));
        const FontFileReading reading = ReadFontPaths({FixtureFilesDirectory() + QStringLiteral("/fixture002-0.ttf")});
        // QCOMPARE leaves the test when it fails, so front() below is not reached with an empty
        // list.
        QCOMPARE(reading.faces.size(), 1);
        QCOMPARE(reading.faces.front().legacyFamily, QStringLiteral("Fixture Nul"));
        QCOMPARE(reading.faces.front().family, QStringLiteral("Fixture Nul"));
    }
};

GLYVANTA_TEST_MAIN(FontNamesTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_fontnames.moc"
