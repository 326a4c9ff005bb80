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
    // A family added to this list also changes the rows expected in
    // facesOneARowByTheirJapaneseNameOutlinesOnlyCollated(), one for each outline face, so the two
    // have to be edited together.
    QList<FixtureFamily> families = StandardFixtureFonts();
    FixtureFamily maru{QStringLiteral("Fixture Maru"),
                       QStringLiteral("フィクスチャ丸"),
                       {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                       {QStringLiteral("Regular")},
                       {}};
    maru.secondJapaneseName = QStringLiteral("ÉtÉBÉNÉ`ÉÉä€");
    FixtureFamily bitmap{
        QStringLiteral("Fixture Bitmap"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // With no Japanese name given, this font would be listed as "Fixture Bitmap" if bitmap fonts
    // were let through; the expected list has no such row.
    bitmap.bitmap = true;
    return families << maru << bitmap;
}

// fc-list's names (family or fullname) of the installed outline faces under the user's own configuration.
QSet<QString> InstalledNames(const QString &element)
{
    QProcess process;
    // The child gets its own copy of the environment. This process keeps its FONTCONFIG_FILE,
    // which the other tests need in order to go on seeing the fixtures.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FONTCONFIG_FILE"));
    if (!InstalledFontconfigFile().isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), QFile::decodeName(InstalledFontconfigFile()));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("fc-list"), {QStringLiteral(":scalable=true"), element});
    // Blocks until fc-list ends, so that its whole output is there to read. If it could not be
    // started the output is empty, and so is the set returned.
    process.waitForFinished();
    QSet<QString> names;
    // For the element "fullname" a line reads ":fullname=Foo Bold", and the prefix is cut off; a
    // family line has no prefix and is taken whole. Names parted by commas, as when a face has one
    // in each of two languages, become separate entries.
    const QString prefix = QStringLiteral(":%1=").arg(element);  // fc-list names elements other than family
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        for (QString family : (line.startsWith(prefix) ? line.mid(prefix.size()) : line).split(QLatin1Char(','))) {
            // fc-list escapes a hyphen inside a name with a backslash. Without this, "A\-B" would
            // never equal the row "A-B".
            family.replace(QStringLiteral("\\-"), QStringLiteral("-"));
            names.insert(family);
        }
    return names;
}

// FontconfigFamilies() under the user's own configuration rather than the fixtures'.
QStringList InstalledFamilies()
{
    // Kept so that it can be put back: the variable has to name the user's configuration only
    // while the fonts are being loaded below.
    const QByteArray fixture = qgetenv("FONTCONFIG_FILE");
    if (InstalledFontconfigFile().isEmpty())
        qunsetenv("FONTCONFIG_FILE");
    else
        qputenv("FONTCONFIG_FILE", InstalledFontconfigFile());
    // Loads a configuration and its fonts without making it the current one, so the fixtures'
    // stays in force until FcConfigSetCurrent().
    FcConfig *installed = FcInitLoadConfigAndFonts();
    // Restored before the result is looked at, so that the early return also leaves the
    // environment as it was.
    qputenv("FONTCONFIG_FILE", fixture);
    // A row that is no font's name makes the calling test fail and print it, where an empty list
    // could pass for a system without fonts.
    if (!installed)
        return {QStringLiteral("<no configuration>")};
    // Takes a reference to the current configuration, the fixtures'. Making another one current
    // drops fontconfig's own hold on it, and without this reference it could be freed before it is
    // set back.
    FcConfig *fixtures = FcConfigReference(nullptr);
    FcConfigSetCurrent(installed);
    const QStringList families = FontconfigFamilies();
    FcConfigSetCurrent(fixtures);
    // Releases only the references taken in this function. The fixtures' configuration lives on
    // because it is current again; the installed one has no other holder here and goes.
    FcConfigDestroy(fixtures);
    FcConfigDestroy(installed);
    return families;
}

}  // namespace

