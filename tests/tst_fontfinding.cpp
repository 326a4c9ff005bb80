// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/markup.h"
#include "fixturefonts.h"
#include "fonts/facerules.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfinding.h"
#include "testmain.h"

#include <QCoreApplication>

namespace {

// Details made by hand for the search tests, with no font file behind them: a shown name that
// mixes Latin and kanji, and another name in Latin only.
FamilyDetails Mincho()
{
    return {QStringLiteral("IPA明朝"), {QStringLiteral("IPAMincho")}, {QStringLiteral("Regular")}, true};
}

FixtureFamily FacesFamily()
{
    FixtureFamily faces{
        QStringLiteral("Fixture Faces"),
        {},
        {QStringLiteral("latin")},
        {QStringLiteral("Light"), QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Black")},
        {}};
    // Gives Light a family name of its own, "Fixture Faces Light", while Regular and Bold share
    // "Fixture Faces". The tests on face rules and on the toolkit's family rely on that
    // difference.
    faces.typographic = true;
    return faces;
}

// Each family lacks something a test asks about: Fixture Latin has no kana but the one extra あ,
// Fixture Kana has no kanji, and Fixture Mincho has all three sets and a Japanese name. Some
// styles are listed out of weight order, so the source has to sort them itself.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    return {
        {QStringLiteral("Fixture Mincho"),
         QStringLiteral("フィクスチャ明朝"),
         japanese,
         {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Light")},
         {}},
        {QStringLiteral("Fixture Latin"),
         {},
         {QStringLiteral("latin")},
         {QStringLiteral("Bold"), QStringLiteral("Regular")},
         QStringLiteral("あ")},
        {QStringLiteral("Fixture Kana"),
         {},
         {QStringLiteral("latin"), QStringLiteral("kana")},
         {QStringLiteral("Regular")},
         {}},
        FacesFamily(),
    };
}

}  // namespace

