// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pageoptions.h"
#include "settings/pageoptionsfile.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

// Checks how a PageOptions value becomes CSS, script data, labels and a text file, and how that
// file is read back. Many tests are table driven: a slot ending in _data fills the rows, and Qt
// Test runs the slot without that ending once for each, so column names and types must agree in
// both. The macro lets a table hold a PageOptions. Option sets are made by With from the defaults,
// so a row shows just what differs. The file tests use a temporary folder of their own, and those
// with two stores or repeated saves depend on the order of their Load and Save calls.
Q_DECLARE_METATYPE(PageOptions)

namespace {

// Handed to PageStyleSheet and expected back unchanged inside src:url. The tests compare text
// only, so nothing here loads it as a font.
const QString kBox = QStringLiteral("data:font/ttf;base64,AAAA");
// The rule expected at the head of the sheet whenever boxMissing is on, written once however many
// fonts follow. The line end belongs to it, since sheets are compared character by character.
const QString kBoxFace = QStringLiteral("@font-face{font-family:\"Glyvanta Missing Glyph Box\";"
                                        "src:url(\"data:font/ttf;base64,AAAA\");}\n");

// Takes a plain function pointer, so a lambda passed to it may not capture anything. The change is
// made to a fresh default value and returned by value, so one row cannot alter the options of
// another.
PageOptions With(void (*change)(PageOptions &))
{
    PageOptions options;
    change(options);
    return options;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. The class has no fields, so nothing passes from one slot to the next through the
// object.
class PageOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the options, the ticked fonts and the whole sheet expected, so the order of
    // rules, the order of declarations inside a rule and the closing line ends are all fixed by
    // the table.
    void styleSheet_data()
    {
        QTest::addColumn<PageOptions>("options");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("sheet");
        const QStringList none;
        const QStringList two{QStringLiteral("IPA明朝"), QStringLiteral("M PLUS 1")};
        // Ticked fonts alone add nothing: with the options at their defaults no rule is made for
        // them and the sheet is empty.
        QTest::newRow("defaults: the page's own look") << PageOptions{} << two << QString();
        // A column of 40 has to hold 40 characters with their spacing: 10 percent gives 0.1em, so
        // the length is 40 * (1em + 0.1em) = 44em. In vertical-rl the inline size runs down the
        // page, and the font element must be inline-block because a plain inline box takes no
        // size.
        QTest::newRow("vertical, 40 a column, 縦中横, spaced")
            << With([](PageOptions &o) {
                   o.vertical = true;
                   o.columnLength = 40;
                   // The sheet gets the same .glyvanta-tcy rule whatever the number is. The number
                   // itself travels in the page script, as its "upright" value.
                   o.tateChuYoko = 2;
                   o.letterSpacingPercent = 10;
               })
            << none
            << QStringLiteral(
                   "html{writing-mode:vertical-rl;text-orientation:mixed;font-feature-settings:\"vert\" 1,\"vrt2\" 1;}\n"
                   "font[face]{letter-spacing:0.1em;}\n"
                   "font[face]{display:inline-block;inline-size:calc(40 * (1em + 0.1em));}\n"
                   ".glyvanta-tcy{text-combine-upright:all;}\n");
        // vertical stays false here, so both settings are dropped from the sheet although they are
        // set. The options keep their values; only the result leaves them out.
        QTest::newRow("column and 縦中横 are 縦書き's alone") << With([](PageOptions &o) {
            o.columnLength = 40;
            o.tateChuYoko = 3;
        }) << none << QString();
        // Features and letter spacing are inherited in CSS, so the label rule sets both back.
        // Without that, a label would change its look along with the sample text beside it.
        QTest::newRow("waterfall")
            << With([](PageOptions &o) { o.waterfall = true; }) << none
            << QStringLiteral(".glyvanta-waterfall-label{font-size:10pt;color:#808080;font-family:sans-serif;"
                              "font-feature-settings:normal;letter-spacing:0;}\n");
        QTest::newRow("vertical") << With([](PageOptions &o) { o.vertical = true; }) << none
                                  << QStringLiteral("html{writing-mode:vertical-rl;text-orientation:mixed;"
                                                    "font-feature-settings:\"vert\" 1,\"vrt2\" 1;}\n");
        QTest::newRow("palt") << With([](PageOptions &o) { o.features = {QStringLiteral("palt")}; }) << none
                              << QStringLiteral("html{font-feature-settings:\"palt\" 1;}\n");
        // The vertical form takes the place of palt instead of joining it: the list holds vpal and
        // no palt, after the vert and vrt2 that vertical setting brings by itself.
        QTest::newRow("vertical with palt gives vpal")
            << With([](PageOptions &o) {
                   o.vertical = true;
                   o.features = {QStringLiteral("palt")};
               })
            << none
            << QStringLiteral("html{writing-mode:vertical-rl;text-orientation:mixed;"
                              "font-feature-settings:\"vert\" 1,\"vrt2\" 1,\"vpal\" 1;}\n");
        // halt becomes vhal and kern becomes vkrn, while jp78 has no vertical form in this mapping
        // and passes through. The converted tags keep the places of those they replace.
        QTest::newRow("vertical: halt and kern in their vertical forms, the rest as they are")
            << With([](PageOptions &o) {
                   o.vertical = true;
                   o.features = {QStringLiteral("halt"), QStringLiteral("kern"), QStringLiteral("jp78")};
               })
            << none
            << QStringLiteral("html{writing-mode:vertical-rl;text-orientation:mixed;"
                              "font-feature-settings:\"vert\" 1,\"vrt2\" 1,\"vhal\" 1,\"vkrn\" 1,\"jp78\" 1;}\n");
        // Pins the content and the order of kPageFeatures: fourteen tags, each written with the
        // value 1. A tag added to the list or moved in it makes this row fail.
        QTest::newRow("every feature, horizontal")
            << With([](PageOptions &o) { o.features = kPageFeatures; }) << none
            << QStringLiteral("html{font-feature-settings:\"palt\" 1,\"halt\" 1,\"kern\" 1,\"pwid\" 1,"
                              "\"fwid\" 1,\"hwid\" 1,\"jp78\" 1,\"jp83\" 1,\"jp90\" 1,\"jp04\" 1,"
                              "\"nlck\" 1,\"trad\" 1,\"expt\" 1,\"ruby\" 1;}\n");
        // The percentage is divided by 100, so 125 becomes 1.25. Written without a unit, it is
        // inherited as a factor, and each element multiplies it by its own font size.
        QTest::newRow("line height 1.25") << With([](PageOptions &o) { o.lineHeightPercent = 125; }) << none
                                          << QStringLiteral("html{line-height:1.25;}\n");
        // 200 / 100 is written as 2: a whole result carries no decimal point and no trailing zero.
        QTest::newRow("line height 2.0") << With([](PageOptions &o) { o.lineHeightPercent = 200; }) << none
                                         << QStringLiteral("html{line-height:2;}\n");
        // Negative spacing is a valid choice: -5 / 100 gives -0.05em. The rule is put on
        // font[face] and not on html, so text outside those elements keeps its normal spacing.
        QTest::newRow("letter spacing -0.05em") << With([](PageOptions &o) { o.letterSpacingPercent = -5; }) << none
                                                << QStringLiteral("font[face]{letter-spacing:-0.05em;}\n");
        QTest::newRow("letter spacing +0.2em") << With([](PageOptions &o) { o.letterSpacingPercent = 20; }) << none
                                               << QStringLiteral("font[face]{letter-spacing:0.2em;}\n");
        QTest::newRow("white on black") << With([](PageOptions &o) { o.whiteOnBlack = true; }) << none
                                        << QStringLiteral("html{background:#000;color:#fff;}\n");
        // Everything that concerns the page as a whole is merged into one html rule in a fixed
        // order: writing mode, features, line height, colours. Letter spacing follows in a rule of
        // its own. The two fonts leave no trace, because boxMissing is off.
        QTest::newRow("all at once") << With([](PageOptions &o) {
            o.vertical = true;
            o.features = {QStringLiteral("palt"), QStringLiteral("jp04")};
            o.lineHeightPercent = 175;
            o.letterSpacingPercent = 10;
            o.whiteOnBlack = true;
        }) << two
                                     << QStringLiteral(
                                            "html{writing-mode:vertical-rl;text-orientation:mixed;"
                                            "font-feature-settings:\"vert\" 1,\"vrt2\" 1,\"vpal\" 1,\"jp04\" 1;"
                                            "line-height:1.75;background:#000;color:#fff;}\n"
                                            "font[face]{letter-spacing:0.1em;}\n");
        // Empty names are skipped and the second IPA明朝 adds nothing, so five entries give two
        // rules in the order of first appearance. In "M PLUS 1" the last word starts with a digit
        // and is no CSS identifier, so the face attribute holds the name with quotes around it,
        // and the selector has to escape those quotes.
        QTest::newRow("box: the box font after each ticked font, once each, plain and quoted faces")
            << With([](PageOptions &o) { o.boxMissing = true; })
            << QStringList{QString(), QStringLiteral("IPA明朝"), QStringLiteral("M PLUS 1"), QString(),
                           QStringLiteral("IPA明朝")}
            << kBoxFace
                + QStringLiteral(
                    "font[face=\"IPA明朝\"]{font-family:\"IPA明朝\",\"Glyvanta Missing Glyph Box\";}\n"
                    "font[face=\"\\\"M PLUS 1\\\"\"]{font-family:\"M PLUS 1\",\"Glyvanta Missing Glyph Box\";}\n");
        // The box face is declared even when no font rule refers to it, so the sheet is not empty
        // here.
        QTest::newRow("box with no font ticked")
            << With([](PageOptions &o) { o.boxMissing = true; }) << none << kBoxFace;
        // In the selector a name is escaped twice, once as a family name inside the face attribute
        // and again as the attribute's string. One backslash is therefore two in font-family and
        // four in the selector. A line end becomes \a and NUL becomes \0, each followed by a space
        // that ends the hex escape; without it, a following hex digit would be read as part of the
        // number.
        QTest::newRow("box: hostile names stay inside their strings")
            << With([](PageOptions &o) { o.boxMissing = true; })
            << QStringList{QStringLiteral("a\"}html{color:red}"), QStringLiteral("back\\slash"),
                           QStringLiteral("new\nline"), QStringLiteral("</style><b>x"),
                           QStringLiteral("nul") + QChar(0) + QStringLiteral("x")}
            << kBoxFace
                + QStringLiteral(
                    "font[face=\"\\\"a\\\\\\\"}html{color:red}\\\"\"]{font-family:\"a\\\"}html{color:red}\",\"Glyvanta Missing Glyph Box\";}\n"
                    "font[face=\"\\\"back\\\\\\\\slash\\\"\"]{font-family:\"back\\\\slash\",\"Glyvanta Missing Glyph Box\";}\n"
                    "font[face=\"\\\"new\\\\a line\\\"\"]{font-family:\"new\\a line\",\"Glyvanta Missing Glyph Box\";}\n"
                    "font[face=\"\\\"</style><b>x\\\"\"]{font-family:\"</style><b>x\",\"Glyvanta Missing Glyph Box\";}\n"
                    "font[face=\"\\\"nul\\\\0 x\\\"\"]{font-family:\"nul\\0 x\",\"Glyvanta Missing Glyph Box\";}\n");
    }

    void styleSheet()
    {
        QFETCH(PageOptions, options);
        QFETCH(QStringList, fonts);
        QFETCH(QString, sheet);
        // The last argument of PageStyleSheet, the blank characters of each font, is left out
        // here; blankCharactersBoxed covers it.
        QCOMPARE(PageStyleSheet(options, fonts, kBox), sheet);
    }

    // Characters a font maps to empty glyphs get the box before the font, for them alone.
    void blankCharactersBoxed()
    {
        PageOptions options;
        options.boxMissing = true;
        // 0x9DD7 to 0x9DD9 are neighbours and should come out as one range, with 0x9830 on its own
        // before them. The second font has a blank character but is not among the ticked ones
        // below, so no face may be made for it.
        const QHash<QString, QList<char32_t>> blank{{QStringLiteral("Komatuna"), {0x9830, 0x9DD7, 0x9DD8, 0x9DD9}},
                                                    {QStringLiteral("Unticked"), {0x41}}};
        // A font that maps a character to an empty glyph still counts as having it, so a box
        // placed after the font would never be used for it. The extra face therefore stands first,
        // and its unicode-range limits it to the four blank characters; other text falls through
        // to the font, and what the font lacks goes on to the general box.
        QCOMPARE(
            PageStyleSheet(options, {QStringLiteral("IPA明朝"), QStringLiteral("Komatuna")}, kBox, blank),
            kBoxFace
                + QStringLiteral(
                    "font[face=\"IPA明朝\"]{font-family:\"IPA明朝\",\"Glyvanta Missing Glyph Box\";}\n"
                    "@font-face{font-family:\"Glyvanta Missing Glyph Box 1\";src:url(\"data:font/ttf;base64,AAAA\");"
                    "unicode-range:U+9830,U+9DD7-9DD9;}\n"
                    "font[face=\"Komatuna\"]{font-family:\"Glyvanta Missing Glyph Box 1\",\"Komatuna\","
                    "\"Glyvanta Missing Glyph Box\";}\n"));
        // The blank characters count only together with boxMissing. With it off, the same table
        // leaves the sheet empty.
        options.boxMissing = false;
        QCOMPARE(PageStyleSheet(options, {QStringLiteral("Komatuna")}, kBox, blank), QString());
    }

    // Neighbouring codes are joined, so 0x9830, 0x9831 and 0x9832 become U+9830-9832, where the
    // end of the range has no U+ of its own. Codes are upper-case hex without padding, and 0x20B9F
    // shows that characters beyond the first 65536 are kept whole. The rows give their codes in
    // ascending order.
    void unicodeRanges_data()
    {
        QTest::addColumn<QList<char32_t>>("codes");
        QTest::addColumn<QString>("range");
        QTest::newRow("none") << QList<char32_t>{} << QString();
        QTest::newRow("one") << QList<char32_t>{0x3000} << "U+3000";
        QTest::newRow("a run and single ones")
            << QList<char32_t>{0x41, 0x9830, 0x9831, 0x9832, 0x20B9F} << "U+41,U+9830-9832,U+20B9F";
    }

    void unicodeRanges()
    {
        QFETCH(QList<char32_t>, codes);
        // QTEST fetches the expected value itself from the column named here, so the name must
        // match the one in the table; that is why "range" has no QFETCH.
        QTEST(CssUnicodeRange(codes), "range");
    }

    // Sizes are tenths of a point, which keeps 10.5 pt a whole number, 105. With 1.411 to the
    // point, 10.5 gives 14.82 and is shown as 14.8, and 7 gives 9.88 and is shown as 9.9. A whole
    // point size is written without decimals.
    void waterfallLabels_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<QString>("label");
        // 1 pt = 0.3528 mm = 1.411 Q.
        QTest::newRow("7 pt") << 70 << QStringLiteral("7 pt・9.9 級");
        QTest::newRow("10 pt") << 100 << QStringLiteral("10 pt・14.1 級");
        QTest::newRow("10.5 pt") << 105 << QStringLiteral("10.5 pt・14.8 級");
        QTest::newRow("12 pt") << 120 << QStringLiteral("12 pt・16.9 級");
        QTest::newRow("72 pt") << 720 << QStringLiteral("72 pt・101.6 級");
    }