// Test data columns are stored as QVariant, so RowPlace has to be known to the meta-type system
// before QList<RowPlace> can be a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(RowPlace)

class FontCatalogueTest : public QObject
{
    Q_OBJECT
private slots:
    // When initTestCase() fails, QTest runs none of the test functions, so missing fixtures show
    // as one clear failure instead of many misleading ones.
    void initTestCase() { QVERIFY2(!FixtureFontsDirectory().isEmpty(), "the fixture fonts could not be made"); }

    void listInstalledFonts_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("vertical and device names skipped")
            << QStringList{"@ＭＳ 明朝", "ＭＳ 明朝", "$Device"} << QStringList{"ＭＳ 明朝"};
        QTest::newRow("empty source") << QStringList{} << QStringList{};
        // Only "@B" goes. Both "B" entries stay, so the listing itself neither sorts nor removes
        // repeats.
        QTest::newRow("duplicates and order kept") << QStringList{"B", "A", "B", "@B"} << QStringList{"B", "A", "B"};
        // An empty name has no first character to look at, and must pass the check for "@" and "$"
        // without one being read.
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
        // None of these names begins with "@" or "$", so none may be dropped and the count has to
        // come out exactly the same.
        for (int i = 0; i < 40000; ++i)
            names << QStringLiteral("Family %1").arg(i);
        QCOMPARE(ListInstalledFonts(ListFontSource(names)).size(), 40000);
    }

    void facesOneARowByTheirJapaneseNameOutlinesOnlyCollated()
    {
        // Two faces of the Mincho and three of the Latin family, each a row, by weight; Maru has
        // two Japanese names; the bitmap font is left out. Digits, then Latin, then kana, then kanji.
        QCOMPARE(FontconfigFamilies(),
                 (QStringList{"07Script", "Fixture Kana", "Fixture Latin Light", "Fixture Latin", "Fixture Latin Bold",
                              "Fixture PLUS 1", "フィクスチャゴシック", "フィクスチャ丸", "フィクスチャ明朝",
                              "フィクスチャ明朝 Bold"}));
        QCOMPARE(FontconfigFamilies(), FontconfigFamilies());
    }

    void installedFacesAreListedOnceInOrder()
    {
        // The user's own fonts, whatever they are: only what holds for any valid set. Every row is
        // a family or a full name; a family's rows stand together, by weight.
        const QStringList rows = InstalledFamilies();
        // A row may be either kind of name, so the two sets are joined.
        const QSet<QString> names = InstalledNames(QStringLiteral("family"))
            + InstalledNames(QStringLiteral("fullname"));
        // A set drops repeats, so the sizes are equal only if no row occurs twice.
        QCOMPARE(QSet<QString>(rows.begin(), rows.end()).size(), rows.size());
        // The family names are also needed alone: a row that is in neither set still passes as a
        // family name followed by a space and more, such as "Foo Light" for "Foo". The space keeps
        // "Foobar" from counting as a row of "Foo".
        const QSet<QString> families = InstalledNames(QStringLiteral("family"));
        for (const QString &row : rows)
            QVERIFY2(
                names.contains(row)
                    || std::any_of(families.begin(), families.end(),
                                   [&](const QString &family) { return row.startsWith(family + QLatin1Char(' ')); }),
                qPrintable(row));
        // The loop above checks nothing when there are no rows. This catches an empty list where
        // fc-list does find fonts, and the reverse.
        QCOMPARE(rows.isEmpty(), names.isEmpty());
    }

    void aFamilysRowsStandTogetherByWeight_data()
    {
        QTest::addColumn<QList<RowPlace>>("places");
        QTest::addColumn<QStringList>("order");
        // Width and slant default to 100 and 0, so rows that give only a weight differ in nothing
        // else but their names.
        const auto place = [](const char *family, const char *row, int weight, int width = 100, int slant = 0) {
            return RowPlace{QString::fromUtf8(family), QString::fromUtf8(row), weight, width, slant};
        };
        // By letters, "M PLUS 1 Black" would come before "M PLUS 1 Thin"; by weight the order is
        // 100, 200, 400, 700, 800, 900.
        QTest::newRow("weights, not the names' letters")
            << QList<RowPlace>{place("M PLUS 1", "M PLUS 1 Black", 900),
                               place("M PLUS 1", "M PLUS 1 ExtraBold", 800),
                               place("M PLUS 1", "M PLUS 1 ExtraLight", 200),
                               place("M PLUS 1", "M PLUS 1", 400),
                               place("M PLUS 1", "M PLUS 1 Thin", 100),
                               place("M PLUS 1", "M PLUS 1 Bold", 700)}
            << QStringList{"M PLUS 1 Thin", "M PLUS 1 ExtraLight", "M PLUS 1",
                           "M PLUS 1 Bold", "M PLUS 1 ExtraBold",  "M PLUS 1 Black"};
        // Sorting by the row text alone would put "M PLUS 1 Code" between "M PLUS 1" and "M PLUS 1
        // Thin". The family has to be compared first, as a whole, and the weight only within it.
        QTest::newRow("a family whose name goes on is not interleaved")
            << QList<RowPlace>{place("M PLUS 1 Code", "M PLUS 1 Code Thin", 100),
                               place("M PLUS 1", "M PLUS 1 Thin", 100), place("M PLUS 1 Code", "M PLUS 1 Code", 400),
                               place("M PLUS 1", "M PLUS 1", 400), place("M PLUS 2", "M PLUS 2 Thin", 100)}
            << QStringList{"M PLUS 1 Thin", "M PLUS 1", "M PLUS 1 Code Thin", "M PLUS 1 Code", "M PLUS 2 Thin"};
        // "Sans Condensed Bold" has width 75 but comes after every row of weight 400, since weight
        // decides first. Among those, width 75 leads, and the three of width 100 follow by slant:
        // 0, 100, 110.
        QTest::newRow("weight, then width, then slope")
            << QList<RowPlace>{place("Sans", "Sans Condensed Bold", 700, 75),
                               place("Sans", "Sans Italic", 400, 100, 100),
                               place("Sans", "Sans Condensed", 400, 75),
                               place("Sans", "Sans", 400),
                               place("Sans", "Sans Oblique", 400, 100, 110),
                               place("Sans", "Sans Bold", 700)}
            << QStringList{"Sans Condensed", "Sans", "Sans Italic", "Sans Oblique", "Sans Condensed Bold", "Sans Bold"};
        // Plain code point order would put "Zen" before "abc", as capitals have the lower codes;
        // the collation puts "abc" first.
        QTest::newRow("families in Japanese collation: digits, Latin, kana, kanji")
            << QList<RowPlace>{place("明朝", "明朝", 400), place("ゴシック", "ゴシック", 400), place("Zen", "Zen", 400),
                               place("07Script", "07Script", 400), place("abc", "abc", 400)}
            << QStringList{"07Script", "abc", "Zen", "ゴシック", "明朝"};
        // With family, weight, width and slant all equal the name decides, character by character:
        // "F W10" comes before "F W2" because "1" is less than "2". Digits are not read as
        // numbers.
        QTest::newRow("faces alike in all: by their names")
            << QList<RowPlace>{place("F", "F W2", 400), place("F", "F", 400), place("F", "F W10", 400)}
            << QStringList{"F", "F W10", "F W2"};
    }

    void aFamilysRowsStandTogetherByWeight()
    {
        QFETCH(QList<RowPlace>, places);
        QFETCH(QStringList, order);
        const std::vector<RowPlace> given(places.begin(), places.end());
        QStringList rows;
        // RowOrder() gives positions in its input, not rows. In the first data row it has to yield
        // 4, 2, 3, 5, 1, 0, from Thin at position 4 to Black at 0. A position left out or repeated
        // would also fail the comparison.
        for (const std::size_t at : RowOrder(given))
            rows << given[at].row;
        QCOMPARE(rows, order);
    }

    void familyCovers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("covers");
        QTest::newRow("Japanese font, Japanese and Latin") << "Fixture Gothic"
                                                           << "あいうえおABC" << true;
        QTest::newRow("by its Japanese name") << "フィクスチャゴシック"
                                              << "漢字かな" << true;
        // Every character has to be there: the two kana are found, but the kanji are not, and that
        // makes the answer false.
        QTest::newRow("kana but no kanji") << "Fixture Kana"
                                           << "かな漢字" << false;
        QTest::newRow("Latin font, Japanese text") << "Fixture Latin"
                                                   << "あ" << false;
        QTest::newRow("Latin font, Latin text") << "Fixture Latin"
                                                << "Hello" << true;
        // Fontconfig's matching offers some other font for an unknown name, and that font may well
        // have an "A". The answer has to be about the family asked for.
        QTest::newRow("a family that is not installed") << "No Such Family 42"
                                                        << "A" << false;
        // This character takes two UTF-16 units in a QString, so the text has to be read by code
        // points and not by single QChars.
        QTest::newRow("a character outside the BMP") << "Fixture Gothic"
                                                     << "𠮷" << false;
        // Tab, DEL, U+0085 and U+009F are passed over, which leaves "A" and "B" to be found.
        QTest::newRow("control characters, DEL and C1 are not looked for") << "Fixture Latin"
                                                                           << "A\tB\x7F\u0085\u009F" << true;
    }

    void familyCovers()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QTEST(FamilyCovers(family, text), "covers");
    }

    void japaneseSubstituteIsInstalledAndCoversJapanese()
    {
        // Neither design is among the fixtures, so a substitute has to be found. FamilyCovers() is
        // false for a family that is not installed, so the one check proves both that the
        // substitute is installed and that it has the characters.
        for (const QString &design : {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ Ｐゴシック")}) {
            const QString family = JapaneseSubstitute(design);
            QVERIFY2(FamilyCovers(family, QStringLiteral("あいうえお漢字")), qPrintable(family));
        }
        // An installed family is given back unchanged, even though this one has no Japanese
        // characters.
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
        // Turns all that a source answers into text, one line for a row's details and one for each
        // of its faces, so that two sources can be compared whole and a difference shows up at its
        // line.
        const auto said = [](const FontconfigSource &source) {
            QStringList lines;
            // One character each of Latin, kana and kanji, and one outside the BMP, so that what
            // is missing differs from font to font.
            const QString text = QStringLiteral("Aあ漢𠮷");
            for (int i = 0; i < source.FontCount(); ++i) {
                const FamilyDetails details = source.Details(source.FontName(i));
                lines << details.name + u'|' + details.otherNames.join(u',') + u'|' + details.styles.join(u',') + u'|'
                        + QString::number(details.japanese) + u'|' + source.MissingCharacters(details.name, text);
                for (const FaceFacts &face : source.Faces(details.name))
                    lines << QStringList{face.file,
                                         QString::number(face.index),
                                         face.family,
                                         face.legacyFamily,
                                         face.style,
                                         face.fullName,
                                         face.postscriptName,
                                         QString::number(face.weight),
                                         QString::number(face.width),
                                         QString::number(face.italic),
                                         face.format,
                                         face.version}
                                 .join(u'|');
            }
            return lines;
        };
        FontconfigSource ahead;
        // Has to come before the first question to this source; otherwise both sources would be
        // read on first use and the comparison would show nothing.
        ahead.ReadAhead();
        const FontconfigSource onUse;
        // Each row adds its details line and one face line, so the ten fixture rows make 20 lines.
        // More would mean that a row brought along its family's other faces.
        const QStringList expected = said(onUse);
        // A row a face.
        QCOMPARE(expected.size(), 2 * onUse.FontCount());
        QCOMPARE(said(ahead), expected);
    }
};

GLYVANTA_TEST_MAIN(FontCatalogueTest, QCoreApplication, UseFixtureFonts(CatalogueFixtures()))
#include "tst_fontcatalogue.moc"
