// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonset.h"
#include "fixturefonts.h"
#include "fonts/proofsheet.h"
#include "testfiles.h"
#include "testmain.h"
#include "testmount.h"
#include "testprocess.h"
#include "ui/proofsheets.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

// Checks the proof sheets the program writes as PDF, and the rules that decide how a font may go
// into one. Two tests call EmbeddingOf and ReadProofFacts directly; the others write a comparison
// set into a temporary folder, run the program on it with --proof, and judge the exit code, the
// error output and the PDF. What is in the PDF is read back with the Poppler tools: fonts, text,
// page size and rendered pixels. The fonts come from Families(), handed over at the bottom, and
// the tests depend on the names, versions, embedding bits and order given there.
Q_DECLARE_METATYPE(ProofEmbedding)

namespace {

// The characters the tests read back out of the PDF, each with a glyph of its own.
const QString kAscii = [] {
    // The range runs from 0x21 to 0x7E, 94 characters. The space at 0x20 is left out, being no
    // character with a shape to read back.
    QString text;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        text += QChar(c);
    return text;
}();
// Eight characters without a space, so that pdftotext can give it back as one word. The tests
// count on that length and on the text appearing nowhere in the sheet's own words: eight hits mean
// one sample and seven waterfall lines.
const QString kSample = QStringLiteral("Sample42");
// Built from kAscii, which therefore has to stay above it: objects in one source file are
// initialised in the order they are defined. The Japanese characters cover words of the sheet that
// the tests look for in the PDF's text.
const QString kWordsChars = kAscii + QStringLiteral("埋め込み制限あり禁止輪郭描ません—のないフォントため見本は");

// The order matters. The tests open fixture001-0.ttf, fixture002-0.otf and fixture007-0.bdf by
// name, and the number is the family's place in the returned list, counted from 0: Proof TrueType
// is 1, Proof CFF 2, Proof Bitmap 7. A new family goes at the end, or those file names have to
// change with it.
QList<FixtureFamily> Families()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    FixtureFamily words;  // the sheet's own words are set in the first of its Gothic families there is
    words.family = QStringLiteral("IPAexGothic");
    words.coverage = japanese;
    words.extra = kWordsChars;
    // The model for the families below that are copied from it: each takes over its coverage,
    // extra characters and names, and then changes what sets it apart. A change here reaches those
    // copies too.
    FixtureFamily trueType;
    trueType.family = QStringLiteral("Proof TrueType");
    trueType.coverage = japanese;
    trueType.extra = kAscii;
    trueType.version = QStringLiteral("2.5");
    // The licence has two lines on purpose: the sheet is expected to show the first and leave out
    // the second.
    trueType.names = QJsonObject{{QStringLiteral("designer"), QStringLiteral("Dana Designer")},
                                 {QStringLiteral("manufacturer"), QStringLiteral("Foundry Ltd")},
                                 {QStringLiteral("licenseDescription"), QStringLiteral("Licence line one\nLine two")},
                                 {QStringLiteral("licenseInfoURL"), QStringLiteral("https://example.org/licence")}};
    FixtureFamily cff = trueType;
    cff.family = QStringLiteral("Proof CFF");
    cff.cff = true;
    // Differs from the 2.5 of Proof TrueType, so that finding both "Version 2.500" and "Version
    // 1.250" shows that each font's own version was read.
    cff.version = QStringLiteral("1.25");
    // Clears the names copied from Proof TrueType. In trueTypeAndCff the designer, foundry and
    // licence can then come from the TrueType font alone.
    cff.names = {};
    FixtureFamily printable = trueType;
    printable.family = QStringLiteral("Proof Printable");
    // The same bits as the "preview and print" row of embedding_data: the font is embedded, with a
    // note on the sheet.
    printable.fsType = 0x0004;
    FixtureFamily forbidden = trueType;
    forbidden.family = QStringLiteral("Proof Forbidden");
    // The same bits as the "restricted licence" row of embedding_data: the sample has to become
    // outlines, and the font's name must not turn up in pdffonts.
    forbidden.fsType = 0x0002;
    FixtureFamily pair = trueType;
    pair.family = QStringLiteral("Proof Pair");
    pair.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Bold")};
    // Both styles go into one collection, with Bold second. exactlyTheFace asks for Bold, so a
    // program that took the first face of the file would put ProofPair-Regular into the PDF and
    // fail.
    pair.collection = true;
    FixtureFamily latin = trueType;  // no kana: a fallback would have to draw them
    latin.family = QStringLiteral("Proof Latin");
    latin.coverage = QStringList{QStringLiteral("latin")};
    FixtureFamily bitmap;  // no outlines: cairo could only make it a Type 3 font
    bitmap.family = QStringLiteral("Proof Bitmap");
    bitmap.bitmap = true;
    // Not installed, so it cannot be asked for by PostScript name; withoutOutlines gives the set
    // the path of its file instead.
    bitmap.installed = false;
    return {words, trueType, cff, printable, forbidden, pair, latin, bitmap};
}

