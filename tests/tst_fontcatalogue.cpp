// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontcatalogue.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontmatch.h"
#include "fixturefonts.h"
#include "testmain.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSet>

#include <fontconfig/fontconfig.h>

namespace {

// The standard fixtures, and two that the catalogue must handle: a font with a second Japanese
// family name (some carry one in a Mac record), and a bitmap font.
QList<FixtureFamily> CatalogueFixtures()
{
    QList<FixtureFamily> families = StandardFixtureFonts();
    FixtureFamily maru{QStringLiteral("Fixture Maru"), QStringLiteral("フィクスチャ丸"),
                       {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                       {QStringLiteral("Regular")}, {}};
    maru.secondJapaneseName = QStringLiteral("ÉtÉBÉNÉ`ÉÉä€");
    FixtureFamily bitmap{QStringLiteral("Fixture Bitmap"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    bitmap.bitmap = true;
    return families << maru << bitmap;
}

// fc-list's names of the installed outline families under the user's own configuration.
QSet<QString> InstalledFamilyNames()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FONTCONFIG_FILE"));
    if (!InstalledFontconfigFile().isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), QFile::decodeName(InstalledFontconfigFile()));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("fc-list"), {QStringLiteral(":scalable=true"), QStringLiteral("family")});
    process.waitForFinished();
    QSet<QString> names;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        for (QString family : line.split(QLatin1Char(','))) {
            family.replace(QStringLiteral("\\-"), QStringLiteral("-"));
            names.insert(family);
        }
    return names;
}

// FontconfigFamilies() under the user's own configuration rather than the fixtures'.
QStringList InstalledFamilies()
{
    const QByteArray fixture = qgetenv("FONTCONFIG_FILE");
    if (InstalledFontconfigFile().isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", InstalledFontconfigFile());
    FcConfig *installed = FcInitLoadConfigAndFonts();
    qputenv("FONTCONFIG_FILE", fixture);
    if (!installed)
        return {QStringLiteral("<no configuration>")};
    FcConfig *fixtures = FcConfigReference(nullptr);
    FcConfigSetCurrent(installed);
    const QStringList families = FontconfigFamilies();
    FcConfigSetCurrent(fixtures);
    FcConfigDestroy(fixtures);
    FcConfigDestroy(installed);
    return families;
}

} // namespace

class FontCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!FixtureFontsDirectory().isEmpty(), "the fixture fonts could not be made");
    }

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

    void manyNamesAreAllListed()
    {
        QStringList names;
        for (int i = 0; i < 40000; ++i)
            names << QStringLiteral("Family %1").arg(i);
        QCOMPARE(ListInstalledFonts(ListFontSource(names)).size(), 40000);
    }

    void familiesOnePerFamilyByTheirJapaneseNameOutlinesOnlyCollated()
    {
        // Two faces of the Mincho and three of the Latin family; Maru has two Japanese names;
        // the bitmap font is left out. Digits, then Latin, then kana, then kanji.
        QCOMPARE(FontconfigFamilies(),
                 (QStringList{"07Script", "Fixture Kana", "Fixture Latin", "Fixture PLUS 1",
                              "フィクスチャゴシック", "フィクスチャ丸", "フィクスチャ明朝"}));
        QCOMPARE(FontconfigFamilies(), FontconfigFamilies());
    }

    void installedFamiliesAreListedOnceInOrder()
    {
        // The user's own fonts, whatever they are: only what holds for any valid set.
        const QStringList families = InstalledFamilies();
        const QSet<QString> names = InstalledFamilyNames();
        QCOMPARE(QSet<QString>(families.begin(), families.end()).size(), families.size());
        for (const QString &family : families)
            QVERIFY2(names.contains(family), qPrintable(family));
        QCOMPARE(families.isEmpty(), names.isEmpty());
        QVERIFY(families.size() <= names.size());
        QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
        for (int i = 1; i < families.size(); ++i)
            QVERIFY2(collator.compare(families[i - 1], families[i]) <= 0,
                     qPrintable(families[i - 1] + QStringLiteral(" > ") + families[i]));
    }

    void familyCovers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("covers");
        QTest::newRow("Japanese font, Japanese and Latin") << "Fixture Gothic" << "あいうえおABC" << true;
        QTest::newRow("by its Japanese name") << "フィクスチャゴシック" << "漢字かな" << true;
        QTest::newRow("kana but no kanji") << "Fixture Kana" << "かな漢字" << false;
        QTest::newRow("Latin font, Japanese text") << "Fixture Latin" << "あ" << false;
        QTest::newRow("Latin font, Latin text") << "Fixture Latin" << "Hello" << true;
        QTest::newRow("a family that is not installed") << "No Such Family 42" << "A" << false;
        QTest::newRow("a character outside the BMP") << "Fixture Gothic" << "𠮷" << false;
        QTest::newRow("control characters, DEL and C1 are not looked for")
            << "Fixture Latin" << "A\tB\x7F\u0085\u009F" << true;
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
        QCOMPARE(JapaneseSubstitute(QStringLiteral("Fixture Latin")), QStringLiteral("Fixture Latin"));
    }

    void systemSourceServesTheSameList()
    {
        FontconfigSource source;
        const QStringList families = FontconfigFamilies();
        QCOMPARE(source.FontCount(), families.size());
        QCOMPARE(ListInstalledFonts(source), families);
    }

    void aSourceReadAheadSaysWhatOneReadOnFirstUseSays()
    {
        const auto said = [](const FontconfigSource &source) {
            QStringList lines;
            const QString text = QStringLiteral("Aあ漢𠮷");
            for (int i = 0; i < source.FontCount(); ++i) {
                const FamilyDetails details = source.Details(source.FontName(i));
                lines << details.name + u'|' + details.otherNames.join(u',') + u'|' + details.styles.join(u',')
                             + u'|' + QString::number(details.japanese) + u'|'
                             + source.MissingCharacters(details.name, text);
                for (const FaceFacts &face : source.Faces(details.name))
                    lines << QStringList{face.file, QString::number(face.index), face.family, face.style,
                                         face.fullName, face.postscriptName, QString::number(face.weight),
                                         QString::number(face.width), QString::number(face.italic),
                                         face.format, face.version}.join(u'|');
            }
            return lines;
        };
        FontconfigSource ahead;
        ahead.ReadAhead();
        const FontconfigSource onUse;
        const QStringList expected = said(onUse);
        QVERIFY(expected.size() > 2 * onUse.FontCount());
        QCOMPARE(said(ahead), expected);
    }
};

GLYVANTA_TEST_MAIN(FontCatalogueTest, QCoreApplication, UseFixtureFonts(CatalogueFixtures()))
#include "tst_fontcatalogue.moc"
