// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain.h"

#include <QTextDocumentFragment>
#include "ui/listtexts.h"

#include <QCoreApplication>

namespace {

// Shared by toolTipTexts_data() and faceLines(), which both expect its single style as "Regular
// のみ".
FamilyDetails Mincho()
{
    return {QStringLiteral("IPA明朝"), {QStringLiteral("IPAMincho")}, {QStringLiteral("Regular")}, true};
}

}  // namespace

// The text functions are called directly with made-up details, so the tests need no fixture fonts.
// Most take their cases from the _data function of the same name, whose column names must match
// those in QFETCH and QTEST.
class ListTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void fontCountCaption_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1 << QStringLiteral("インストールフォント　1　個");
        QTest::newRow("none") << 0 << QStringLiteral("インストールフォント　0　個");
        // 40000 is above 32767, the largest signed 16-bit number. It must neither wrap nor gain a
        // digit separator.
        QTest::newRow("more than 16 bits hold") << 40000 << QStringLiteral("インストールフォント　40000　個");
    }

    void fontCountCaption()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(FontCountCaption(QStringLiteral("インストールフォント"), count), expected);
    }

    // The tip has up to four lines: name, other names, styles, missing characters. A part with
    // nothing to say leaves no blank line, as the DejaVu Sans row shows.
    void toolTipTexts_data()
    {
        QTest::addColumn<FamilyDetails>("details");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("tip");
        QTest::newRow("one style, nothing missing") << Mincho() << ""
                                                    << "IPA明朝\nIPAMincho\nRegular のみ";
        QTest::newRow("several styles, characters missing")
            << FamilyDetails{QStringLiteral("DejaVu Sans"), {}, {"Book", "Bold", "Oblique"}, false} << "あいう"
            << "DejaVu Sans\nBook, Bold, Oblique\nあ い う がありません";
        // This character takes two UTF-16 units, so splitting the text by QChar would break it.
        // Being beyond the BMP, it is followed by its code point; the kana above are not.
        QTest::newRow("several other names") << FamilyDetails{QStringLiteral("A"), {"B", "C"}, {}, false} << "𠮷"
                                             << "A\nB, C\n𠮷 (U+20BB7) がありません";
        // Of 41 characters 40 are shown, each followed by a space, and the ellipsis stands for the
        // rest.
        QTest::newRow("a long list is cut")
            << FamilyDetails{QStringLiteral("A"), {}, {}, false} << QStringLiteral("x").repeated(41)
            << "A\n" + QStringLiteral("x ").repeated(40) + "… がありません";
        // A base and a variation selector, three UTF-16 units in all. The array has no closing
        // zero, so the length 2 must be passed.
        const char32_t kudzu[] = {0x845B, 0xE0100};
        const QString sequence = QString::fromUcs4(kudzu, 2);
        // The same base without a selector comes next and counts as a character of its own,
        // without code points.
        QTest::newRow("a base with its variation selector is one character, with its code points")
            << FamilyDetails{QStringLiteral("A"), {}, {}, false} << "あ" + sequence + "葛"
            << "A\nあ " + sequence + " (U+845B U+E0100) 葛 がありません";
        // 41 sequences are 82 code points or 123 UTF-16 units; the limit of 40 counts whole
        // sequences, so none is cut in half.
        QTest::newRow("a long list of sequences is cut by characters")
            << FamilyDetails{QStringLiteral("A"), {}, {}, false} << sequence.repeated(41)
            << "A\n" + QStringList(40, sequence + " (U+845B U+E0100)").join(QLatin1Char(' ')) + " … がありません";
    }

    void toolTipTexts()
    {
        QFETCH(FamilyDetails, details);
        QFETCH(QString, missing);
        QTEST(FamilyToolTip(details, missing), "tip");
    }

    void toolTipHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        const char32_t kudzu[] = {0x845B, 0xE0100};
        const QString sequence = QString::fromUcs4(kudzu, 2);
        // The newline becomes a br element, while the pre style keeps the spaces.
        QTest::newRow("lines kept, markup escaped") << "A<b>\n&x"
                                                    << "<p style=\"white-space:pre\">A&lt;b&gt;<br>&amp;x</p>";
        // Only the character itself is enlarged; the code point after it keeps the normal size.
        QTest::newRow("beyond the BMP drawn large")
            << "𠮷 (U+20BB7) がありません"
            << "<p style=\"white-space:pre\"><span style=\"font-size:xx-large\">𠮷</span> (U+20BB7) がありません</p>";
        // The span must hold base and selector together, since a selector parted from its base no
        // longer chooses the variant.
        QTest::newRow("a sequence drawn large, the base alone not")
            << sequence + "葛"
            << "<p style=\"white-space:pre\"><span style=\"font-size:xx-large\">" + sequence + "</span>葛</p>";
    }

    void toolTipHtml()
    {
        QFETCH(QString, text);
        QTEST(ToolTipHtml(text), "html");
        // Reading the HTML back must give the text unchanged, so nothing is lost to escaping or to
        // the spans. Line separators from br elements are turned into newlines before comparing.
        QCOMPARE(QTextDocumentFragment::fromHtml(ToolTipHtml(text))
                     .toPlainText()
                     .replace(QChar::LineSeparator, QLatin1Char('\n')),
                 text);
    }

    void visibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "IPA明朝"
                               << "IPA明朝";
        // A control character is shown as its control picture, 0x2400 plus its code: U+0007
        // becomes U+2407.
        QTest::newRow("C0 controls") << "\u0001\u0002\u0007"
                                     << "\u2401\u2402\u2407";
        // DEL does not follow that sum; its picture is U+2421.
        QTest::newRow("DEL") << "a\u007Fb"
                             << "a\u2421b";
        // C1 controls have no pictures, so the replacement character stands in.
        QTest::newRow("C1") << "a\u0085"
                            << "a\uFFFD";
        QTest::newRow("beyond the BMP kept") << "𠮷x"
                                             << "𠮷x";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        // Left in place, the override would show the rest of the name backwards.
        QTest::newRow("right-to-left override inert") << "\u202EName Mark LTR"
                                                      << "\uFFFDName Mark LTR";
        QTest::newRow("isolates and marks inert") << "a\u2067b\u2069c\u200Fd\u061C"
                                                  << "a\uFFFDb\uFFFDc\uFFFDd\uFFFD";
        // Letters that run right to left by nature are kept; only the invisible direction controls
        // are replaced.
        QTest::newRow("Hebrew kept") << "\u05D0\u05D1 x"
                                     << "\u05D0\u05D1 x";
    }

    void visibleNames()
    {
        QFETCH(QString, name);
        QTEST(VisibleName(name), "shown");
    }

    void weightTexts_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("text");
        QTest::newRow("thin") << 100 << "100 Thin";
        QTest::newRow("light") << 300 << "300 Light";
        QTest::newRow("regular") << 400 << "400 Regular";
        // 349 is 49 away from 300 and 51 from 400, so it takes the lower name.
        QTest::newRow("between, nearer the lower") << 349 << "349 Light";
        // 350 is equally far from both, and a tie goes to the higher name. The number itself is
        // never rounded.
        QTest::newRow("between, nearer the higher") << 350 << "350 Regular";
        QTest::newRow("bold") << 700 << "700 Bold";
        QTest::newRow("black") << 900 << "900 Black";
        // Outside the named weights the nearest end gives the name.
        QTest::newRow("beyond black") << 1000 << "1000 Black";
        QTest::newRow("below thin") << 1 << "1 Thin";
    }

    void weightTexts()
    {
        QFETCH(int, weight);
        QTEST(WeightText(weight), "text");
    }

    void lackedFeaturesTexts_data()
    {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<QString>("text");
        // No features give an empty text, not a bare "がありません".
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{QStringLiteral("palt")} << "palt がありません";
        // The order given is kept; sorting would put jp90 first.
        QTest::newRow("several, in order")
            << QStringList{QStringLiteral("vpal"), QStringLiteral("jp90")} << "vpal jp90 がありません";
    }

    void lackedFeaturesTexts()
    {
        QFETCH(QStringList, features);
        QTEST(LackedFeaturesText(features), "text");
    }

    // Each face leaves some fields unset to show what becomes of them: width falls back to 100%
    // and weight to 400, while an absent format and version leave no gap in the line.
    void faceLines()
    {
        FaceFacts light;
        light.file = QStringLiteral("/fonts/a.otf");
        light.style = QStringLiteral("Light");
        light.weight = 300;
        light.format = QStringLiteral("CFF");
        light.version = QStringLiteral("2.004");
        FaceFacts italic;
        italic.file = QStringLiteral("/fonts/b.ttc");
        // An index other than 0 is appended to the path as "#3"; the first face, at index 0, has
        // no suffix.
        italic.index = 3;
        italic.style = QStringLiteral("Condensed Italic");
        italic.width = 75;
        italic.italic = true;
        QCOMPARE(FamilyToolTip(Mincho(), QStringLiteral("𠮷"), {light, italic}),
                 QStringLiteral("IPA明朝\nIPAMincho\nRegular のみ\n𠮷 (U+20BB7) がありません\n"
                                "Light　300 Light　幅 100%　CFF 2.004　/fonts/a.otf\n"
                                "Condensed Italic　400 Regular　幅 75%　斜体　/fonts/b.ttc #3"));
    }

    // A collection that claims 20,000 faces gives a tooltip that fits on the screen.
    void manyFacesAreCounted()
    {
        FamilyDetails details;
        details.name = QStringLiteral("Many");
        QList<FaceFacts> faces;
        for (int i = 0; i < 20000; ++i) {
            FaceFacts face;
            face.file = QStringLiteral("/fonts/many.ttc");
            face.index = i;
            face.style = QStringLiteral("S%1").arg(i);
            details.styles.append(face.style);
            faces.append(face);
        }
        const QStringList lines = FamilyToolTip(details, {}, faces).split(QLatin1Char('\n'));
        // The name line, the styles line, the faces shown and one line that counts the rest.
        QCOMPARE(lines.size(), 2 + kShownFaces + 1);
        // 20 of the 20000 styles are named, which leaves 19980.
        QCOMPARE(
            lines.at(1),
            QStringLiteral(
                "S0, S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14, S15, S16, S17, S18, S19 … ほか 19980 種"));
        QCOMPARE(lines.at(2), QStringLiteral("S0　400 Regular　幅 100%　/fonts/many.ttc"));
        QCOMPARE(lines.at(1 + kShownFaces), QStringLiteral("S19　400 Regular　幅 100%　/fonts/many.ttc #19"));
        QCOMPARE(lines.back(), QStringLiteral("… ほか 19980 書体"));
        // The count must agree with the lines of the tip: the cut list has one line more than the
        // faces shown, a short list one line for each face.
        QCOMPARE(FaceLineCount(faces.size()), kShownFaces + 1);
        QCOMPARE(FaceLineCount(3), 3);
    }
};

GLYVANTA_TEST_MAIN(ListTextsTest, QCoreApplication, {})
#include "tst_listtexts.moc"