// The search and text tests work on values made by hand; the others ask a FontconfigSource about
// the fixture fonts. A row's name leads to its details and faces, and the faces are then turned
// into CSS rules or into the family and weight asked of the toolkit. Each test function makes its
// own source, so no answer remembered in one reaches another.
class FontFindingTest : public QObject
{
    Q_OBJECT
private slots:
    void nameMatching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("japaneseOnly");
        QTest::addColumn<bool>("shown");
        QTest::newRow("nothing typed") << "" << false << true;
        QTest::newRow("Japanese name") << "明朝" << false << true;
        // Found in the other name, IPAMincho, although the case differs.
        QTest::newRow("other name, other case") << "mincho" << false << true;
        QTest::newRow("other name whole") << "IPAMincho" << false << true;
        // Full-width letters are folded to plain ones before comparing, so this is the same search
        // as "mincho".
        QTest::newRow("full-width Latin") << "ｍｉｎｃｈｏ" << false << true;
        // Folds to "IPA明", the beginning of the shown name.
        QTest::newRow("full-width capitals in the shown name") << "ＩＰＡ明" << false << true;
        // Kana is not matched with a Latin reading: ミン stands in neither name, although
        // "IPAMincho" contains "Min".
        QTest::newRow("half-width katakana") << "ﾐﾝ" << false << false;
        QTest::newRow("not in any name") << "gothic" << false << false;
        // The other name is written without a space, and a typed space is not dropped to make it
        // fit.
        QTest::newRow("a space is a character") << "IPA Mincho" << false << false;
        QTest::newRow("Japanese only, Japanese family") << "mincho" << true << true;
    }

    void nameMatching()
    {
        QFETCH(QString, typed);
        QFETCH(bool, japaneseOnly);
        // The names and the typed text are each folded beforehand, by SearchEntry and SearchKey,
        // and FamilyShown compares the results.
        QTEST(FamilyShown(SearchEntry(Mincho()), SearchKey(typed), japaneseOnly), "shown");
    }

    void japaneseOnlyHidesOtherFamilies_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing typed") << "";
        QTest::newRow("matching name") << "dejavu";
    }

    void japaneseOnlyHidesOtherFamilies()
    {
        QFETCH(QString, typed);
        const FamilySearch latin = SearchEntry({QStringLiteral("DejaVu Sans"), {}, {}, false});
        // Shows first that the family matches without the restriction, so that the next check can
        // fail to show it only because of the Japanese-only flag.
        QVERIFY(FamilyShown(latin, SearchKey(typed), false));
        QVERIFY(!FamilyShown(latin, SearchKey(typed), true));
    }

    void halfWidthKatakanaIsFoundByFullWidth()
    {
        // Half-width ﾐﾝﾁｮｳ folds to ミンチョウ, small ョ included, which begins the family's name.
        const FamilySearch family = SearchEntry({QStringLiteral("ミンチョウ体"), {}, {}, true});
        QVERIFY(FamilyShown(family, SearchKey(QStringLiteral("ﾐﾝﾁｮｳ")), false));
    }

    // The rows stand on both sides of each edge: 1F and 20, 7E and 7F, 9F and A0.
    void controlCharacters_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("control");
        QTest::newRow("NUL") << 0x0u << true;
        QTest::newRow("tab") << 0x9u << true;
        QTest::newRow("unit separator") << 0x1Fu << true;
        QTest::newRow("space") << 0x20u << false;
        QTest::newRow("tilde") << 0x7Eu << false;
        QTest::newRow("DEL") << 0x7Fu << true;
        QTest::newRow("C1 first") << 0x80u << true;
        QTest::newRow("C1 last") << 0x9Fu << true;
        // Blank but not a control, so a font without it is counted as missing a character. The
        // same holds for the ideographic space.
        QTest::newRow("no-break space") << 0xA0u << false;
        QTest::newRow("ideographic space") << 0x3000u << false;
    }

    void controlCharacters()
    {
        QFETCH(uint, code);
        QTEST(IsControlCharacter(char32_t(code)), "control");
        // The code is read as one UTF-32 unit with its length given, so U+0000 becomes a character
        // of the text and does not end it.
        const QString text = QStringLiteral("a") + QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        // A font that has nothing: "a" is reported each time, and the second character only if it
        // is not a control. The size is therefore 1 for a control and 2 otherwise.
        const QString missing = CharactersWithout(text, [](char32_t) { return false; });
        QCOMPARE(missing.size() == 1, IsControlCharacter(char32_t(code)));
    }

    void textWithoutMarkup_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "あいうABC"
                               << "あいうABC";
        QTest::newRow("tags left out") << "<b>太</b><font face='x' color=red>字</font>"
                                       << "太字";
        QTest::newRow("tag names and attributes are not shown") << "<span style='font:Q'>a</span>"
                                                                << "a";
        // Decimal 12354 is hex 3042, あ. The x that marks a hex reference may be a small or a
        // capital letter.
        QTest::newRow("decimal and hex references") << "&#12354;&#x3044;&#X3046;"
                                                    << "あいう";
        QTest::newRow("named references") << "&lt;&amp;&gt;&quot;&copy;"
                                          << "<&>\"©";
        // A name that is not known stays as typed, and so does an ampersand with nothing after it.
        QTest::newRow("unknown reference as typed") << "&foo;&"
                                                    << "&foo;&";
        // The last code point is 10FFFF, so this number is one too high and gives the replacement
        // character.
        QTest::newRow("reference beyond Unicode") << "&#x110000;"
                                                  << "\uFFFD";
        // White space is left out whether typed or written as a reference, and the wide U+3000
        // counts as white space too.
        QTest::newRow("white space not counted") << "a b\t\r\nc&nbsp;&#x3000;d　e"
                                                 << "abcde";
        QTest::newRow("comments left out") << "x<!-- 隠 -->y"
                                           << "xy";
        // Here the contents go as well as the tags. <SCRIPT> is closed by </script>, so the case
        // of a tag name does not matter.
        QTest::newRow("style and script contents not shown")
            << "<style>p{color:red}</style>見<SCRIPT type=x>z()</script>た"
            << "見た";
        // A less-than sign followed by a space or a digit opens no tag. The spaces are gone
        // because white space is not counted.
        QTest::newRow("a lone less-than is text") << "1 < 2 <3"
                                                  << "1<2<3";
        // With no closing sign, everything from the less-than sign on belongs to the tag.
        QTest::newRow("an unclosed tag shows nothing after it") << "ab<b c"
                                                                << "ab";
        // These two characters take two UTF-16 units each and must not be split.
        QTest::newRow("characters beyond the BMP") << "𠮷<i>𩸽</i>"
                                                   << "𠮷𩸽";
    }

    void textWithoutMarkup()
    {
        QFETCH(QString, markup);
        QTEST(TextWithoutMarkup(markup), "shown");
    }

    void fontconfigSourceOffersWhatItKnows()
    {
        FontconfigSource source;
        // Every face a row, a family's rows by weight.
        QCOMPARE(ListOf(source),
                 (QStringList{"Fixture Faces Light", "Fixture Faces", "Fixture Faces Bold", "Fixture Faces Black",
                              "Fixture Kana", "Fixture Latin", "Fixture Latin Bold", "フィクスチャ明朝 Light",
                              "フィクスチャ明朝", "フィクスチャ明朝 Bold"}));

        // The Japanese name is the one shown, and the Latin one moves to the other names.
        const FamilyDetails mincho = source.Details(QStringLiteral("フィクスチャ明朝"));
        QCOMPARE(mincho.name, QStringLiteral("フィクスチャ明朝"));
        QCOMPARE(mincho.otherNames, QStringList{"Fixture Mincho"});
        // A row has the style of its own face only, although the family has three.
        QCOMPARE(mincho.styles, QStringList{"Regular"});
        QCOMPARE(source.Details(QStringLiteral("フィクスチャ明朝 Bold")).styles, QStringList{"Bold"});
        QVERIFY(source.Details(QStringLiteral("フィクスチャ明朝 Bold")).japanese);
        QVERIFY(mincho.japanese);
        // A row is also found by its other name, and the answer carries the name shown in the
        // list.
        QCOMPARE(source.Details(QStringLiteral("Fixture Mincho")).name, QStringLiteral("フィクスチャ明朝"));

        const FamilyDetails latin = source.Details(QStringLiteral("Fixture Latin"));
        QCOMPARE(latin.otherNames, QStringList());
        QCOMPARE(latin.styles, QStringList{"Regular"});
        // The font does contain あ, but one kana does not make a family Japanese.
        QVERIFY(!latin.japanese);
        // Kana alone, with no name, code page or kanji that says Japan, is no Japanese font.
        QVERIFY(source.Details(QStringLiteral("Fixture Kana")).japanese);
        QVERIFY(!source.MeantForJapanese(QStringLiteral("Fixture Kana")));
        QVERIFY(source.MeantForJapanese(QStringLiteral("フィクスチャ明朝")));

        // An unknown name comes back as asked, with everything else empty, so the name alone does
        // not show that a row exists.
        const FamilyDetails unknown = source.Details(QStringLiteral("No Such"));
        QCOMPARE(unknown.name, QStringLiteral("No Such"));
        QVERIFY(unknown.otherNames.isEmpty() && unknown.styles.isEmpty() && !unknown.japanese);
        QVERIFY(source.Faces(QStringLiteral("No Such")).isEmpty());
    }

    void aFaceWithAFamilyNameOfItsOwnIsARowOfItsOwn_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QList<int>>("weights");
        // Bold shares this family name, yet the row holds the regular face alone.
        QTest::newRow("the regular of the four styles") << "Fixture Faces" << QStringList{"Regular"} << QList<int>{400};
        QTest::newRow("the bold of the four styles") << "Fixture Faces Bold" << QStringList{"Bold"} << QList<int>{700};
        QTest::newRow("light") << "Fixture Faces Light" << QStringList{"Light"} << QList<int>{300};
        QTest::newRow("black") << "Fixture Faces Black" << QStringList{"Black"} << QList<int>{900};
    }

    void aFaceWithAFamilyNameOfItsOwnIsARowOfItsOwn()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, styles);
        QFETCH(QList<int>, weights);
        FontconfigSource source;
        const FamilyDetails details = source.Details(row);
        QCOMPARE(details.name, row);
        QCOMPARE(details.styles, styles);
        const QList<FaceFacts> faces = source.Faces(row);
        // Checked before the loop, which uses a face's position to index the expected weights and
        // styles. A wrong count ends the test here, before an index can run past those lists.
        QCOMPARE(faces.size(), styles.size());
        for (qsizetype i = 0; i < faces.size(); ++i) {
            const FaceFacts &face = faces[i];
            QCOMPARE(face.weight, weights[i]);
            QCOMPARE(face.style, styles[i]);
            // The full name spells out the style even for the regular face, whose row is just
            // "Fixture Faces".
            QCOMPARE(face.fullName, QStringLiteral("Fixture Faces ") + styles[i]);
            QCOMPARE(face.postscriptName, QStringLiteral("FixtureFaces-") + styles[i]);
            // The face must come from the fixture folder, not from a font of the machine the test
            // runs on.
            QVERIFY2(face.file.startsWith(FixtureFontsDirectory()) && face.file.endsWith(QLatin1String(".ttf")),
                     qPrintable(face.file));
            QCOMPARE(face.index, 0);
            QCOMPARE(face.width, 100);
            QVERIFY(!face.italic);
            QCOMPARE(face.format, QStringLiteral("TrueType"));
            QCOMPARE(face.version, QStringLiteral("1.000"));
        }
        // Typing the typographic family finds every row of it.
        QVERIFY(FamilyShown(SearchEntry(details), SearchKey(QStringLiteral("Fixture Faces")), false));
        QVERIFY(FamilyShown(SearchEntry(details), SearchKey(QStringLiteral("faces")), false));
        // A style's name finds the row of that style only; the other rows of the family stay
        // hidden.
        QCOMPARE(FamilyShown(SearchEntry(details), SearchKey(QStringLiteral("Light")), false),
                 row.endsWith(QLatin1String("Light")));
    }

    void cssStrings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("css");
        QTest::newRow("plain") << "Noto Serif CJK JP Light"
                               << "\"Noto Serif CJK JP Light\"";
        QTest::newRow("Japanese kept") << "ＭＳ 明朝"
                                       << "\"ＭＳ 明朝\"";
        // The quote would end the string, so a backslash is put before it.
        QTest::newRow("double quote") << "a\"b"
                                      << "\"a\\\"b\"";
        QTest::newRow("single quote kept") << "a'b"
                                           << "\"a'b\"";
        QTest::newRow("backslash") << "a\\b"
                                   << "\"a\\\\b\"";
        // A new line is written as its hex code and a space that ends the escape. Without the
        // space, "\ab" would be read as the single character U+00AB.
        QTest::newRow("new line, then a hex digit") << "a\nb"
                                                    << "\"a\\a b\"";
        // The space follows the escape even when nothing comes after it.
        QTest::newRow("DEL") << "\u007F"
                             << "\"\\7f \"";
        // CSS reads the escape of NUL as U+FFFD.
        QTest::newRow("NUL") << QString(QChar(0)) << "\"\\0 \"";
        // The escaped quote keeps the semicolon and the braces inside the string, so a font's name
        // cannot end the rule and start another.
        QTest::newRow("closing the rule") << "x\"; } body { color: red"
                                          << "\"x\\\"; } body { color: red\"";
        QTest::newRow("beyond the BMP") << "𠮷"
                                        << "\"𠮷\"";
    }

    void cssStrings()
    {
        QFETCH(QString, text);
        QTEST(CssString(text), "css");
    }

    void faceRulesOnlyForRowsOfOneFace()
    {
        FontconfigSource source;
        // The regular face bears the row's name as its family, so no rule is needed and the text
        // is empty.
        QCOMPARE(FaceRules(QStringLiteral("Fixture Faces"), source.Faces(QStringLiteral("Fixture Faces"))), QString());
        QCOMPARE(FaceRules(QStringLiteral("フィクスチャ明朝"), source.Faces(QStringLiteral("フィクスチャ明朝"))),
                 QString());
        // A row named by its face's family: the face's own weight asked for.
        QCOMPARE(
            FaceRules(QStringLiteral("Fixture Faces Light"), source.Faces(QStringLiteral("Fixture Faces Light"))),
            QStringLiteral(
                "font[face=\"Fixture Faces Light\"] { font-weight: 300; font-style: normal; font-stretch: 100%; }\n"));
        // A row named by a full name: the face by its names.
        QCOMPARE(FaceRules(QStringLiteral("Fixture Faces Bold"), source.Faces(QStringLiteral("Fixture Faces Bold"))),
                 QStringLiteral(
                     "@font-face { font-family: \"Fixture Faces Bold\"; src: local(\"Fixture Faces Bold\"), "
                     "local(\"FixtureFaces-Bold\"); font-weight: 700; font-style: normal; font-stretch: 100%; }\n"));
        // Filled in by hand to reach what the fixture fonts do not: no PostScript name, hence a
        // single local(), a weight between the hundreds that is not rounded, and a quote and a
        // backslash that need escaping in the names.
        FaceFacts odd;
        odd.family = QStringLiteral("Odd");
        odd.fullName = QStringLiteral("Odd \"Face\"");
        odd.weight = 850;
        odd.width = 75;
        odd.italic = true;
        QCOMPARE(FaceRules(QStringLiteral("Odd\\Row"), {odd}),
                 QStringLiteral("@font-face { font-family: \"Odd\\\\Row\"; src: local(\"Odd \\\"Face\\\"\"); "
                                "font-weight: 850; font-style: italic; font-stretch: 75%; }\n"));
    }

    void theToolkitIsAskedForTheRowsFace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("named by its family") << "Fixture Faces Light"
                                             << "Fixture Faces Light" << 300;
        QTest::newRow("the regular") << "Fixture Faces"
                                     << "Fixture Faces" << 400;
        // Bold has no family name of its own, so the shared family is asked for, and the weight
        // 700 picks the face.
        QTest::newRow("named by its full name: by its family") << "Fixture Faces Bold"
                                                               << "Fixture Faces" << 700;
        QTest::newRow("Japanese, by its full name") << "フィクスチャ明朝 Bold"
                                                    << "フィクスチャ明朝" << 700;
        // With no faces to go by, the row's name itself is asked for at the regular weight 400.
        QTest::newRow("not in the source") << "No Such"
                                           << "No Such" << 400;
    }

    void theToolkitIsAskedForTheRowsFace()
    {
        QFETCH(QString, row);
        FontconfigSource source;
        const ToolkitFace face = ToolkitFaceOf(row, source.Faces(row));
        QTEST(face.family, "family");
        QTEST(face.weight, "weight");
        QVERIFY(!face.italic);
        QCOMPARE(face.width, 100);
    }

    // An opened variable font's instance is known to the toolkit only by the file's default
    // outlines: asked for as they are, not emboldened into a likeness of the instance.
    void anOpenedInstanceIsAskedForAsTheDefault_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("defaultOnly");
        QTest::addColumn<int>("weight");
        // The upper 16 bits of the index number the instance and the lower 16 the face in the
        // file: 3 * 65536 is instance 3 of face 0.
        QTest::newRow("opened, an instance") << true << 3 * 65536 << true << 400;
        // Index 0 names no instance, so the face's own weight of 900 is asked for even though the
        // file was opened.
        QTest::newRow("opened, the default") << true << 0 << false << 900;
        // An installed font is asked for by the instance's own weight. Only being opened from a
        // file and being an instance together lead to the default.
        QTest::newRow("installed, an instance") << false << 3 * 65536 << false << 900;
    }

    void anOpenedInstanceIsAskedForAsTheDefault()
    {
        QFETCH(bool, opened);
        QFETCH(int, index);
        FaceFacts face;
        face.index = index;
        // The family asked for comes from this field; the face's family is left empty here.
        face.legacyFamily = QStringLiteral("Opened Variable");
        face.weight = 900;
        face.italic = true;
        face.variable = true;
        face.fromFile = opened;
        const ToolkitFace asked = ToolkitFaceOf(QStringLiteral("Opened Variable Black"), {face});
        QCOMPARE(asked.family, QStringLiteral("Opened Variable"));
        QTEST(asked.defaultInstanceOnly, "defaultOnly");
        QTEST(asked.weight, "weight");
        // Asking for the default drops the slant together with the weight, and otherwise the
        // face's italic is kept.
        QCOMPARE(asked.italic, !asked.defaultInstanceOnly);
    }

    void missingCharacters_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("missing");
        QTest::newRow("has all") << "フィクスチャ明朝"
                                 << "あいう漢字ABC"
                                 << "";
        QTest::newRow("by another name") << "Fixture Mincho"
                                         << "漢字"
                                         << "";
        // あ is the extra character and is found. い stands twice in the text but is reported once,
        // and the order is that of the text.
        QTest::newRow("no kana, one extra") << "Fixture Latin"
                                            << "あいうABCい"
                                            << "いう";
        QTest::newRow("no kanji") << "Fixture Kana"
                                  << "かな漢字かな"
                                  << "漢字";
        QTest::newRow("controls not counted") << "Fixture Latin"
                                              << "A\tB\n"
                                              << "";
        // Controls are not asked of a font, so it is not missing them although it has no glyphs
        // for them.
        QTest::newRow("DEL and C1 controls not counted") << "Fixture Latin"
                                                         << "A\x7F\u0085B\u009F"
                                                         << "";
        // The character is reported whole, as both of its UTF-16 units, while x is found.
        QTest::newRow("beyond the BMP") << "フィクスチャ明朝"
                                        << "𠮷x"
                                        << "𠮷";
        QTest::newRow("empty text") << "Fixture Latin"
                                    << ""
                                    << "";
        // A family that is not there lacks every character, each named once: "aba" gives "ab".
        QTest::newRow("a family that is not installed") << "No Such Family"
                                                        << "aba"
                                                        << "ab";
    }

    void missingCharacters()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QString, missing);
        FontconfigSource source;
        QCOMPARE(source.MissingCharacters(family, text), missing);
        // The short question must agree with the long one: a font has all characters exactly when
        // none is reported missing.
        QCOMPARE(source.HasAllCharacters(family, text), missing.isEmpty());
        // Asked again for another family with the same text, and again for the first.
        QCOMPARE(source.MissingCharacters(QStringLiteral("Fixture Kana"), text),
                 CharactersWithout(text, [](char32_t c) { return c < 0x3000 || (c >= 0x3000 && c <= 0x30FF); }));
        // An answer remembered by the text alone would give Fixture Kana's result here, so the
        // family has to count as well.
        QCOMPARE(source.MissingCharacters(family, text), missing);
        QCOMPARE(source.HasAllCharacters(family, text), missing.isEmpty());
    }

    void standInIsAnInstalledFamily()
    {
        FontconfigSource source;
        const QString standIn = source.JapaneseStandIn(QStringLiteral("ＭＳ Ｐゴシック"));
        QVERIFY2(ListOf(source).contains(standIn) || source.Details(standIn).name != standIn, qPrintable(standIn));
        QCOMPARE(source.JapaneseStandIn(QStringLiteral("Fixture Kana")), QStringLiteral("Fixture Kana"));
    }

    void listSourceGivesWhatItWasGiven()
    {
        // The second value lists the characters the family has: 体 and C are not among them and are
        // reported in the order of the text.
        const ListFontSource source(QList<ListedFamily>{{Mincho(), QStringLiteral("明朝AB")}});
        QCOMPARE(source.FontCount(), 1);
        QCOMPARE(source.Details(QStringLiteral("IPAMincho")).name, QStringLiteral("IPA明朝"));
        QCOMPARE(source.MissingCharacters(QStringLiteral("IPA明朝"), QStringLiteral("明朝体ABC")),
                 QStringLiteral("体C"));
        // A family not in the list lacks everything asked for.
        QCOMPARE(source.MissingCharacters(QStringLiteral("Other"), QStringLiteral("AB")), QStringLiteral("AB"));
        // Built from names alone, the source knows no character lists and reports nothing missing
        // for a family it has.
        const ListFontSource names(QStringList{QStringLiteral("X")});
        QCOMPARE(names.MissingCharacters(QStringLiteral("X"), QStringLiteral("あ")), QString());
    }

private:
    // Keeps the source's own order, so comparing the result checks the sorting too. It is not a
    // slot, so Qt Test does not run it as a test.
    static QStringList ListOf(const FontSource &source)
    {
        QStringList names;
        for (int i = 0; i < source.FontCount(); ++i)
            names << source.FontName(i);
        return names;
    }
};

// The list test compares every row the source offers, so it relies on these fixture families being
// the only fonts seen.
GLYVANTA_TEST_MAIN(FontFindingTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_fontfinding.moc"
