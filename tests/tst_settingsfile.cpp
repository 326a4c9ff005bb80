#include "core/narrowtext.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

template <std::size_t N> QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QString Repeat(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

class SettingsFileTest : public QObject
{
    Q_OBJECT
private slots:
    void firstRunInAnEmptyFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
        EnsureSettingsFile(dir.path());
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("あいうえおABC"));
    }

    void existingFileIsNeverOverwritten()
    {
        QTemporaryDir dir;
        QVERIFY(WriteAll(SettingsFilePath(dir.path()), "[TEXT]\r\nkey1=mine\r\n"));
        EnsureSettingsFile(dir.path());
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QByteArray("[TEXT]\r\nkey1=mine\r\n"));
    }

    void saveThenLoadRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "Hello";
        QTest::newRow("japanese") << "日本語のテキスト";
        QTest::newRow("256 japanese characters") << Repeat(QStringLiteral("漢"), 256);
        QTest::newRow("comma") << "a, b";
        QTest::newRow("equals sign") << "a=b=c";
        QTest::newRow("leading and trailing spaces") << "  spaced  ";
        QTest::newRow("brackets and semicolon") << "[x] ;y";
        QTest::newRow("empty") << "";
        QTest::newRow("characters outside the BMP") << "𠮷野家";
    }

    void saveThenLoadRoundTrips()
    {
        QFETCH(QString, text);
        for (const bool existing : {false, true}) {
            QTemporaryDir dir;
            if (existing)
                EnsureSettingsFile(dir.path());
            SaveSampleText(dir.path(), QStringLiteral("first text"));
            SaveSampleText(dir.path(), text);
            QCOMPARE(LoadSampleText(dir.path()), text);
        }
    }

    void savedFileHasOneSectionAndEntry()
    {
        QTemporaryDir dir;
        EnsureSettingsFile(dir.path());
        SaveSampleText(dir.path(), QStringLiteral("あ"));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())), QStringLiteral("[TEXT]\r\nkey1=あ\r\n").toUtf8());
    }

    void otherLinesSurviveASave()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(GLYVANTA_TEST_DATA "/settings_before.ini"), SettingsFilePath(dir.path())));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("old text"));
        SaveSampleText(dir.path(), QStringLiteral("新しい, text"));
        QCOMPARE(ReadAll(SettingsFilePath(dir.path())),
                 ReadAll(QStringLiteral(GLYVANTA_TEST_DATA "/settings_after.ini")));
    }

    void lineBreaksCannotBreakTheFile()
    {
        QTemporaryDir dir;
        SaveSampleText(dir.path(), QStringLiteral("one\r\ntwo\nthree\r[TEXT]"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("one two three [TEXT]"));
        SaveSampleText(dir.path(), QStringLiteral("again"));
        QCOMPARE(LoadSampleText(dir.path()), QStringLiteral("again"));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStringLiteral("あいうえおABC");
        QTest::newRow("section only") << QByteArray("[TEXT]") << fallback;
        QTest::newRow("no such section") << QByteArray("[OTHER]\r\nkey1=x\r\n") << fallback;
        QTest::newRow("no such entry") << QByteArray("[TEXT]\r\nkey2=x\r\n") << fallback;
        QTest::newRow("entry in a later section") << QByteArray("[TEXT]\r\n[B]\r\nkey1=x\r\n") << fallback;
        QTest::newRow("commented-out entry") << QByteArray("[TEXT]\r\n;key1=x\r\n") << fallback;
        QTest::newRow("empty value is not the default") << QByteArray("[TEXT]\r\nkey1=\r\n") << QString();
        QTest::newRow("names match in any case") << QByteArray("[text]\r\nKEY1=x\r\n") << "x";
        QTest::newRow("blanks around names") << QByteArray("  [ TEXT ]\n  key1 =x y \n") << "x y ";
        QTest::newRow("value is all after the first equals") << QByteArray("[TEXT]\nkey1= a=b \n") << " a=b ";
        QTest::newRow("entry read by name, not position")
            << QByteArray("[TEXT]\r\nab=1\r\nkey1=wanted\r\nzz=2\r\n") << "wanted";
        QTest::newRow("LF line ends") << QByteArray("[TEXT]\nkey1=lf\n") << "lf";
        QTest::newRow("no final line end") << QByteArray("[TEXT]\r\nkey1=end") << "end";
        QTest::newRow("long value comes back whole")
            << (QByteArray("[TEXT]\r\nkey1=") + Repeat(QStringLiteral("漢"), 256).toUtf8()) << Repeat(QStringLiteral("漢"), 256);
        QTest::newRow("binary garbage") << Bytes("\x00\xff\x01[\x80\x00=\n\n\r\r") << fallback;
        QTest::newRow("UTF-16 from another system")
            << Bytes("\xff\xfe[\0T\0E\0X\0T\0]\0\r\0\n\0k\0e\0y\0001\0=\0x\0") << fallback;
        QTest::newRow("undecodable bytes become replacement characters")
            << QByteArray("[TEXT]\r\nkey1=\x82\xa0!\r\n") << QStringLiteral("\uFFFD\uFFFD!");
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
        QTest::newRow("empty file") << QByteArray() << QByteArray("[TEXT]\r\nkey1=v\r\n");
        QTest::newRow("section without line end") << QByteArray("[TEXT]") << QByteArray("[TEXT]\r\nkey1=v\r\n");
        QTest::newRow("entry added at the end of its section")
            << QByteArray("[TEXT]\nk=1\n\n[B]\nx=2\n") << QByteArray("[TEXT]\nk=1\nkey1=v\n\n[B]\nx=2\n");
        QTest::newRow("last line ends in a lone CR") << QByteArray("[TEXT]\r") << QByteArray("[TEXT]\r\nkey1=v\r\n");
        QTest::newRow("section added after the others")
            << QByteArray("[A]\r\nx=1") << QByteArray("[A]\r\nx=1\r\n[TEXT]\r\nkey1=v\r\n");
        QTest::newRow("value replaced in place, spelling of the name kept")
            << QByteArray("[text]\r\n KEY1 =old\r\nb=2\r\n") << QByteArray("[text]\r\n KEY1 =v\r\nb=2\r\n");
        QTest::newRow("only the first entry of the first section")
            << QByteArray("[TEXT]\nkey1=a\nkey1=b\n[TEXT]\nkey1=c\n")
            << QByteArray("[TEXT]\nkey1=v\nkey1=b\n[TEXT]\nkey1=c\n");
    }

    void iniWithValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(IniWithValue(before, "TEXT", "key1", "v"), after);
        QCOMPARE(IniValue(after, "TEXT", "key1"), std::optional<QByteArray>("v"));
    }

    void cutSampleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("256 kept whole") << Repeat(QStringLiteral("a"), 256) << Repeat(QStringLiteral("a"), 256);
        QTest::newRow("257 cut to 256") << Repeat(QStringLiteral("あ"), 257) << Repeat(QStringLiteral("あ"), 256);
        QTest::newRow("a surrogate pair counts once")
            << Repeat(QStringLiteral("𠮷"), 257) << Repeat(QStringLiteral("𠮷"), 256);
        QTest::newRow("pair at the boundary is not split")
            << Repeat(QStringLiteral("a"), 255) + QStringLiteral("𠮷b") << Repeat(QStringLiteral("a"), 255) + QStringLiteral("𠮷");
        QTest::newRow("short text untouched") << "abc" << "abc";
    }

    void cutSampleText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CutSampleText(text), expected);
    }
};

GLYVANTA_TEST_MAIN(SettingsFileTest, QCoreApplication, (void)0)
#include "tst_settingsfile.moc"