// An entry that finds its font by PostScript name. The same name serves as the row's label, so it
// can be looked for in the text even when there is no such font.
QJsonObject Entry(const QString &postscript)
{
    return QJsonObject{{QStringLiteral("row"), postscript}, {QStringLiteral("postscript"), postscript}};
}

// The text of a set in format version 1, the one the program reads; badSet writes a 7 there to be
// refused. The size of 24 matters to longWordUnhyphenated, which tells the sample's first line
// from smaller text by its height.
QByteArray SetText(const QJsonArray &fonts, bool vertical = false, const QString &sample = kSample)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("glyvanta-set"), 1},
                                     {QStringLiteral("name"), QStringLiteral("ProofSet")},
                                     {QStringLiteral("sample"), sample},
                                     {QStringLiteral("size"), QStringLiteral("24")},
                                     {QStringLiteral("options"), QJsonObject{{QStringLiteral("vertical"), vertical}}},
                                     {QStringLiteral("fonts"), fonts}})
        .toJson();
}

// One line of the pdffonts table. The type is kept as pdffonts spells it, since the tests search
// it for parts such as "Type 3" or "Type 1C".
struct PdfFont
{
    QString name;  // without the subset's prefix
    QString type;
    bool embedded = false;
};

// Reads the table pdffonts prints. If the tool gives no output the list is empty, and the
// comparisons of Names() with the expected fonts then fail.
QList<PdfFont> PdfFonts(const QString &pdf)
{
    const RunResult run = Run(QStringLiteral("pdffonts"), {pdf});
    QList<PdfFont> fonts;
    const QList<QByteArray> lines = run.output.split('\n');
    // The first two lines are the column titles and the dashes under them.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (line.trimmed().isEmpty())
            continue;
        // name, type (may hold spaces), encoding, emb, sub, uni, object, generation
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Eight words are the least a font's line can have, with a type of one word such as
        // TrueType. Shorter lines are passed over, which also keeps the indexes below in range.
        if (words.size() < 8)
            continue;
        PdfFont font;
        // A subset is listed as six letters, a plus sign and the name: "ABCDEF+ProofCFF-Regular"
        // gives "ProofCFF-Regular". Without a plus sign the section is empty, and the whole word
        // is the name.
        font.name = words[0].section(QLatin1Char('+'), 1);
        if (font.name.isEmpty())
            font.name = words[0];
        // The type is what remains between the name and the last six columns, so those are counted
        // from the end. For "X CID Type 0C Identity-H yes yes yes 9 0" there are ten words: mid(1,
        // 3) gives "CID Type 0C", and word 10 - 5 = 5 is the first "yes", the embedded column.
        font.type = words.mid(1, words.size() - 7).join(QLatin1Char(' '));
        font.embedded = words[words.size() - 5] == QLatin1String("yes");
        fonts << font;
    }
    return fonts;
}

// Each name once and sorted, because a font may be listed more than once and the order of the
// table is of no interest. Expected lists have to be written in this order too: capitals and small
// letters by code, so ProofCFF comes before ProofTrueType.
QStringList Names(const QList<PdfFont> &fonts)
{
    QStringList names;
    for (const PdfFont &font : fonts)
        if (!names.contains(font.name))
            names << font.name;
    names.sort();
    return names;
}

// The "-" sends the text to standard output, so no file has to be read and cleared away.
QString PdfText(const QString &pdf)
{
    return QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).output);
}

// Besides both display variables the choice of a Qt platform is taken out. Otherwise a value such
// as "offscreen", set for the test run, would reach the program and hide that it needs a display.
QProcessEnvironment NoDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

}  // namespace

class ProofSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void embedding_data()
    {
        QTest::addColumn<int>("fsType");
        QTest::addColumn<bool>("scalable");
        QTest::addColumn<ProofEmbedding>("embedding");
        QTest::newRow("installable") << 0x0000 << true << ProofEmbedding::Embedded;
        QTest::newRow("restricted licence") << 0x0002 << true << ProofEmbedding::Outlines;
        QTest::newRow("preview and print") << 0x0004 << true << ProofEmbedding::Restricted;
        QTest::newRow("editable") << 0x0008 << true << ProofEmbedding::Restricted;
        // 0x000A is 0x0002 and 0x0008 together. The row expects the result of 0x0008 alone, so
        // looking at 0x0002 first, without the other bits, would give Outlines and fail.
        QTest::newRow("restricted and editable: the more lenient") << 0x000A << true << ProofEmbedding::Restricted;
        QTest::newRow("no subsetting") << 0x0100 << true << ProofEmbedding::Outlines;
        // 0x0200 added to the 0x0004 of the "preview and print" row: the result moves from
        // Restricted to Outlines, so this bit outweighs the permission beside it.
        QTest::newRow("bitmaps only") << 0x0204 << true << ProofEmbedding::Outlines;
        // The bits would allow everything, but there are no outlines to draw instead or to embed,
        // so being scalable counts before fsType.
        QTest::newRow("no outlines") << 0x0000 << false << ProofEmbedding::Nothing;
    }

    // Each row is checked three times, on the same facts made worse step by step. The row
    // "installable" goes from Embedded to Outlines once it is a named instance, and to Nothing
    // once the file is unreadable; "no outlines" is Nothing throughout.
    void embedding()
    {
        QFETCH(int, fsType);
        QFETCH(bool, scalable);
        ProofFacts facts;
        facts.readable = true;
        facts.scalable = scalable;
        facts.fsType = fsType;
        QTEST(EmbeddingOf(facts), "embedding");
        facts.namedInstance = true;
        QCOMPARE(EmbeddingOf(facts), scalable ? ProofEmbedding::Outlines : ProofEmbedding::Nothing);
        facts.readable = false;
        QCOMPARE(EmbeddingOf(facts), ProofEmbedding::Nothing);
    }

    // Reads the generated files themselves, without the program. The expected values are those set
    // in Families(), in the form the font file holds them: 2.5 becomes "Version 2.500". A file
    // that is not there has to give facts that are not readable.
    void facts()
    {
        const ProofFacts facts = ReadProofFacts(
            QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture001-0.ttf")), 0);
        QVERIFY(facts.readable);
        QCOMPARE(facts.postscript, QStringLiteral("ProofTrueType-Regular"));
        QCOMPARE(facts.version, QStringLiteral("Version 2.500"));
        QCOMPARE(facts.designer, QStringLiteral("Dana Designer"));
        QCOMPARE(facts.foundry, QStringLiteral("Foundry Ltd"));
        QCOMPARE(facts.licence, QStringLiteral("Licence line one"));
        QCOMPARE(facts.licenceUrl, QStringLiteral("https://example.org/licence"));
        QCOMPARE(facts.format, QStringLiteral("TrueType"));
        const ProofFacts cff = ReadProofFacts(
            QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture002-0.otf")), 0);
        QCOMPARE(cff.format, QStringLiteral("CFF"));
        QCOMPARE(cff.postscript, QStringLiteral("ProofCFF-Regular"));
        QVERIFY(!ReadProofFacts(QStringLiteral("/nowhere.ttf"), 0).readable);
    }

    // Both kinds of outlines are in the PDF as fonts under their PostScript names, and the text
    // is text, written by the program without a display.
    void trueTypeAndCff_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::newRow("across") << false;
        QTest::newRow("vertical") << true;
    }

    void trueTypeAndCff()
    {
        QFETCH(bool, vertical);
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        QVERIFY(WriteAll(
            set,
            SetText({Entry(QStringLiteral("ProofTrueType-Regular")), Entry(QStringLiteral("ProofCFF-Regular"))},
                    vertical)));
        // The error output is kept apart from the ordinary output, so that a warning on an
        // otherwise good sheet fails the test as well.
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.code, 0);
        const QList<PdfFont> fonts = PdfFonts(pdf);
        QCOMPARE(Names(fonts),
                 (QStringList{QStringLiteral("IPAexGothic-Regular"), QStringLiteral("ProofCFF-Regular"),
                              QStringLiteral("ProofTrueType-Regular")}));
        for (const PdfFont &font : fonts) {
            QVERIFY2(font.embedded, qPrintable(font.name));
            QVERIFY2(!font.type.contains(QLatin1String("Type 3")),
                     qPrintable(font.name + QLatin1Char(' ') + font.type));
            if (font.name == QLatin1String("ProofCFF-Regular"))
                QVERIFY2(font.type.contains(QLatin1String("Type 1C")) || font.type.contains(QLatin1String("Type 0C")),
                         qPrintable(font.type));
            else
                QVERIFY2(font.type.contains(QLatin1String("TrueType")), qPrintable(font.type));
        }
        const QString text = PdfText(pdf);
        for (const QString &expected :
             {QStringLiteral("ProofSet"), QStringLiteral("ProofTrueType-Regular"), QStringLiteral("ProofCFF-Regular"),
              QStringLiteral("Version 2.500"), QStringLiteral("Version 1.250"), QStringLiteral("Dana Designer"),
              QStringLiteral("Foundry Ltd"), QStringLiteral("Licence line one"),
              QStringLiteral("https://example.org/licence"), QStringLiteral("fixture002-0.otf")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + text));
        QVERIFY2(!text.contains(QStringLiteral("Line two")), qPrintable(text));
        // A lower bound, as this also runs with vertical text. The exact count of eight for one
        // font is checked in restrictedAndGone and withoutOutlines, where the text runs across.
        QVERIFY2(text.count(kSample) >= 2, qPrintable(text));
    }

    // The face the set names, out of a collection, and never another font for a character it
    // lacks: only that face and the words' font are in the PDF.
    void exactlyTheFace()
    {
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        // The kana and kanji are there for Proof Latin, which covers neither. Were a missing
        // character taken from one of the other Proof families, that family's name would join the
        // list below.
        QVERIFY(WriteAll(set,
                         SetText({Entry(QStringLiteral("ProofPair-Bold")), Entry(QStringLiteral("ProofLatin-Regular"))},
                                 false, kSample + QStringLiteral("かな漢字"))));
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.code, 0);
        QCOMPARE(Names(PdfFonts(pdf)),
                 (QStringList{QStringLiteral("IPAexGothic-Regular"), QStringLiteral("ProofLatin-Regular"),
                              QStringLiteral("ProofPair-Bold")}));
    }

    // Restricted embedding is embedded and said in the header; a font that forbids it is drawn as
    // outlines and is not in the PDF as a font; a font that is gone is said to be.
    void restrictedAndGone()
    {
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        QVERIFY(WriteAll(
            set,
            SetText({Entry(QStringLiteral("ProofPrintable-Regular")), Entry(QStringLiteral("ProofForbidden-Regular")),
                     Entry(QStringLiteral("GoneFont-Regular"))})));
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        // A font that is gone does not make the run fail: the sheet is still written with the
        // others, and the exit code stays 0. The missing name is reported twice, on the error
        // output and on the sheet.
        QCOMPARE(run.code, 0);
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral("glyvanta: このコンピューターにないフォント: GoneFont-Regular\n"));
        QCOMPARE(Names(PdfFonts(pdf)),
                 (QStringList{QStringLiteral("IPAexGothic-Regular"), QStringLiteral("ProofPrintable-Regular")}));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("埋め込み制限あり")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("輪郭")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("GoneFont-Regular")), qPrintable(text));
        // The printable font's sample and its waterfall of seven sizes; the forbidden font's are
        // outlines, not text.
        QVERIFY2(text.count(kSample) == 8, qPrintable(text));
    }

    // A font that forbids embedding is drawn all the same: its rectangles are on the page.
    void outlinesDrawn()
    {
        QTemporaryDir dir;
        // Makes a sheet with the given sample, renders it and counts the pixels darker than middle
        // grey. A step that fails gives -1, which fails one of the two checks below. Both calls
        // use the same file names, the second writing over the first.
        const auto darkPixels = [&](const QString &sample) {
            const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
            const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
            if (!WriteAll(set, SetText({Entry(QStringLiteral("ProofForbidden-Regular"))}, false, sample))
                || Run(QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf},
                       NoDisplay())
                        .code
                    != 0
                || Run(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                        QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))})
                        .code
                    != 0)
                return -1;
            const QImage page(dir.filePath(QStringLiteral("page.png")));
            int dark = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        // The sheet without a sample has the same header and other words, so the difference
        // between the two counts is the sample and its waterfall alone.
        const int without = darkPixels(QString());
        const int with = darkPixels(kSample);
        QVERIFY(without > 0);
        // The sample of eight rectangles and its waterfall: hundreds of pixels more at 36 dpi.
        QVERIFY2(with - without > 8 * 60, qPrintable(QStringLiteral("%1 against %2").arg(with).arg(without)));
    }

    // A font without outlines is named and said to be, and is not drawn.
    void withoutOutlines()
    {
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        const QString file = QDir(FixtureFilesDirectory()).filePath(QStringLiteral("fixture007-0.bdf"));
        QVERIFY(QFileInfo::exists(file));
        // The bitmap font is asked for by file and Proof CFF by name. The second font shows that
        // the first one does not stop the sheet, and accounts for the eight samples counted at the
        // end.
        QVERIFY(WriteAll(set,
                         SetText({QJsonObject{{QStringLiteral("row"), QStringLiteral("Proof Bitmap")},
                                              {QStringLiteral("file"), file}},
                                  Entry(QStringLiteral("ProofCFF-Regular"))})));
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.code, 0);
        QCOMPARE(Names(PdfFonts(pdf)),
                 (QStringList{QStringLiteral("IPAexGothic-Regular"), QStringLiteral("ProofCFF-Regular")}));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("輪郭のないフォントのため、見本は描けません")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("fixture007-0.bdf")), qPrintable(text));
        // One sample and seven waterfall lines, from Proof CFF. More would mean that the font
        // without outlines had its sample set in some other font.
        QCOMPARE(text.count(kSample), 8);
    }

    // A sample longer than the line, without a space, is broken between letters and nothing is
    // added: no hyphen the text does not have.
    void longWordUnhyphenated()
    {
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        // 320 characters without a space, so the line can only be broken inside the word.
        const QString sample = kSample.repeated(40);
        QVERIFY(WriteAll(set, SetText({Entry(QStringLiteral("ProofTrueType-Regular"))}, false, sample)));
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.code, 0);
        // The sample's lines, by the words' boxes: the first at its size, and those right under it
        // (the waterfall's stand apart).
        const QString boxes = QString::fromUtf8(
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).output);
        double top = -1;
        double bottom = -1;
        // Takes the top and bottom of each word box whose text holds the whole sample at least
        // once. The boxes are in points, measured down from the top of the page.
        static const QRegularExpression word(
            QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">[^<]*Sample42"));
        for (QRegularExpressionMatchIterator it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const double yMin = match.captured(1).toDouble();
            const double yMax = match.captured(2).toDouble();
            // The first box taller than 20 points starts the block; smaller ones before it are
            // passed over. After that a box joins if it begins no more than a point below the
            // block. With a first box from 100 to 124, one at 124 joins and moves the bottom to
            // 148, and one at 170 is left out.
            if (top < 0 && yMax - yMin > 20)
                top = yMin;
            else if (top < 0 || yMin > bottom + 1)
                continue;
            bottom = std::max(bottom, yMax);
        }
        QVERIFY2(bottom - top > 50, qPrintable(boxes));  // more than one line
        // At 144 dpi a point is two pixels, which is why the rows below run from top * 2 to bottom
        // * 2.
        QCOMPARE(
            Run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                 QStringLiteral("-f"), QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))})
                .code,
            0);
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        // Each character is a rectangle with a gap after it: the rectangles of a line are the
        // dark runs across its middle.
        int rectangles = 0;
        // The most runs seen in one pixel row of the current line. The largest is taken because a
        // row at the upper or lower edge of the rectangles may be too pale to show them.
        int lineMost = 0;
        for (int y = int(top * 2); y <= int(bottom * 2) + 1 && y < page.height(); ++y) {
            int runs = 0;
            bool dark = false;
            for (int x = 0; x < page.width(); ++x) {
                const bool now = qGray(page.pixel(x, y)) < 128;
                // Counts a step from light to dark, so a rectangle counts once however wide it is.
                runs += now && !dark ? 1 : 0;
                dark = now;
            }
            // A row without dark pixels ends a line and its count is added. Rows with 0, 30, 30,
            // 0, 0, 20 and 0 runs give 30 + 20 = 50; the second empty row adds nothing, as
            // lineMost is 0 again.
            if (runs == 0) {
                rectangles += lineMost;
                lineMost = 0;
            }
            lineMost = std::max(lineMost, runs);
        }
        // The last line has no empty row after it if the block ends within it, so its count is
        // added here.
        rectangles += lineMost;
        // One rectangle for each of the 320 characters. A hyphen at a line's end would make it
        // 321, and a letter lost at a break 319.
        QCOMPARE(rectangles, int(sample.size()));
    }

    // The kinds "fifo" and "directory" are passed on to MakeSpecialFile as they stand; "full" is
    // dealt with in the test itself.
    void badOutput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("full disk") << QStringLiteral("full");
        QTest::newRow("a folder") << QStringLiteral("directory");
    }

    // A clear message, a failing exit, and the old PDF left whole.
    void badOutput()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        QVERIFY(WriteAll(set, SetText({Entry(QStringLiteral("ProofCFF-Regular"))})));
        const QString folder = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        const QString pdf = QDir(folder).filePath(QStringLiteral("proof.pdf"));
        // Declared after dir and so destroyed before it, while the folder it was mounted on still
        // exists.
        Mount mount;
        const QByteArray old = "%PDF-1.4 the old sheet";
        if (kind == QLatin1String("full")) {
            // The order of these steps counts: a PDF written before the mount would be hidden
            // under it, and one written after the filling would find no room. Without the right to
            // mount, this row is skipped and the others still run.
            if (!mount.Tmpfs(folder, 64))
                QSKIP("mounting a tmpfs needs root");
            QVERIFY(WriteAll(pdf, old));
            Fill(folder, 2048);
        } else {
            QVERIFY(MakeSpecialFile(kind, pdf, {}));
        }
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.code, 1);
        const QString errors = QString::fromUtf8(run.errors);
        QVERIFY2(errors.startsWith(
                     QStringLiteral("glyvanta: 見本帳 PDF を保存できませんでした。元のファイルはそのままです。\n\n")),
                 qPrintable(errors));
        QVERIFY2(errors.contains(pdf), qPrintable(errors));
        if (kind == QLatin1String("full")) {
            QCOMPARE(ReadAll(pdf), old);
            // Hidden files are listed too, so a half-written temporary file left beside the PDF
            // would fail the test even if its name began with a dot.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{QStringLiteral("filler"), QStringLiteral("proof.pdf")}));
        }
    }

    // A set from a later format is refused before anything is written: the exit code is 2, where
    // an output that cannot be saved gives 1, and there is no PDF afterwards.
    void badSet()
    {
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        QVERIFY(WriteAll(set, "{\"glyvanta-set\": 7}"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        const SeparateRunResult run = RunSeparately(
            QStringLiteral(GLYVANTA_PROGRAM), {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf}, NoDisplay());
        QCOMPARE(run.code, 2);
        QCOMPARE(QString::fromUtf8(run.errors),
                 QStringLiteral(
                     "glyvanta: 比較を開けませんでした。今の比較はそのままです。\n\n%1 は版 7 の比較のファイルです。"
                     "この Glyvanta が読めるのは版 1 までです。\n")
                     .arg(set));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Sizes as pdfinfo prints them, in points: 210 mm * 72 / 25.4 = 595.276. B5 and B4 are the
    // Japanese sizes, 182 x 257 mm and 257 x 364 mm, not the slightly smaller ISO ones. The small
    // "a3" checks that the name is taken in either case.
    void papers_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("size");
        QTest::newRow("A4") << QStringLiteral("A4") << QStringLiteral("595.276 x 841.89 pts (A4)");
        QTest::newRow("A3") << QStringLiteral("a3") << QStringLiteral("841.89 x 1190.55 pts (A3)");
        QTest::newRow("B5") << QStringLiteral("B5") << QStringLiteral("515.906 x 728.504 pts");
        QTest::newRow("B4") << QStringLiteral("B4") << QStringLiteral("728.504 x 1031.81 pts");
    }

    void papers()
    {
        QFETCH(QString, paper);
        QFETCH(QString, size);
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("proof.glyvanta"));
        const QString pdf = dir.filePath(QStringLiteral("proof.pdf"));
        QVERIFY(WriteAll(set, SetText({Entry(QStringLiteral("ProofCFF-Regular"))})));
        QCOMPARE(Run(QStringLiteral(GLYVANTA_PROGRAM),
                     {QStringLiteral("--proof"), set, QStringLiteral("-o"), pdf, QStringLiteral("--paper"), paper},
                     NoDisplay())
                     .code,
                 0);
        const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}).output);
        // The spaces after the colon are pdfinfo's own padding and have to match exactly.
        QVERIFY2(info.contains(QStringLiteral("Page size:       ") + size), qPrintable(info));
    }
};

// QCoreApplication is enough, since QImage can load and read pixels without a GUI application. The
// moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
GLYVANTA_TEST_MAIN(ProofSheetTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_proofsheet.moc"
