// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/narrowtext.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testfiles.h"
#include "testmain.h"

#include "core/comparisonpage.h"
#include "core/filewrite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// Checks that the sample text kept as key1 under [TEXT] in set.ini is loaded and saved without
// harm to the rest of the file, its encoding, its owner or what stands in its place. The file
// tests run in a fresh temporary folder: they put bytes there, call the load, ensure and save
// functions as a start and an exit would, and compare the raw bytes left. The other tests call the
// byte and text conversions directly. Rows come from the matching _data slot and are fetched by
// column name. The metatype declaration lets NarrowEncoding be the type of such a column.
Q_DECLARE_METATYPE(NarrowEncoding)

namespace {

// Takes the length from the array's type, so NUL bytes inside a literal count. For
// "\0\0\xfe\xff\0\0\0[" N is 9 and the result has 8 bytes; a QByteArray made from the bare pointer
// would stop at the first NUL and be empty.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N])
{
    // N counts the terminating NUL of the literal, which is not part of the data.
    return QByteArray(literal, N - 1);
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared,
// calling X_data before X where there is one. The class has no fields, so no test or row depends
// on what another left behind.
class SettingsFileTest : public QObject
{
    Q_OBJECT
private slots:
    void firstRunInAnEmptyFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
        // Makes a file holding the section header alone, without a line end or an entry. The
        // second load therefore reads a real file and still has to fall back to the default text.
        EnsureSettingsFile(dir.path());
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
    }

    void existingFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        // A file that already has an entry is compared byte for byte, so a rewrite that changed
        // just the line ends would fail too.
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), "[TEXT]\r\nkey1=mine\r\n"));
        EnsureSettingsFile(dir.path());
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]\r\nkey1=mine\r\n"));
    }

    void saveThenLoadRoundTrips_data()
    {
        // A plain string literal streamed into a row becomes a QString decoded from UTF-8. This
        // suits QString columns; columns of bytes need a QByteArray spelled out.
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "Hello";
        QTest::newRow("japanese") << "日本語のテキスト";
        // Three bytes each in UTF-8, so the stored value is 768 bytes long and shows up a limit
        // counted in bytes.
        QTest::newRow("256 japanese characters") << QStringLiteral("漢").repeated(256);
        QTest::newRow("comma") << "a, b";
        QTest::newRow("equals sign") << "a=b=c";
        // The value has to come back with its blanks, so neither the writer nor the reader may
        // trim it.
        QTest::newRow("leading and trailing spaces") << "  spaced  ";
        QTest::newRow("brackets and semicolon") << "[x] ;y";
        QTest::newRow("empty") << "";
        QTest::newRow("characters outside the BMP") << "𠮷野家";
    }

    void saveThenLoadRoundTrips()
    {
        QFETCH(QString, text);
        // Both ways into a first save: no file at all, and a file that holds just the "[TEXT]"
        // header.
        for (const bool existing : {false, true}) {
            QTemporaryDir dir;
            if (existing)
                EnsureSettingsFile(dir.path());
            SaveSampleText(dir.path(), QStringLiteral("first text"));
            // The second save must replace the entry made by the first. Were it appended instead,
            // the load would find the first entry of that name and return "first text".
            SaveSampleText(dir.path(), text);
            QCOMPARE(LoadSampleText(dir.path()), text);
        }
    }

    void savedFileHasOneSectionAndEntry()
    {
        QTemporaryDir dir;
        // The header made here has no line end, so the save has to add CR LF before the entry;
        // otherwise the two would run together as "[TEXT]key1=".
        EnsureSettingsFile(dir.path());
        SaveSampleText(dir.path(), QStringLiteral("あ"));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QStringLiteral("[TEXT]\r\nkey1=あ\r\n").toUtf8());
    }

    void otherLinesSurviveASave()
    {
        QTemporaryDir dir;
        // QFile::copy does not overwrite, so the copy comes before anything that would create
        // set.ini.
        QVERIFY(QFile::copy(QStringLiteral(GLYVANTA_TEST_DATA "/settings_before.ini"), SettingsFilePath(dir.path())));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("old text"));
        SaveSampleText(dir.path(), QStringLiteral("新しい, text"));
        // The whole file is compared, so a lost comment, a moved line or a changed line end
        // anywhere in it fails.
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())),
                 ReadAll(QStringLiteral(GLYVANTA_TEST_DATA "/settings_after.ini")));
    }

    // A text read from CP932 goes back in CP932 where every character fits, else in UTF-8; an
    // unchanged one as the very bytes it came from.
    void saveKeepsTheEncodingItWasReadIn_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("after");
        const QByteArray head("[TEXT]\r\nkey1=");
        // The lines after the entry are CP932 bytes that are not valid UTF-8. Every row built with
        // them also checks that a save changes the value's bytes alone and does not convert the
        // file as a whole.
        const QByteArray tail("\r\n[\x93\xfa]\r\nx=\x96\x7b\r\n");
        // A hex escape in C++ takes all the hex digits that follow it, so "\xa2" and "ABC" must be
        // separate literals; joined, A, B and C would be read as part of the number.
        QTest::newRow("CP932, unchanged") << head
                + "\x82\xa0\x82\xa2"
                  "ABC"
                + tail << "あいABC"
                                          << head
                + "\x82\xa0\x82\xa2"
                  "ABC"
                + tail;
        // CP932 has two codes for 纊; the one read stays.
        QTest::newRow("CP932 with an NEC-selected IBM character, unchanged")
            << head + "\xed\x40\x81\x60" + tail << "\u7E8A\uFF5E" << head + "\xed\x40\x81\x60" + tail;
        // か is 82 a9, き is 82 ab, ～ (U+FF5E) is 81 60, and the half-width ｱ is the single byte b1.
        // Every character fits, so the new value stays in CP932.
        QTest::newRow("CP932, changed") << head + "\x82\xa0" + tail << "かき～ｱ"
                                        << head + "\x82\xa9\x82\xab\x81\x60\xb1" + tail;
        // One character without a CP932 code sends the whole value to UTF-8; a value is not
        // written in two encodings. The wave dash here is U+301C (e3 80 9c), not the U+FF5E that
        // 81 60 stands for.
        QTest::newRow("CP932, changed to what CP932 cannot hold")
            << head + "\x82\xa0" + tail << "𠮷〜é" << head + "\xf0\xa0\xae\xb7\xe3\x80\x9c\xc3\xa9" + tail;
        // In CP932 these two half-width katakana are the bytes of "é" in UTF-8, which is read first.
        QTest::newRow("CP932, changed to what would read back as UTF-8")
            << head + "\x82\xa0" + tail << "ﾃｩ" << head + "\xef\xbe\x83\xef\xbd\xa9" + tail;
        // The encoding is judged from the value and not from the file: "old" is plain ASCII, so
        // the new text goes out as UTF-8 although CP932 lines follow.
        QTest::newRow("UTF-8 stays UTF-8") << head + "old" + tail << "かき" << head + "\xe3\x81\x8b\xe3\x81\x8d" + tail;
        // There is no old value whose encoding could be kept, so the section and entry are added
        // at the end in UTF-8 and the CP932 lines stay as they are.
        QTest::newRow("a new entry in a CP932 file is UTF-8")
            << QByteArray("[\x93\xfa]\r\nx=\x96\x7b\r\n") << "か"
            << QByteArray("[\x93\xfa]\r\nx=\x96\x7b\r\n[TEXT]\r\nkey1=\xe3\x81\x8b\r\n");
        QTest::newRow("EUC-JP, unchanged")
            << head + "\xa4\xa2\xb4\xc1" + tail << "あ漢" << head + "\xa4\xa2\xb4\xc1" + tail;
        // か, な and ～ take two bytes each, while 鷗 takes three: 8f announces a character of JIS X
        // 0212, here ec bf.
        QTest::newRow("EUC-JP, changed") << head + "\xa4\xa2" + tail << "かな～鷗"
                                         << head + "\xa4\xab\xa4\xca\xa1\xc1\x8f\xec\xbf" + tail;
        QTest::newRow("EUC-JP, changed to what EUC-JP cannot hold")
            << head + "\xa4\xa2" + tail << "か𠮷" << head + "\xe3\x81\x8b\xf0\xa0\xae\xb7" + tail;
        // 永 alone in EUC-JP reads as CP932 "ｱﾊ".
        QTest::newRow("EUC-JP, changed to what would read back as CP932")
            << head + "\xa4\xa2" + tail << "永" << head + "\xe6\xb0\xb8" + tail;
        // 82 a0 alone would be あ in CP932, but the ff spoils the reading of the whole value, so
        // all three bytes load as U+FFFD. Saving that same text must give back the bytes and not
        // three encoded U+FFFD.
        QTest::newRow("undecodable, unchanged")
            << head + "\x82\xa0\xff" + tail << "\uFFFD\uFFFD\uFFFD" << head + "\x82\xa0\xff" + tail;
        // The new text holds no replacement character, so it may take the place of the unreadable
        // bytes.
        QTest::newRow("undecodable, changed") << head + "\x82\xa0\xff" + tail << "か" << head + "\xe3\x81\x8b" + tail;
    }

    void saveKeepsTheEncodingItWasReadIn()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, text);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        QVERIFY(WriteAll(path, before));
        // Saving what was just loaded must not change a byte. A file without the entry is left
        // out, because its load gives the default text and not something stored in it.
        if (IniValue(before, "TEXT", "key1")) {
            SaveSampleText(dir.path(), LoadSampleText(dir.path()));
            QCOMPARE(ReadAll(path), before);
        }
        // The file still holds the bytes of "before" here, so the encoding is chosen from the
        // original value and not from an earlier edit.
        SaveSampleText(dir.path(), text);
        QCOMPARE(ReadAll(path), after);
        // Right bytes are not enough: the reader guesses the encoding anew at each load, so the
        // value written must also be one that it guesses correctly.
        QCOMPARE(LoadSampleText(dir.path()), text);
    }

    // Real Japanese strings in CP932 and in EUC-JP. Many read without a fault in both: EUC-JP's
    // kana are half-width katakana in CP932, and CP932's half-width katakana pairs are EUC-JP's
    // kanji. Kana and Japanese punctuation decide for EUC-JP; a string they leave open is read as
    // CP932, as it was before EUC-JP was read, so that stored CP932 files keep their text.
    void japaneseEncodings_data()
    {
        // Where both encodings read the bytes without a fault, the row's title gives the other
        // reading in brackets, which is what a wrong decision would show.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<NarrowEncoding>("encoding");
        const NarrowEncoding cp932 = NarrowEncoding::Japanese;
        const NarrowEncoding euc = NarrowEncoding::EucJp;
        QTest::newRow("EUC-JP hiragana (CP932: ､｢､､､ｦ､ｨ､ｪ)")
            << Bytes("\xa4\xa2\xa4\xa4\xa4\xa6\xa4\xa8\xa4\xaa") << "あいうえお" << euc;
        QTest::newRow("EUC-JP katakana (CP932: ･ｫ･ｿ･ｫ･ﾊ)")
            << Bytes("\xa5\xab\xa5\xbf\xa5\xab\xa5\xca") << "カタカナ" << euc;
        // The brackets a1 d6 and a1 d7 decide here. The kanji between them, b1 ca, is open to both
        // readings and comes out as CP932 when it stands alone, as a later row shows.
        QTest::newRow("EUC-JP kanji in brackets (CP932: ｡ﾖｱﾊ｡ﾗ)")
            << Bytes("\xa1\xd6\xb1\xca\xa1\xd7") << "「永」" << euc;
        // The second byte already rules out CP932: c6 is a half-width katakana by itself, but fc
        // must lead a pair, and fc cb is none.
        QTest::newRow("EUC-JP sentence, not CP932")
            << Bytes("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8") << "日本語のテキスト" << euc;
        QTest::newRow("EUC-JP kanji and kana")
            << Bytes("\xb4\xc1\xbb\xfa\xa4\xab\xa4\xca\xb8\xf2\xa4\xb8\xa4\xea\xca\xb8") << "漢字かな交じり文" << euc;
        QTest::newRow("EUC-JP kanji, not CP932") << Bytes("\xc5\xec\xb5\xfe\xc5\xd4") << "東京都" << euc;
        QTest::newRow("EUC-JP full-width tilde and ASCII (CP932: 1｡ﾁ2)") << Bytes("1\xa1\xc1"
                                                                                  "2")
                                                                         << "1～2" << euc;
        // Five bytes for two characters: a4 a2 is あ, and 8f with the two bytes after it is 鷗.
        QTest::newRow("EUC-JP JIS X 0212 kanji") << Bytes("\xa4\xa2\x8f\xec\xbf") << "あ鷗" << euc;
        QTest::newRow("CP932 hiragana") << Bytes("\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8") << "あいうえお" << cp932;
        QTest::newRow("CP932 kanji") << Bytes("\x93\xfa\x96\x7b\x8c\xea") << "日本語" << cp932;
        // b6 c0 b6 c5 is four half-width katakana in CP932 and two kanji in EUC-JP. The EUC-JP
        // reading has neither kana nor punctuation to speak for it, so CP932 wins.
        QTest::newRow("CP932 half-width katakana (EUC-JP: 鏡凝)") << Bytes("\xb6\xc0\xb6\xc5") << "ｶﾀｶﾅ" << cp932;
        QTest::newRow("CP932 half-width katakana (EUC-JP: 漢)") << Bytes("\xb4\xc1") << "ｴﾁ" << cp932;
        QTest::newRow("CP932 IBM kanji (EUC-JP: 釵)") << Bytes("\xee\xe0") << "髙" << cp932;
        // The second byte, 40, lies below a1, where the bytes of an EUC-JP pair begin, so CP932 is
        // the sole reading.
        QTest::newRow("CP932 NEC circled digit") << Bytes("\x87\x40") << "①" << cp932;
        // Left open by the bytes alone: read as CP932.
        QTest::newRow("EUC-JP 永 alone reads as CP932 ｱﾊ") << Bytes("\xb1\xca") << "ｱﾊ" << cp932;
        // In EUC-JP 8e announces one half-width katakana, so these would be ｱｲｳ. In CP932 8e leads
        // a kanji, and that reading is kept.
        QTest::newRow("EUC-JP half-width katakana read as CP932 kanji")
            << Bytes("\x8e\xb1\x8e\xb2\x8e\xb3") << "竺軸宍" << cp932;
        // UTF-8 is tried before both Japanese encodings, and text read that way is told as System.
        QTest::newRow("UTF-8 first") << Bytes("\xe3\x81\x82") << "あ" << NarrowEncoding::System;
    }

    // Bytes that neither reads: replacement characters, told as such. EUC-JP's C1 controls are
    // no reading (85 40 would be U+0085 and "@").
    void neitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Just the byte that cannot be read is replaced. The 40 after it is ASCII and stays "@",
        // so 85 does not swallow its neighbour.
        QTest::newRow("a CP932 lead byte without a partner") << Bytes("\x85\x40") << "\uFFFD@";
        // a4 a2 would be あ in EUC-JP, but the stray 82 makes the value as a whole unreadable, and
        // each of its bytes becomes one U+FFFD.
        QTest::newRow("EUC-JP, then a CP932 lead byte") << Bytes("\xa4\xa2\x82") << "\uFFFD\uFFFD\uFFFD";
        QTest::newRow("0xFF") << Bytes("a\xff") << "a\uFFFD";
    }

    void neitherEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const NarrowRead read = FromNarrowOrJapanese(bytes);
        QCOMPARE(read.text, text);
        QCOMPARE(read.encoding, NarrowEncoding::System);
        // The encoding cannot tell a failed reading from a good one, because UTF-8 read without a
        // fault is told as System too. The flag is what separates them.
        QVERIFY(read.faulty);
    }

    void japaneseEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(NarrowEncoding, encoding);
        const NarrowRead read = FromNarrowOrJapanese(bytes);
        QCOMPARE(read.text, text);
        QCOMPARE(read.encoding, encoding);
        QVERIFY(!read.faulty);
        // Written in the encoding it was read in, it reads back the same.
        const QByteArray written = ToNarrowIn(text, encoding);
        // The bytes written are not compared with the row's, since CP932 can have two codes for
        // one character. What must match is the text and the encoding they are read in.
        QCOMPARE(FromNarrowOrJapanese(written).text, text);
        QCOMPARE(FromNarrowOrJapanese(written).encoding, encoding);
    }

    // A UTF-16 (or UTF-32) set.ini is another program's: the default text, and the file left
    // byte for byte by a start and an exit.
    void wideEncodingsAreLeftAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("file");
        // An octal escape takes at most three digits, so "\0001" is a NUL followed by the
        // character 1: the high byte of "y" and then the low byte of "1".
        QTest::newRow("UTF-16 LE") << Bytes("\xff\xfe[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x\0");
        QTest::newRow("UTF-16 BE") << Bytes("\xfe\xff\0[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x");
        // The ASCII lines at the end would be found by a plain search for the section. The mark at
        // the start of the file has to decide before any search is made.
        QTest::newRow("UTF-16 LE, the entry in ASCII after it")
            << Bytes("\xff\xfe[\0T\0]\0\r\0\n\0[TEXT]\r\nkey1=x\r\n");
        // Starts with two NUL bytes, so the mark is found only if the length is carried along and
        // not taken from the first NUL.
        QTest::newRow("UTF-32 BE") << Bytes("\0\0\xfe\xff\0\0\0[");
    }

    void wideEncodingsAreLeftAsTheyAre()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        QVERIFY(WriteAll(path, file));
        QCOMPARE(LoadSampleText(dir.path()), DefaultSampleText());
        EnsureSettingsFile(dir.path());
        // The text differs from the default that was loaded, so the save cannot be skipped for
        // want of a change; it has to be refused because of what the file is.
        SaveSampleText(dir.path(), QStringLiteral("終了で保存"));
        QCOMPARE(ReadAll(path), file);
    }

    // An edit that keeps the replacement characters of bytes no encoding read would write U+FFFD
    // over them: the value stays as it was.
    void replacementCharactersAreNotWrittenOverBytes()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        // Four bytes, of which the last is ASCII: the reading is three U+FFFD and "!".
        const QByteArray file("[TEXT]\r\nkey1=\x82\xa0\xff!\r\n");
        QVERIFY(WriteAll(path, file));
        const QString read = LoadSampleText(dir.path());
        QCOMPARE(read, QStringLiteral("\uFFFD\uFFFD\uFFFD!"));
        // An edit that appends to what was shown. It still carries the three U+FFFD, so the save
        // is refused and the added あ is lost with it.
        SaveSampleText(dir.path(), read + QStringLiteral("あ"));
        QCOMPARE(ReadAll(path), file);
        // With the replacement characters gone from the text, nothing stands for unreadable bytes
        // any more, and the value is replaced whole, in UTF-8.
        SaveSampleText(dir.path(), QStringLiteral("あ"));
        QCOMPARE(ReadAll(path), QByteArray("[TEXT]\r\nkey1=\xe3\x81\x82\r\n"));
    }

    void lineBreaksCannotBreakTheFile()
    {
        QTemporaryDir dir;
        // CR LF, LF and a lone CR each become one space. Left as they were, the text after the
        // last one would start a line of its own and be read as a second [TEXT] section.
        SaveSampleText(dir.path(), QStringLiteral("one\r\ntwo\nthree\r[TEXT]"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("one two three [TEXT]"));
        // The next save must find a single entry line and replace it; remains of a broken value
        // would show here.
        SaveSampleText(dir.path(), QStringLiteral("again"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("again"));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        // Expected wherever no entry is found, which is a different case from an entry with
        // nothing after the equals sign.
        const QString fallback = QStringLiteral("あいうえおABC");
        QTest::newRow("section only") << QByteArray("[TEXT]") << fallback;
        QTest::newRow("no such section") << QByteArray("[OTHER]\r\nkey1=x\r\n") << fallback;
        QTest::newRow("no such entry") << QByteArray("[TEXT]\r\nkey2=x\r\n") << fallback;
        // The search ends where the next section begins, so an entry of the same name further down
        // does not count.
        QTest::newRow("entry in a later section") << QByteArray("[TEXT]\r\n[B]\r\nkey1=x\r\n") << fallback;
        QTest::newRow("commented-out entry") << QByteArray("[TEXT]\r\n;key1=x\r\n") << fallback;
        // A user who cleared the text must get it back empty. QCOMPARE takes a null and an empty
        // QString as equal, so either may be returned.
        QTest::newRow("empty value is not the default") << QByteArray("[TEXT]\r\nkey1=\r\n") << QString();
        QTest::newRow("names match in any case") << QByteArray("[text]\r\nKEY1=x\r\n") << "x";
        // Blanks are dropped around the section name and the entry name but not from the value:
        // "key1 =x y " gives "x y " with its last space.
        QTest::newRow("blanks around names") << QByteArray("  [ TEXT ]\n  key1 =x y \n") << "x y ";
        // The first equals sign divides name from value; the space after it and the second equals
        // sign belong to the value, giving " a=b ".
        QTest::newRow("value is all after the first equals") << QByteArray("[TEXT]\nkey1= a=b \n") << " a=b ";
        QTest::newRow("entry read by name, not position")
            << QByteArray("[TEXT]\r\nab=1\r\nkey1=wanted\r\nzz=2\r\n") << "wanted";
        QTest::newRow("LF line ends") << QByteArray("[TEXT]\nkey1=lf\n") << "lf";
        QTest::newRow("no final line end") << QByteArray("[TEXT]\r\nkey1=end") << "end";
        QTest::newRow("long value comes back whole")
            << (QByteArray("[TEXT]\r\nkey1=") + QStringLiteral("漢").repeated(256).toUtf8())
            << QStringLiteral("漢").repeated(256);
        // Has a NUL as its first byte and a "[" that is not closed on its line. The reader has to
        // get through it and find nothing.
        QTest::newRow("binary garbage") << Bytes("\x00\xff\x01[\x80\x00=\n\n\r\r") << fallback;
        QTest::newRow("UTF-16 from another system")
            << Bytes("\xff\xfe[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x\0") << fallback;
        QTest::newRow("bytes neither UTF-8 nor CP932 become replacement characters")
            << QByteArray("[TEXT]\r\nkey1=\x82\xa0\xff!\r\n") << QStringLiteral("\uFFFD\uFFFD\uFFFD!");
        QTest::newRow("Shift_JIS from a Japanese system") << QByteArray("[TEXT]\r\nkey1=\x82\xa0\x82\xa2"
                                                                        "ABC\r\n")
                                                          << QStringLiteral("あいABC");
        // Five pairs in order: 81 60 is U+FF5E, 87 40 is U+2460, fa 40 is U+2170, ed 40 is U+7E8A
        // and 81 5f is U+FF3C. A decoder for plain Shift_JIS would differ on some of them.
        QTest::newRow("CP932's own characters")
            << QByteArray("[TEXT]\r\nkey1=\x81\x60\x87\x40\xfa\x40\xed\x40\x81\x5f\r\n")
            << QStringLiteral("\uFF5E\u2460\u2170\u7E8A\uFF3C");
        QTest::newRow("half-width katakana") << QByteArray("[TEXT]\r\nkey1=\xb1\xb2\r\n") << QStringLiteral("ｱｲ");
        // The file as a whole is valid neither as UTF-8 nor in one other encoding, so the value
        // has to be cut out as bytes first and decoded afterwards.
        QTest::newRow("a UTF-8 value in a file with CP932 lines")
            << QByteArray("[\x93\xfa]\r\nx=\x96\x7b\r\n[TEXT]\r\nkey1=\xe3\x81\x82\r\n") << QStringLiteral("あ");
        QTest::newRow("a CP932 character cut short at the end")
            << QByteArray("[TEXT]\r\nkey1=\x82\xa0\x82\r\n") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
        // e3 begins a UTF-8 character and also a CP932 pair, and here it has no partner in either.
        // The ASCII before it stays readable.
        QTest::newRow("a character cut short at the end of the value")
            << QByteArray("[TEXT]\r\nkey1=ab\xe3\r\n") << QStringLiteral("ab\uFFFD");
        // The mark stands before the "[", so unless it is skipped the first line is not taken for
        // a section header.
        QTest::newRow("a UTF-8 byte-order mark before the section")
            << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=bom\r\n") << "bom";
        // If a lone CR did not end a line, the whole file would be one line. The entry under [A]
        // also checks that the sections are told apart.
        QTest::newRow("CR-only line ends") << QByteArray("[A]\rkey1=no\r[TEXT]\rkey1=cr\rx=1\r") << "cr";
        QTest::newRow("a lone CR ends a line in a CR LF file")
            << QByteArray("[TEXT]\r\nx=1\rkey1=mixed\r\n") << "mixed";
    }

    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), file));
        QCOMPARE(LoadSampleText(dir.path()), expected);
    }

    void unreadableFileGivesTheDefault()
    {
        QTemporaryDir dir;
        // A directory under the file's name can be looked up but not read or written as a file,
        // and it must still be a directory after both the save and the start-up call.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("set.ini")));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
        SaveSampleText(dir.path(), QStringLiteral("ignored"));  // silently skipped
        QVERIFY(QFileInfo(SettingsFilePath(dir.path())).isDir());
        EnsureSettingsFile(dir.path());
        QVERIFY(QFileInfo(SettingsFilePath(dir.path())).isDir());
    }

    void saveWhereNothingCanBeWrittenIsIgnored()
    {
        QTemporaryDir dir;
        // A plain file is passed where a folder is expected, so a path below it cannot be opened
        // or created. This holds for root as well, whom a folder without write permission would
        // not stop.
        const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("plain-file"));
        QVERIFY(WriteAll(notAFolder, "x"));
        SaveSampleText(notAFolder, QStringLiteral("lost"));
        QCOMPARE(ReadAll(notAFolder), QByteArray("x"));
        QCOMPARE(LoadSampleText(notAFolder), QStringLiteral("あいうえおABC"));
    }

    void iniWithValue_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // With no line end in the file to follow, CR LF is used.
        QTest::newRow("empty file") << QByteArray() << QByteArray("[TEXT]\r\nkey1=v\r\n");
        QTest::newRow("section without line end") << QByteArray("[TEXT]") << QByteArray("[TEXT]\r\nkey1=v\r\n");
        // The entry goes after the last line of the section that holds something, before the blank
        // line that sets off [B], and takes over the file's LF.
        QTest::newRow("entry added at the end of its section")
            << QByteArray("[TEXT]\nk=1\n\n[B]\nx=2\n") << QByteArray("[TEXT]\nk=1\nkey1=v\n\n[B]\nx=2\n");
        QTest::newRow("last line ends in a lone CR") << QByteArray("[TEXT]\r") << QByteArray("[TEXT]\rkey1=v\r");
        QTest::newRow("CR-only line ends kept")
            << QByteArray("[TEXT]\rkey1=old\r[B]\r") << QByteArray("[TEXT]\rkey1=v\r[B]\r");
        QTest::newRow("entry added with CR-only line ends")
            << QByteArray("[TEXT]\rx=1\r[B]\r") << QByteArray("[TEXT]\rx=1\rkey1=v\r[B]\r");
        // The entry takes its CR LF from the line it follows, "x=1\r\n". Had it taken the lone CR
        // of the first line, that CR and the LF of the blank line would join into one line end and
        // the blank line would vanish.
        QTest::newRow("a lone CR before an LF does not join it")
            << QByteArray("[TEXT]\rx=1\r\n\n[B]") << QByteArray("[TEXT]\rx=1\r\nkey1=v\r\n\n[B]");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=old\r\n") << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=v\r\n");
        // The mark is not a line of text, so no line end is put between it and the new section.
        QTest::newRow("byte-order mark alone")
            << QByteArray("\xef\xbb\xbf") << QByteArray("\xef\xbb\xbf[TEXT]\r\nkey1=v\r\n");
        // "x=1" has no line end of its own and gets one first, so that the new header starts a
        // line.
        QTest::newRow("section added after the others")
            << QByteArray("[A]\r\nx=1") << QByteArray("[A]\r\nx=1\r\n[TEXT]\r\nkey1=v\r\n");
        // Just what follows the equals sign is exchanged. The blanks around KEY1, its capitals and
        // the section's lower-case name stay as the user wrote them.
        QTest::newRow("value replaced in place, spelling of the name kept")
            << QByteArray("[text]\r\n KEY1 =old\r\nb=2\r\n") << QByteArray("[text]\r\n KEY1 =v\r\nb=2\r\n");
        // The entry changed has to be the one that the reader finds, which is the first; the
        // duplicates after it are left alone.
        QTest::newRow("only the first entry of the first section")
            << QByteArray("[TEXT]\nkey1=a\nkey1=b\n[TEXT]\nkey1=c\n")
            << QByteArray("[TEXT]\nkey1=v\nkey1=b\n[TEXT]\nkey1=c\n");
    }

    void iniWithValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(IniWithValue(before, "TEXT", "key1", "v"), after);
        // Reads the expected bytes back with the reader's own search, so writer and reader must
        // agree on which entry counts. The optional keeps a missing entry apart from an empty
        // value.
        QCOMPARE(IniValue(after, "TEXT", "key1"), std::optional<QByteArray>("v"));
    }

    // The texts meet the files as narrow text, converted in one go: what cannot be converted
    // becomes a replacement character, at the end as anywhere else.
    void narrowText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // The first half of the pair D842 DFB7 that makes up 𠮷. Alone it is no character and has
        // no UTF-8 form.
        const QString high(QChar(0xD842));
        QTest::newRow("whole") << "ab𠮷" << QByteArray("ab\xf0\xa0\xae\xb7") << "ab𠮷";
        // The lone half becomes U+FFFD, ef bf bd. A converter that waits for the second half would
        // drop it at the end of the text without a sign.
        QTest::newRow("a lone surrogate at the end")
            << QStringLiteral("ab") + high << QByteArray("ab\xef\xbf\xbd") << "ab\uFFFD";
        QTest::newRow("a lone surrogate inside") << QStringLiteral("a") + high + QStringLiteral("b")
                                                 << QByteArray("a\xef\xbf\xbd"
                                                               "b")
                                                 << "a\uFFFDb";
        // Inside a value it is the user's character, not a mark to skip.
        QTest::newRow("a zero-width no-break space first") << QStringLiteral("\uFEFFab")
                                                           << QByteArray("\xef\xbb\xbf"
                                                                         "ab")
                                                           << QStringLiteral("\uFEFFab");
    }

    void narrowText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(ToNarrow(text), bytes);
        QCOMPARE(FromNarrow(bytes), readBack);
        QTemporaryDir dir;
        // The folder is empty, so there is no stored value whose encoding or bytes could be kept,
        // and the entry must hold exactly what ToNarrow gives.
        SaveSampleText(dir.path(), text);
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), "[TEXT]\r\nkey1=" + bytes + "\r\n");
    }

    void narrowTextCutShortAtTheEnd_data()
    {
        // A decoder that holds back an unfinished character until more bytes come would lose it
        // here. The second and third rows have the same two bytes at the end and before a "z", and
        // both must give two U+FFFD.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one byte of three") << QByteArray("ab\xe3") << QStringLiteral("ab\uFFFD");
        // Each byte that cannot be read is one character, here as in the middle of a text.
        QTest::newRow("two bytes of three") << QByteArray("ab\xe3\x81") << QStringLiteral("ab\uFFFD\uFFFD");
        QTest::newRow("two bytes of three, inside") << QByteArray("ab\xe3\x81z") << QStringLiteral("ab\uFFFD\uFFFDz");
        QTest::newRow("three bytes of four") << QByteArray("\xf0\xa0\xae") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    }

    void narrowTextCutShortAtTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FromNarrow(bytes), text);
    }

    // What stands at set.ini is read, made or replaced only when it is a regular file: anything
    // else gives the default text and is left as it was, without a word.
    void settingsFileThatIsNotAFile_data()
    {
        // Names the kind of thing to put at set.ini. The helper makes all of them but "large",
        // which the test writes itself.
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a device") << "device link";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("directory") << "directory";
        QTest::newRow("link to a directory") << "directory link";
        QTest::newRow("larger than 16 MiB") << "large";
    }

    void settingsFileThatIsNotAFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
        const QByteArray native = QFile::encodeName(path);
        QByteArray large;
        if (kind == QLatin1String("large")) {
            // The entry is well formed and stands at the very start, so a reader that ignored the
            // size would return "big". Its 18 bytes and the 16,777,216 of filler bring the file
            // just over 16 MiB.
            large = "[TEXT]\r\nkey1=big\r\n" + QByteArray(16 * 1024 * 1024, 'x');
            QVERIFY(WriteAll(path, large));
        } else {
            QVERIFY(MakeSpecialFile(kind, path, elsewhere));
        }
        struct stat before;
        // lstat looks at the link itself. stat would follow it, fail on the dangling one and
        // describe the target of the others.
        QCOMPARE(::lstat(native.constData(), &before), 0);

        // Opening a FIFO for reading in the ordinary way waits until somebody writes to it, so a
        // load that did not look at the kind first would hang here.
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
        EnsureSettingsFile(dir.path());
        SaveSampleText(dir.path(), QStringLiteral("never written"));

        struct stat after;
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        // A new file put in the old one's place would have another inode even with the same mode,
        // so this shows a replacement that the mode alone could hide.
        QCOMPARE(after.st_ino, before.st_ino);
        // Creating a file through a dangling link makes its target, which would leave set.ini
        // itself looking untouched.
        if (kind == QLatin1String("dangling link"))
            QVERIFY(!QFileInfo::exists(elsewhere));
        // A save through the link must not have turned its target into a regular file.
        if (kind == QLatin1String("device link"))
            QVERIFY(QFileInfo(elsewhere).isSymLink() || !QFileInfo(elsewhere).isFile());
        if (kind == QLatin1String("large"))
            QCOMPARE(ReadAll(path), large);
        // The list comes back sorted by name, so "elsewhere" goes before "set.ini". A dangling
        // link has no such entry, as its target must still be missing.
        QStringList expected{QStringLiteral("set.ini")};
        if (kind == QLatin1String("device link") || kind == QLatin1String("directory link"))
            expected.prepend(QStringLiteral("elsewhere"));
        // System is needed to list FIFOs, devices and dangling links, and Hidden to catch a
        // temporary file that a refused save left behind, since those names begin with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
                 expected);
    }

    void linkToAFileIsFollowed()
    {
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath(QStringLiteral("kept.ini"));
        QVERIFY(WriteAll(target, "[TEXT]\r\nkey1=linked\r\n"));
        // The target is a relative name, which is resolved from the folder of the link and not
        // from the current one.
        QVERIFY(QFile::link(QStringLiteral("kept.ini"), SettingsFilePath(dir.path())));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("linked"));
        SaveSampleText(dir.path(), QStringLiteral("through the link"));
        // Replacing the name set.ini itself would put a regular file where the link was and leave
        // kept.ini with the old text. The new contents have to go to the link's target.
        QVERIFY(QFileInfo(SettingsFilePath(dir.path())).isSymLink());
        QCOMPARE(ReadAll(target), QByteArray("[TEXT]\r\nkey1=through the link\r\n"));
    }

    // Root may write to any file, but not to one whose owner made it read-only.
    void readOnlyFileIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        QVERIFY(WriteAll(path, "[TEXT]\r\nkey1=frozen\r\n"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        // For root an attempt to open the file for writing would succeed, so the save has to look
        // at the permission bits and not wait for an error.
        SaveSampleText(dir.path(), QStringLiteral("changed"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("frozen"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask 07777 drops the file type and keeps the permission bits together with set-user,
        // set-group and sticky.
        QCOMPARE(int(st.st_mode & 07777), 0400);
    }

    // A link another user put in a folder anyone may write, such as /tmp, is not followed
    // unless the folder is that user's: the text is the default and nothing is written.
    void foreignLinkInASharedFolderIsNotFollowed()
    {
        if (::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QTemporaryDir dir;
        const QString shared = QDir(dir.path()).filePath(QStringLiteral("shared"));
        const QString victim = QDir(dir.path()).filePath(QStringLiteral("victim.ini"));
        QVERIFY(QDir().mkdir(shared));
        // Writable by all with the sticky bit set, as /tmp is. The rule under test applies to
        // folders of this kind.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        QVERIFY(WriteAll(victim, "[TEXT]\r\nkey1=victim\r\n"));
        QVERIFY(QFile::link(victim, SettingsFilePath(shared)));
        // lchown changes the owner of the link; chown would follow it and give away victim.ini
        // instead. The id serves merely as a user other than the one running the test.
        QCOMPARE(::lchown(QFile::encodeName(SettingsFilePath(shared)).constData(), 4321, 4321), 0);
        QCOMPARE(LoadSampleText(shared), QStringLiteral("あいうえおABC"));
        EnsureSettingsFile(shared);
        SaveSampleText(shared, QStringLiteral("planted"));
        QCOMPARE(ReadAll(victim), QByteArray("[TEXT]\r\nkey1=victim\r\n"));
        // The link has to survive as well: replacing it with a new file would leave victim.ini
        // intact but still write in the shared folder.
        QVERIFY(QFileInfo(SettingsFilePath(shared)).isSymLink());
        // The folder's owner may put links there.
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), 4321, 4321), 0);
        // Nothing but the folder's owner has changed. Link and folder now belong to the same user,
        // so the same link is followed.
        QCOMPARE(LoadSampleText(shared), QStringLiteral("victim"));
    }

    // A replaced file keeps its owner, group and mode, and its owner can always read it.
    void replacedFileKeepsOwnerAndMode_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("set.ini") << "set.ini" << 0640 << 0640;
        QTest::newRow("url.html") << "url.html" << 0604 << 0604;
        // The owner's read bit is added, so 0200 becomes 0600; the other two rows expect their
        // mode back exactly.
        QTest::newRow("url.html that its owner may write but not read") << "url.html" << 0200 << 0600;
    }

    void replacedFileKeepsOwnerAndMode()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(int, modeAfter);
        if (::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        const QByteArray native = QFile::encodeName(path);
        QVERIFY(WriteAll(path, "[TEXT]\r\nkey1=old\r\n"));
        // Owner and group get different numbers, so setting one in place of the other would be
        // noticed. A file newly made by root would belong to root unless both are passed on.
        QCOMPARE(::chown(native.constData(), 4321, 4322), 0);
        QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
        if (file == QLatin1String("set.ini")) {
            SaveSampleText(dir.path(), QStringLiteral("new"));
            QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("new"));
        } else {
            // The other file that is replaced: emptying the page leaves a lone CR LF in url.html.
            EmptyComparisonPage(dir.path());
            QCOMPARE(ReadAll(path), QByteArray("\r\n"));
        }
        struct stat st;
        QCOMPARE(::stat(native.constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(4322));
        QCOMPARE(int(st.st_mode & 07777), modeAfter);
    }

    // What a write cut short by a kill leaves, ".set.ini.glyvanta-AbC123", goes at start-up once
    // it is a minute old and the user's own; a younger one may be another copy's write in
    // progress. Older versions left "set.ini.AbC123": such a name goes only when the file is
    // empty, for a person's copy of a file may bear it. Names a person gives stay.
    void leftoversOfCutWrites_data()
    {
        // Each row varies one condition of the clean-up at a time: the form of the name, the
        // contents, the age or the owner.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("othersFile");
        QTest::addColumn<bool>("removed");
        const QByteArray ini("[TEXT]\r\nkey1=mine\r\n");
        const QByteArray page = QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>1　A</SPAN><br>\r\n").toUtf8();
        QTest::newRow("set.ini, two minutes old") << ".set.ini.glyvanta-AbC123" << ini << 120 << false << true;
        QTest::newRow("url.html, two minutes old") << ".url.html.glyvanta-x9Y8z7" << page << 120 << false << true;
        // A name of the new form goes whether the file is empty or full, and its six characters
        // may be lower-case letters alone.
        QTest::newRow("empty, two minutes old") << ".set.ini.glyvanta-abcdef" << QByteArray() << 120 << false << true;
        QTest::newRow("set.ini, ten seconds old") << ".set.ini.glyvanta-AbC123" << ini << 10 << false << false;
        QTest::newRow("url.html, ten seconds old") << ".url.html.glyvanta-x9Y8z7" << page << 10 << false << false;
        QTest::newRow("another user's") << ".set.ini.glyvanta-AbC123" << ini << 120 << true << false;
        // Seven characters after the dash instead of six: the suffix must match in full and not
        // just begin like a temporary name.
        QTest::newRow("a longer suffix") << ".set.ini.glyvanta-AbC1234" << ini << 120 << false << false;
        QTest::newRow("not hidden") << "set.ini.glyvanta-AbC123" << ini << 120 << false << false;
        QTest::newRow("another file's") << ".other.ini.glyvanta-AbC123" << ini << 120 << false << false;
        QTest::newRow("old form, empty") << "set.ini.AbC123" << QByteArray() << 120 << false << true;
        QTest::newRow("old form, url.html, empty") << "url.html.x9Y8z7" << QByteArray() << 120 << false << true;
        QTest::newRow("old form, empty, ten seconds old") << "set.ini.AbC123" << QByteArray() << 10 << false << false;
        QTest::newRow("old form, holding text") << "set.ini.AbC123" << ini << 120 << false << false;
        // Six letters after the dot fit the shape of the old form, so what saves this file is that
        // it is not empty.
        QTest::newRow("a person's set.ini.Backup") << "set.ini.Backup" << ini << 120 << false << false;
        QTest::newRow("a person's set.ini.Old123") << "set.ini.Old123" << ini << 120 << false << false;
        QTest::newRow("a person's url.html.Copy01") << "url.html.Copy01" << page << 120 << false << false;
        QTest::newRow("a person's set.ini.backup") << "set.ini.backup" << ini << 120 << false << false;
        // Empty and six letters long, yet it stays. The old form asks more of the suffix than its
        // length, whereas the new form accepts "abcdef".
        QTest::newRow("a person's empty set.ini.backup") << "set.ini.backup" << QByteArray() << 120 << false << false;
        QTest::newRow("not a temporary name") << "set.ini.Ab1" << QByteArray() << 120 << false << false;
        QTest::newRow("another file's, old form") << "other.ini.AbC123" << QByteArray() << 120 << false << false;
    }

    void leftoversOfCutWrites()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(int, ageSeconds);
        QFETCH(bool, othersFile);
        QFETCH(bool, removed);
        if (othersFile && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        const QString leftover = QDir(dir.path()).filePath(name);
        QVERIFY(WriteAll(leftover, contents));
        if (othersFile)
            QCOMPARE(::chown(QFile::encodeName(leftover).constData(), 4321, 4321), 0);
        QFile file(leftover);
        // ReadWrite keeps the contents, while WriteOnly alone would empty the file, and the file
        // must be open for its time to be set. This comes after the writing because a write sets
        // the time to now.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        file.close();
        // Both start-up calls are made, since the rows hold leftovers of the page as well as of
        // the settings.
        EnsureComparisonPage(dir.path());
        EnsureSettingsFile(dir.path());
        QCOMPARE(QFile::exists(leftover), !removed);
        if (!removed)
            QCOMPARE(ReadAll(leftover), contents);
        // A leftover with a whole entry in it is not taken for the settings: set.ini is made
        // afresh with the bare header.
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]"));
    }

    // The writer's own names are the ones the clean-up takes: hidden, beside the file.
    void temporaryNamesAreTheWritersOwn()
    {
        QTemporaryDir dir;
        // A dot in front, the file's own name, the fixed middle part, and exactly six letters or
        // digits. The row with seven characters in the clean-up test marks the same limit.
        const QRegularExpression form(QStringLiteral("^\\.(set\\.ini|url\\.html)\\.glyvanta-[A-Za-z0-9]{6}$"));
        QSet<QString> names;
        for (const QString &path : {SettingsFilePath(dir.path()), ComparisonPagePath(dir.path())}) {
            for (int i = 0; i < 20; ++i) {
                const QString temporary = TemporaryFileBeside(path);
                // The clean-up looks in the folder of the file, so a temporary file made elsewhere
                // would stay for good.
                QCOMPARE(QFileInfo(temporary).absolutePath(), QFileInfo(path).absolutePath());
                QVERIFY2(form.match(QFileInfo(temporary).fileName()).hasMatch(), qPrintable(temporary));
                names << temporary;
                // Half an entry, as a cut write would leave it. Names of this form are removed
                // even when the file is not empty.
                QVERIFY(WriteAll(temporary, "[TEXT]\r\nkey1=half"));
                QFile file(temporary);
                QVERIFY(file.open(QIODevice::ReadWrite));
                // Two minutes back, past the one-minute limit; a file written just now would be
                // spared as a write in progress.
                QVERIFY(
                    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120), QFileDevice::FileModificationTime));
            }
        }
        // Forty names are made, twenty for each path. The bound leaves room for a chance repeat
        // but fails if one path gives the same name again and again.
        QVERIFY(names.size() > 30);  // random, not one name
        EnsureComparisonPage(dir.path());
        EnsureSettingsFile(dir.path());
        // Hidden makes the list include names that begin with a dot, so one leftover out of the
        // forty would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("set.ini"), QStringLiteral("url.html")}));
    }

    void cutSampleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("256 kept whole") << QStringLiteral("a").repeated(256) << QStringLiteral("a").repeated(256);
        // The limit counts characters and not bytes: 256 of these make 768 bytes in UTF-8.
        QTest::newRow("257 cut to 256") << QStringLiteral("あ").repeated(257) << QStringLiteral("あ").repeated(256);
        QTest::newRow("a surrogate pair counts once")
            << QStringLiteral("𠮷").repeated(257) << QStringLiteral("𠮷").repeated(256);
        // 255 letters and 𠮷 are 256 characters but 257 QChars. A cut after 256 QChars would keep
        // the first half of the pair alone, which could later be stored only as U+FFFD.
        QTest::newRow("pair at the boundary is not split") << QStringLiteral("a").repeated(255) + QStringLiteral("𠮷b")
                                                           << QStringLiteral("a").repeated(255) + QStringLiteral("𠮷");
        QTest::newRow("short text untouched") << "abc"
                                              << "abc";
    }

    void cutSampleText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CutSampleText(text), expected);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc makes for it has to be
// included after it; without that the meta-object is missing when the test is linked.
GLYVANTA_TEST_MAIN(SettingsFileTest, QCoreApplication, (void)0)
#include "tst_settingsfile.moc"