    void waterfallLabels()
    {
        QFETCH(int, tenths);
        QTEST(WaterfallLabel(tenths), "label");
    }

    // Pixels at 96 dpi are points * 96 / 72, so 30 pt is 40 px, 10.5 pt is 14 px and 7 pt is 9.33,
    // shown as 9.3. Text that gives no usable size falls back to the plain tip, without an error.
    void tradeSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tip");
        QTest::newRow("30") << "30" << QStringLiteral("30 pt ＝ 42.3 級 ＝ 40 px (96 dpi)");
        QTest::newRow("10.5") << "10.5" << QStringLiteral("10.5 pt ＝ 14.8 級 ＝ 14 px (96 dpi)");
        // Spaces around the number are ignored and do not come back in the tip.
        QTest::newRow("9, spaces around") << " 9 " << QStringLiteral("9 pt ＝ 12.7 級 ＝ 12 px (96 dpi)");
        QTest::newRow("7") << "7" << QStringLiteral("7 pt ＝ 9.9 級 ＝ 9.3 px (96 dpi)");
        QTest::newRow("not a number") << "abc" << QStringLiteral("文字の大きさ (pt)");
        QTest::newRow("empty") << "" << QStringLiteral("文字の大きさ (pt)");
        QTest::newRow("zero") << "0" << QStringLiteral("文字の大きさ (pt)");
        QTest::newRow("not a finite size") << "inf" << QStringLiteral("文字の大きさ (pt)");
    }

    void tradeSizes()
    {
        QFETCH(QString, typed);
        QTEST(TradeSizesText(typed), "tip");
    }

    void waterfallSizes()
    {
        // Tenths of a point again, in rising order. The 105 in the list is the 10.5 pt line that
        // the script test looks for.
        QCOMPARE(kWaterfallSizes, (QList<int>{70, 80, 90, 100, 105, 120, 140, 180, 240, 360, 480, 720}));
    }

    // The script carries the sizes and labels as data: nothing of the page goes into it.
    void pageScriptCarriesTheOptions()
    {
        const QString off = PageScript(PageOptions{});
        // The brackets at both ends are part of the match, so with the options off the data holds
        // these two keys and no others.
        QVERIFY(off.contains(QStringLiteral("({\"sizes\":[],\"upright\":0})")));
        const QString on = PageScript(With([](PageOptions &o) {
            o.waterfall = true;
            o.vertical = true;
            o.tateChuYoko = 3;
        }));
        // The size 105 is written as the number 10.5, next to the same label text that
        // WaterfallLabel is expected to give for it.
        QVERIFY(on.contains(QStringLiteral("{\"label\":\"10.5 pt・14.8 級\",\"pt\":10.5}")));
        QVERIFY(on.contains(QStringLiteral("\"upright\":3")));
        // 縦中横 is 縦書き's alone.
        QVERIFY(PageScript(With([](PageOptions &o) { o.tateChuYoko = 2; })).contains(QStringLiteral("\"upright\":0")));
    }

    // Each lacked sequence is a character followed by a variation selector, U+E0100 or U+FE00. The
    // expected text is JSON: a list of pairs, each a face name and its sequences. The name "M PLUS
    // 1" carries quotes of its own, as in the face attribute, and JSON escapes them once more.
    void pageScriptCarriesTheLackedSequences_data()
    {
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("lacks");
        QTest::newRow("box off: none") << false << QString();
        // As the page's font elements name them, in the names' order: a name with a digit quoted.
        QTest::newRow("box on")
            << true
            << QStringLiteral(
                   "\"lacks\":[[\"IPA明朝\",[\"葛\U000E0100\",\"邊\uFE00\"]],[\"\\\"M PLUS 1\\\"\",[\"葛\U000E0100\"]]]");
    }

    void pageScriptCarriesTheLackedSequences()
    {
        QFETCH(bool, box);
        QFETCH(QString, lacks);
        PageOptions options;
        options.boxMissing = box;
        // QHash keeps no fixed order, so the names' order in the expected text shows that they are
        // sorted on the way. The entry with an empty list must disappear altogether.
        const QHash<QString, QStringList> missing{
            {QStringLiteral("M PLUS 1"), {QStringLiteral("葛\U000E0100")}},
            {QStringLiteral("IPA明朝"), {QStringLiteral("葛\U000E0100"), QStringLiteral("邊\uFE00")}},
            {QStringLiteral("Nothing lacked"), {}}};
        const QString script = PageScript(options, missing);
        QVERIFY(!script.contains(QStringLiteral("Nothing lacked")));
        if (lacks.isEmpty()) {
            // With the box off the table of lacked sequences must have no effect, so the script
            // equals the one made without it.
            QCOMPARE(script, PageScript(options));
            return;
        }
        // On failure the last 300 characters of the script are shown.
        QVERIFY2(script.contains(lacks), qPrintable(script.right(300)));
        // The family name of the box is handed over with its CSS quotes, which JSON then escapes.
        QVERIFY(script.contains(QStringLiteral("\"box\":\"\\\"Glyvanta Missing Glyph Box\\\"\"")));
    }

    // The order chosen by the user does not count: jp90 before palt comes out as palt, jp90. In
    // vertical setting vert and vrt2 lead, followed by the vertical forms, while ruby stays as it
    // is.
    void appliedFeatures_data()
    {
        QTest::addColumn<PageOptions>("options");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("none") << PageOptions{} << QStringList();
        QTest::newRow("horizontal, in menu order") << With([](PageOptions &o) {
            o.features = {QStringLiteral("jp90"), QStringLiteral("palt")};
        }) << QStringList{QStringLiteral("palt"), QStringLiteral("jp90")};
        QTest::newRow("vertical") << With([](PageOptions &o) {
            o.vertical = true;
            o.features = {QStringLiteral("palt"), QStringLiteral("halt"), QStringLiteral("kern"),
                          QStringLiteral("ruby")};
        }) << QStringList{QStringLiteral("vert"), QStringLiteral("vrt2"), QStringLiteral("vpal"),
                          QStringLiteral("vhal"), QStringLiteral("vkrn"), QStringLiteral("ruby")};
    }

    void appliedFeatures()
    {
        QFETCH(PageOptions, options);
        QFETCH(QStringList, tags);
        QCOMPARE(AppliedFeatures(options), tags);
    }

    void hostileNamesLeaveNoBareQuoteOrLineEnd()
    {
        PageOptions options;
        options.boxMissing = true;
        // Each name is one character or pair that could end a string or a line, and the last joins
        // several of them. They differ from one another, so each should give a rule of its own.
        const QStringList hostile{QStringLiteral("'"),    QStringLiteral("\""), QStringLiteral("\\"),
                                  QStringLiteral("\r\n"), QString(QChar(0)),    QStringLiteral("\\\"\n'")};
        const QString sheet = PageStyleSheet(options, hostile, kBox);
        const QStringList lines = sheet.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A line end left unescaped in a name would split its rule and raise the count. One line
        // for the box face and one for each of the six names make seven.
        QCOMPARE(lines.size(), 1 + hostile.size());
        for (const QString &line : lines.mid(1)) {
            QVERIFY2(line.startsWith(QLatin1String("font[face=\"")), qPrintable(line));
            QVERIFY2(line.endsWith(QLatin1String(",\"Glyvanta Missing Glyph Box\";}")), qPrintable(line));
            // The split above finds only line feeds, so carriage return and NUL are looked for
            // separately.
            QVERIFY(!line.contains(QChar(0)) && !line.contains(QLatin1Char('\r')));
        }
    }

    void fileRoundTrip_data()
    {
        QTest::addColumn<PageOptions>("options");
        QTest::newRow("defaults") << PageOptions{};
        // All nine settings of the file differ from their defaults here. One left at its default
        // would pass even if saving or loading dropped it.
        QTest::newRow("every option") << With([](PageOptions &o) {
            o.vertical = true;
            o.features = kPageFeatures;
            o.lineHeightPercent = 150;
            o.letterSpacingPercent = -5;
            o.whiteOnBlack = true;
            o.boxMissing = true;
            o.waterfall = true;
            o.tateChuYoko = 3;
            o.columnLength = 40;
        });
    }

    void fileRoundTrip()
    {
        QFETCH(PageOptions, options);
        QTemporaryDir dir;
        // The glyvanta folder does not exist yet inside the temporary one, so saving has to create
        // it first.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("glyvanta/page.conf"));
        QVERIFY(SavePageOptions(path, options));
        QCOMPARE(LoadPageOptions(path), options);
    }

    void fileText()
    {
        PageOptions options;
        options.vertical = true;
        options.features = {QStringLiteral("palt"), QStringLiteral("jp90")};
        options.lineHeightPercent = 125;
        options.letterSpacingPercent = 10;
        // Fixes the stored form byte for byte: a header with the format's number, then the keys in
        // a fixed order, features separated by a space, flags as 0 or 1, and 0 for a size that is
        // not set. The tests of broken files cut and replace parts of this very text.
        QCOMPARE(PageOptionsText(options),
                 QByteArray("[glyvanta page options 1]\nvertical=1\nfeatures=palt jp90\n"
                            "line-height=125\nletter-spacing=10\nwhite-on-black=0\n"
                            "box-missing=0\nwaterfall=0\ntate-chu-yoko=0\ncolumn-length=0\n"));
    }

    // A file written before the waterfall and 縦書き's columns keeps its options, the new ones off.
    void earlierFileKeepsItsOptions()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("page.conf"));
        // The text ends after box-missing, without the last three keys. That is accepted because
        // whole lines are absent at this one point, unlike a line cut in its middle, which the
        // next test expects to be refused.
        QVERIFY(WriteAll(path,
                         "[glyvanta page options 1]\nvertical=1\nfeatures=palt\nline-height=150\n"
                         "letter-spacing=5\nwhite-on-black=1\nbox-missing=1\n"));
        QCOMPARE(LoadPageOptions(path), With([](PageOptions &o) {
                     o.vertical = true;
                     o.features = {QStringLiteral("palt")};
                     o.lineHeightPercent = 150;
                     o.letterSpacingPercent = 5;
                     o.whiteOnBlack = true;
                     o.boxMissing = true;
                 }));
    }

    void brokenOrForeignFileGivesTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        // vertical is on in the sound text, so reading even a part of a broken variant would show
        // as a difference from the defaults. The rule tested is all or nothing.
        const QByteArray good = PageOptionsText(With([](PageOptions &o) { o.vertical = true; }));
        QTest::newRow("empty") << QByteArray();
        // Five bytes less leave the last line as "column-leng", so the text ends in the middle of
        // a key.
        QTest::newRow("cut short") << good.left(good.size() - 5);
        QTest::newRow("another program's") << QByteArray("[General]\nvertical=1\n");
        // The length is given because the data starts with a zero byte, where a plain string would
        // end.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11);
        QTest::newRow("a line too many") << good + "extra=1\n";
        QTest::newRow("unknown feature") << QByteArray(good).replace("features=", "features=zzzz");
        QTest::newRow("feature twice") << QByteArray(good).replace("features=", "features=palt palt");
        // 130 is a sound number but not one of the choices, so values must be checked against the
        // list and not only parsed.
        QTest::newRow("line height not offered") << QByteArray(good).replace("line-height=0", "line-height=130");
        // A number parser such as QByteArray::toInt takes "+5", but the program writes a positive
        // spacing without a sign, so this form counts as foreign.
        QTest::newRow("spacing with a plus") << QByteArray(good).replace("letter-spacing=0", "letter-spacing=+5");
        QTest::newRow("flag not 0 or 1") << QByteArray(good).replace("vertical=1", "vertical=yes");
        // Chopping one byte leaves a lone CR at the end. Whole CR LF line ends are accepted, as
        // crLfLineEndsAreRead shows.
        QTest::newRow("CR LF, cut short") << QByteArray(good).replace("\n", "\r\n").chopped(1);
        QTest::newRow("lone CRs") << QByteArray(good).replace('\n', '\r');
        QTest::newRow("縦中横 of four") << QByteArray(good).replace("tate-chu-yoko=0", "tate-chu-yoko=4");
        QTest::newRow("column length not offered") << QByteArray(good).replace("column-length=0", "column-length=33");
        QTest::newRow("waterfall flag not 0 or 1") << QByteArray(good).replace("waterfall=0", "waterfall=on");
        // The keys are known and their values valid; only the order differs, and that is enough to
        // refuse the file.
        QTest::newRow("the new lines in another order")
            << QByteArray(good).replace("waterfall=0\ntate-chu-yoko=0", "tate-chu-yoko=0\nwaterfall=0");
    }

    void brokenOrForeignFileGivesTheDefaults()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("page.conf"));
        QVERIFY(WriteAll(path, text));
        QCOMPARE(LoadPageOptions(path), PageOptions{});
        // Loading must leave the file alone, even one it cannot use.
        QCOMPARE(ReadAll(path), text);
    }

    void crLfLineEndsAreRead()
    {
        const PageOptions options = With([](PageOptions &o) {
            o.vertical = true;
            o.features = {QStringLiteral("palt")};
            o.lineHeightPercent = 150;
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.conf"));
        const QByteArray text = PageOptionsText(options).replace("\n", "\r\n");
        QVERIFY(WriteAll(path, text));
        QCOMPARE(LoadPageOptions(path), options);
        // And it is the program's own: a change is saved over it.
        const PageOptions changed = With([](PageOptions &o) { o.whiteOnBlack = true; });
        // This form of the call takes the options before and after a change and writes only what
        // differs. The white on black setting is new, while vertical, palt and the line height of
        // 150 are not mentioned by either value and must survive from the file.
        QVERIFY(SavePageOptions(path, PageOptions{}, changed).saved);
        PageOptions expected = options;
        expected.whiteOnBlack = true;
        QCOMPARE(LoadPageOptions(path), expected);
    }

    // Written only over a file that is missing, empty or this program's options; anything else
    // is left byte for byte, and the save says why.
    void saveWritesOnlyItsOwnFile_data()
    {
        // kind says what the slot sets up at the path, and the other columns what the save must
        // report. A foreign file is marked by its flag with an empty reason; an obstacle such as a
        // folder or missing rights gives a reason and leaves the flag off.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("reason");
        const QByteArray own = PageOptionsText(With([](PageOptions &o) { o.boxMissing = true; }));
        QTest::newRow("missing") << "missing" << QByteArray() << true << false << QString();
        QTest::newRow("empty") << "file" << QByteArray() << true << false << QString();
        QTest::newRow("its own") << "file" << own << true << false << QString();
        // 40 bytes hold the whole header, the vertical line and the first three letters of
        // "features". The header is enough to know the file as the program's own, so it may be
        // replaced although it cannot be read.
        QTest::newRow("its own, broken") << "file" << own.left(40) << true << false << QString();
        QTest::newRow("its own, through a link") << "link" << own << true << false << QString();
        QTest::newRow("empty, through a link") << "link" << QByteArray() << true << false << QString();
        QTest::newRow("notes, through a link") << "link" << QByteArray("buy milk\n") << false << true << QString();
        QTest::newRow("another program's")
            << "file" << QByteArray("[General]\nvertical=1\n") << false << true << QString();
        // Only the number in the header differs, and it already makes the file foreign, so options
        // in a format this program does not know are not overwritten.
        QTest::newRow("a newer version's")
            << "file" << QByteArray(own).replace("options 1]", "options 2]") << false << true << QString();
        // One line end is content. Only a file of zero bytes counts as empty.
        QTest::newRow("a blank line") << "file" << QByteArray("\n") << false << true << QString();
        QTest::newRow("binary") << "file" << QByteArray("\x00\xff\xfe\x01", 4) << false << true << QString();
        QTest::newRow("its own, read-only") << "read-only" << own << false << false << "Permission denied";
        QTest::newRow("folder") << "folder" << QByteArray() << false << false
                                << "通常のファイルではなく、ディレクトリです";
        QTest::newRow("fifo") << "fifo" << QByteArray() << false << false
                              << "通常のファイルではなく、名前付きパイプです";
        QTest::newRow("dangling link") << "dangling" << QByteArray() << false << false
                                       << "リンク先のファイルがありません";
    }

    void saveWritesOnlyItsOwnFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, text);
        QFETCH(bool, saved);
        QFETCH(bool, foreign);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.conf"));
        // Used by the two kinds of link: the target is written first for "link" and never made for
        // "dangling".
        const QString target = dir.filePath(QStringLiteral("notes.txt"));
        if (kind == QLatin1String("file") || kind == QLatin1String("read-only")) {
            QVERIFY(WriteAll(path, text));
            if (kind == QLatin1String("read-only"))
                QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(WriteAll(target, text) && QFile::link(target, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(target, path));
        }
        const PageOptions options = With([](PageOptions &o) { o.vertical = true; });
        const PageOptionsSaving saving = SavePageOptions(path, PageOptions{}, options);
        QCOMPARE(saving.saved, saved);
        QCOMPARE(saving.foreign, foreign);
        QCOMPARE(saving.reason, reason);
        // For a link the bytes to check are those of the target.
        const QString written = kind == QLatin1String("link") ? target : path;
        if (saved) {
            QVERIFY(LoadPageOptions(written).vertical);
            // The save has to write through the link. Replacing the path with a new file would
            // save the options too, but the link would be gone.
            QVERIFY(kind != QLatin1String("link") || QFileInfo(path).isSymLink());
        } else if (kind == QLatin1String("file") || kind == QLatin1String("read-only")
                   || kind == QLatin1String("link")) {
            QCOMPARE(ReadAll(written), text);
        } else if (kind == QLatin1String("dangling")) {
            // A refused save may not create the missing target as a side effect.
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // Two copies of the program: what one changed stays when the other changes something else.
    void twoCopiesKeepEachOthersChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("glyvanta/page.conf"));
        PageOptionsStore first(path);
        PageOptionsStore second(path);
        // Both stores load before either saves, so both start from the defaults and neither has
        // seen the other's change.
        QCOMPARE(first.Load(), PageOptions{});
        QCOMPARE(second.Load(), PageOptions{});
        // Save returns an empty optional when there is nothing to tell, so the negation stands for
        // success here.
        QVERIFY(!first.Save(With([](PageOptions &o) { o.vertical = true; })));
        // vertical is off in these options, but the second store never changed it, so the value
        // saved by the first must stay in the file.
        QVERIFY(!second.Save(With([](PageOptions &o) { o.whiteOnBlack = true; })));
        QVERIFY(!first.Save(With([](PageOptions &o) {
            o.vertical = true;
            o.lineHeightPercent = 200;
        })));
        // The second turns vertical setting on and off again: its own change wins.
        QVERIFY(!second.Save(With([](PageOptions &o) {
            o.whiteOnBlack = true;
            o.vertical = true;
        })));
        // Now vertical does count as a change, because this store had turned it on in its previous
        // save. It goes off in the file, while the line height of 200 set by the first store
        // stays.
        QVERIFY(!second.Save(With([](PageOptions &o) { o.whiteOnBlack = true; })));
        const PageOptions expected = With([](PageOptions &o) {
            o.whiteOnBlack = true;
            o.lineHeightPercent = 200;
        });
        QCOMPARE(LoadPageOptions(path), expected);
    }

    // A refusal is told once, until a save goes through again; the session keeps its options.
    void refusalIsToldOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.conf"));
        QVERIFY(WriteAll(path, "[General]\n"));
        PageOptionsStore store(path);
        QCOMPARE(store.Load(), PageOptions{});
        const std::optional<PageOptionsSaving> told = store.Save(With([](PageOptions &o) { o.vertical = true; }));
        QVERIFY(told && !told->saved && told->foreign);
        // Also refused, yet the result is empty, because the same refusal was already told by the
        // save before. An empty result therefore does not prove that the file was written; the
        // next check shows that it was not.
        QVERIFY(!store.Save(With([](PageOptions &o) {
            o.vertical = true;
            o.boxMissing = true;
        })));
        QCOMPARE(ReadAll(path), QByteArray("[General]\n"));
        QVERIFY(QFile::remove(path));
        // With the foreign file gone the save goes through. The box option was first set during a
        // refused save and still reaches the file, so changes made in the meantime are not lost.
        QVERIFY(!store.Save(With([](PageOptions &o) { o.boxMissing = true; })));
        QCOMPARE(LoadPageOptions(path), With([](PageOptions &o) { o.boxMissing = true; }));
        QVERIFY(WriteAll(path, "[General]\n"));
        // The successful save in between makes the next refusal news again, so this one is told.
        QVERIFY(store.Save(PageOptions{}));
    }

    void missingOrSpecialFileGivesTheDefaults()
    {
        QTemporaryDir dir;
        QCOMPARE(LoadPageOptions(QDir(dir.path()).filePath(QStringLiteral("none"))), PageOptions{});
        // The path is an existing folder: loading gives the defaults and the save below reports
        // failure.
        QCOMPARE(LoadPageOptions(dir.path()), PageOptions{});
        QVERIFY(!SavePageOptions(dir.path(), PageOptions{}));
    }

    void filePathFollowsXdg_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("absolute") << QByteArray("/tmp/conf") << QStringLiteral("/tmp/conf/glyvanta/page.conf");
        // The XDG base directory rules allow only absolute paths, so a relative value is treated
        // as if the variable were not set.
        QTest::newRow("relative: ignored")
            << QByteArray("conf") << home + QStringLiteral("/.config/glyvanta/page.conf");
        QTest::newRow("unset") << QByteArray() << home + QStringLiteral("/.config/glyvanta/page.conf");
    }

    void filePathFollowsXdg()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // In test mode QStandardPaths gives folders meant for tests, which would hide the effect
        // of the variable, so it is turned off around the call.
        QStandardPaths::setTestModeEnabled(false);
        if (xdg.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdg);
        const QString path = PageOptionsFilePath();
        // The variable and test mode belong to the whole process. They are set back before the
        // comparison, because a failing QCOMPARE leaves the slot at once.
        qputenv("XDG_CONFIG_HOME", saved);
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(path, expected);
    }
};

// No test here opens a window, so QCoreApplication is enough. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
GLYVANTA_TEST_MAIN(PageOptionsTest, QCoreApplication, )
#include "tst_pageoptions.moc"
