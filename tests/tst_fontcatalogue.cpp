#include "fonts/fontcatalogue.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontmatch.h"
#include "testmain.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QSet>

namespace {

// fc-list's view of the installed families: every name of every outline family, and the
// Japanese-named ones.
struct FcListFamilies
{
    QSet<QString> allNames;
    QSet<QString> japaneseNames;
};

FcListFamilies RunFcList()
{
    QProcess process;
    process.start(QStringLiteral("fc-list"),
                  {QStringLiteral(":scalable=true"), QStringLiteral("family"), QStringLiteral("familylang")});
    process.waitForFinished();
    FcListFamilies result;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // family[,family...]:familylang=en[,ja...]
        const QStringList parts = line.split(QStringLiteral(":familylang="));
        if (parts.size() != 2)
            continue;
        const QStringList families = parts[0].split(QLatin1Char(','));
        const QStringList langs = parts[1].split(QLatin1Char(','));
        for (int i = 0; i < families.size(); ++i) {
            QString family = families[i];
            family.replace(QStringLiteral("\\-"), QStringLiteral("-"));
            result.allNames.insert(family);
            if (i < langs.size() && langs[i] == QLatin1String("ja"))
                result.japaneseNames.insert(family);
        }
    }
    return result;
}

} // namespace

class FontCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void listInstalledFonts_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("vertical and device names skipped")
            << QStringList{"@ＭＳ 明朝", "ＭＳ 明朝", "$Device"} << QStringList{"ＭＳ 明朝"};
        QTest::newRow("empty source") << QStringList{} << QStringList{};
        QTest::newRow("duplicates and order kept")
            << QStringList{"B", "A", "B", "@B"} << QStringList{"B", "A", "B"};
        QTest::newRow("an empty name is taken") << QStringList{"", "A"} << QStringList{"", "A"};
        QTest::newRow("only the first character counts")
            << QStringList{"A@", "A$", " @x"} << QStringList{"A@", "A$", " @x"};
    }

    void listInstalledFonts()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, expected);
        QCOMPARE(ListInstalledFonts(ListFontSource(source)), expected);
    }

    void fontCountCaption_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1 << QStringLiteral("インストールフォント　1　個");
        QTest::newRow("none") << 0 << QStringLiteral("インストールフォント　0　個");
        QTest::newRow("more than 16 bits hold") << 40000 << QStringLiteral("インストールフォント　40000　個");
    }

    void fontCountCaption()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(FontCountCaption(QStringLiteral("インストールフォント"), count), expected);
    }

    void manyNamesAreAllListed()
    {
        QStringList names;
        for (int i = 0; i < 40000; ++i)
            names << QStringLiteral("Family %1").arg(i);
        QCOMPARE(ListInstalledFonts(ListFontSource(names)).size(), 40000);
    }

    void systemFamiliesMatchFcList()
    {
        const QStringList families = FontconfigFamilies();
        const FcListFamilies fcList = RunFcList();
        QVERIFY2(!families.isEmpty(), "no outline font is installed");

        QCOMPARE(QSet<QString>(families.begin(), families.end()).size(), families.size());
        for (const QString &family : families)
            QVERIFY2(fcList.allNames.contains(family), qPrintable(family));

        QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
        for (int i = 1; i < families.size(); ++i)
            QVERIFY2(collator.compare(families[i - 1], families[i]) <= 0,
                     qPrintable(families[i - 1] + QStringLiteral(" > ") + families[i]));

        QVERIFY2(!fcList.japaneseNames.isEmpty(), "no family with a Japanese name is installed");
        for (const QString &japanese : fcList.japaneseNames)
            QVERIFY2(families.contains(japanese), qPrintable(japanese));

        QCOMPARE(FontconfigFamilies(), families);
    }

    void familyCovers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("covers");
        QTest::newRow("Japanese font, Japanese and Latin") << "IPAGothic" << "あいうえおABC" << true;
        QTest::newRow("by its Japanese name") << "IPAゴシック" << "漢字かな" << true;
        QTest::newRow("Latin font, Japanese text") << "DejaVu Sans" << "あ" << false;
        QTest::newRow("Latin font, Latin text") << "DejaVu Sans" << "Hello" << true;
        QTest::newRow("a family that is not installed") << "No Such Family 42" << "A" << false;
        QTest::newRow("a character outside the BMP") << "IPAGothic" << "𠮷" << false;
    }

    void familyCovers()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QTEST(FamilyCovers(family, text), "covers");
    }

    void japaneseSubstituteIsInstalledAndCoversJapanese()
    {
        for (const QString &design : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐゴシック")}) {
            const QString family = JapaneseSubstitute(design);
            QVERIFY2(FamilyCovers(family, QStringLiteral("あいうえお漢字")), qPrintable(family));
        }
        QCOMPARE(JapaneseSubstitute(QStringLiteral("IPAMincho")), QStringLiteral("IPAMincho"));
    }

    void systemSourceServesTheSameList()
    {
        FontconfigSource source;
        const QStringList families = FontconfigFamilies();
        QCOMPARE(source.FontCount(), families.size());
        QCOMPARE(ListInstalledFonts(source), families);
    }
};

GLYVANTA_TEST_MAIN(FontCatalogueTest, QCoreApplication, (void)0)
#include "tst_fontcatalogue.moc"
