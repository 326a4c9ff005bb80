// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's answers for the Japanese fonts Debian ships, installed as on a real desktop (the
// test packages of scripts/common.sh). A row whose package's file is missing is skipped, so that
// the test passes on any machine. Each test is a table: a new font is a new row.

#include "core/comparisonpage.h"
#include "fonts/facelist.h"
#include "fonts/fontconfigsource.h"
#include "fonts/glyphoutlines.h"
#include "fonts/variations.h"
#include "settings/pageoptionsfile.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"
#include "ui/pageoptionsmenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The folders end in a slash because FontFile joins folder and file without adding one.
constexpr auto kMplus = "/usr/share/fonts/opentype/mplus/";
constexpr auto kNoto = "/usr/share/fonts/opentype/noto/";
constexpr auto kDejaVu = "/usr/share/fonts/truetype/dejavu/";

QString FontFile(const char *folder, const char *file)
{
    // Both parts are read as Latin-1, so a path with Japanese in it has to be written as a
    // QStringLiteral instead.
    return QString::fromLatin1(folder) + QString::fromLatin1(file);
}

// A macro because QSKIP must return from the test function itself. It names the package as well as
// the file, so that the log of a skipped row says what to install.
#define SKIP_WITHOUT(package, file)                                                                                    \
    do {                                                                                                               \
        if (!QFileInfo::exists(file))                                                                                  \
            QSKIP(qPrintable(QStringLiteral("%1 is not installed here (no %2)").arg(package, file)));                  \
    } while (false)

// The same text goes into the program's window and into the test's own page. The two lines can be
// compared pixel by pixel only while they hold the same characters.
const QString kSample = QStringLiteral("永あア漢Ag");

// The page of one font as the program writes it, with the font given by its address alone.
QString AlonePageOf(const QString &row, const QString &url, const QString &sample, const QString &points)
{
    // The first line of the page is the row's name in small type, the second the sample, which is
    // why SampleLine takes the second band of ink. The style and the body are filled in apart, so
    // each counts its places from %1. The row and the sample go in as they are, so they must hold
    // no HTML characters.
    return QStringLiteral("<style>@font-face { font-family: \"Glyvanta Alone\"; src: url(%1); }</style>\n")
               .arg(CssString(url))
        + QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>1\u3000%1</SPAN><br>\r\n"
                         "<SPAN STYLE=' FONT-SIZE : %3PT ; '><font face='Glyvanta Alone'>%2</font></SPAN><br>\r\n\r\n")
              .arg(row, sample, points);
}

QString AlonePage(const QString &row, const QString &file)
{
    // The 40 has to agree with the size eachFaceIsDrawnAsItself sets in the window, or the lines
    // would differ in scale.
    return AlonePageOf(row, QUrl::fromLocalFile(file).toString(), kSample, QStringLiteral("40"));
}

// The pixels of the sample's line (the page's second line of ink): its ink, and how many differ.
struct LineCompared
{
    int ink = 0;
    int other = 0;
    // Pixels that are dark in one image only, whichever it is. With ink at columns 0 to 2 in one
    // and 1 to 3 in the other, ink and other are 3 each and differing is 2.
    int differing = 0;
};

// Cuts out the second band of rows with ink, at the page's full width. With ink in rows 5 to 15
// and 30 to 70, the first band ends at row 16 and is passed over, and the second ends at row 71
// and gives 41 rows from row 30. A page with fewer than two bands gives a null image, which
// callers read as not painted yet. An empty row inside a line would split it in two.
QImage SampleLine(const QImage &page)
{
    int top = -1;
    int band = 0;
    for (int y = 0; y <= page.height(); ++y) {
        // The loop runs one step past the last row, and there counts as no ink, so a band that
        // reaches the bottom edge is closed too. The height is tested first to keep RowHasInk
        // inside the image.
        const bool ink = y < page.height() && RowHasInk(page, y);
        if (ink && top < 0)
            top = y;
        if (!ink && top >= 0) {
            // The old value is compared: 0 at the end of the first band, 1 at the end of the
            // second.
            if (band++ == 1)
                return page.copy(0, top, page.width(), y - top);
            top = -1;
        }
    }
    return QImage();
}

LineCompared Compare(const QImage &a, const QImage &b)
{
    LineCompared result;
    // Each line was cut at its top row of ink, so the images meet at the top but may differ in
    // height. Rows that only the taller one has are compared with no ink. The width is taken from
    // the first image alone, as both come from shots of the same view.
    const int height = std::max(a.height(), b.height());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inkA = y < a.height() && Dark(a, x, y);
            const bool inkB = y < b.height() && Dark(b, x, y);
            result.ink += inkA;
            result.other += inkB;
            // A comparison adds 1 when true and 0 when false, so the three sums are plain pixel
            // counts.
            result.differing += inkA != inkB;
        }
    return result;
}

// Shows a page of the test's own in the program's view, in place of the page it wrote, and what
// the view then shows.
QImage ShotOfPage(Window &w, const QString &folder, const QString &html)
{
    auto *view = qobject_cast<ComparisonPageView *>(w.view);
    // The folder must be the one the window was made with, for this writes over the page the view
    // is showing. A shot of the program's own page has to be taken before the first call.
    if (!view || !WriteAll(ComparisonPagePath(folder), html.toUtf8()))
        return QImage();
    // The refresh is handed over as a function so that the wait for the reload surrounds it. A
    // failure here gives a null image, as the others do, and SampleLine of a null image is null
    // again, so a test needs only one check at the end.
    if (!w.AndReload([&] { view->Refresh(); }))
        return QImage();
    QImage shot;
    // The engine may paint the new page a frame after it says it is loaded.
    if (!QTest::qWaitFor([&] { return !SampleLine(shot = w.Shot(w.view)).isNull(); }, kViewTimeout))
        return QImage();
    // The shot that ended the wait may show a page still being painted. It is dropped, and a fresh
    // one is taken after a pause.
    QTest::qWait(300);
    return w.Shot(w.view);
}

}  // namespace

// Checks the installed fonts from three sides. Two tests tick a row in a real window and compare
// the drawn line with pages that load the font file by its address. Two read the text of FaceList,
// for the fields of known rows and for the order of all rows. One reads a variable font directly,
// without a window. They share a configuration folder of their own, set up before the first test,
// whose page options are removed before each row.
class RealFontsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // The page options of a configuration folder of the test's own: none left by another
        // test (縦書き, say) lay the page out otherwise.
        QVERIFY(m_config.isValid());
        // In test mode QStandardPaths uses fixed folders of its own and pays no heed to
        // XDG_CONFIG_HOME, which the next line sets.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Proves that the options file lies in the temporary folder. If this fails, Qt Test runs
        // none of the tests, so init() never removes the page options of whoever runs them.
        QCOMPARE(PageOptionsFilePath(), QDir(m_config.path()).filePath(QStringLiteral("glyvanta/page.conf")));
    }

    // Qt Test calls this before every row of every test, so options saved by one row do not reach
    // the next. With no file there, the remove does nothing.
    void init() { QFile::remove(PageOptionsFilePath()); }

    void eachFaceIsDrawnAsItself_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("file");  // the face alone, at index 0 of its file
        QTest::addColumn<QString>("other");  // another face of the family, which must look otherwise
        // Regular is what most M PLUS 1 rows are told apart from. Its own row needs another face,
        // and takes Bold.
        const QString regular = FontFile(kMplus, "Mplus1-Regular.otf");
        QTest::newRow("M PLUS 1 Thin") << "fonts-mplus"
                                       << "M PLUS 1 Thin" << FontFile(kMplus, "Mplus1-Thin.otf") << regular;
        QTest::newRow("M PLUS 1 ExtraLight")
            << "fonts-mplus"
            << "M PLUS 1 ExtraLight" << FontFile(kMplus, "Mplus1-ExtraLight.otf") << regular;
        QTest::newRow("M PLUS 1 Light") << "fonts-mplus"
                                        << "M PLUS 1 Light" << FontFile(kMplus, "Mplus1-Light.otf") << regular;
        QTest::newRow("M PLUS 1") << "fonts-mplus"
                                  << "M PLUS 1" << regular << FontFile(kMplus, "Mplus1-Bold.otf");
        // Told apart from Black, not Regular: the other face must differ by more than a tenth of
        // the ink, and one of nearly the same weight could fall short of that.
        QTest::newRow("M PLUS 1 Medium") << "fonts-mplus"
                                         << "M PLUS 1 Medium" << FontFile(kMplus, "Mplus1-Medium.otf")
                                         << FontFile(kMplus, "Mplus1-Black.otf");
        QTest::newRow("M PLUS 1 Bold") << "fonts-mplus"
                                       << "M PLUS 1 Bold" << FontFile(kMplus, "Mplus1-Bold.otf") << regular;
        QTest::newRow("M PLUS 1 Black") << "fonts-mplus"
                                        << "M PLUS 1 Black" << FontFile(kMplus, "Mplus1-Black.otf") << regular;
        QTest::newRow("M PLUS 1 Code Thin") << "fonts-mplus"
                                            << "M PLUS 1 Code Thin" << FontFile(kMplus, "Mplus1Code-Thin.otf")
                                            << FontFile(kMplus, "Mplus1Code-Regular.otf");
        QTest::newRow("Noto Serif CJK JP Bold") << "fonts-noto-cjk"
                                                << "Noto Serif CJK JP Bold" << FontFile(kNoto, "NotoSerifCJK-Bold.ttc")
                                                << FontFile(kNoto, "NotoSerifCJK-Regular.ttc");
        QTest::newRow("Noto Sans CJK JP Thin") << "fonts-noto-cjk-extra"
                                               << "Noto Sans CJK JP Thin" << FontFile(kNoto, "NotoSansCJK-Thin.ttc")
                                               << FontFile(kNoto, "NotoSansCJK-Regular.ttc");
        QTest::newRow("DejaVu Sans Oblique, an italic")
            << "fonts-dejavu-core"
            << "DejaVu Sans Oblique" << FontFile(kDejaVu, "DejaVuSans-Oblique.ttf")
            << FontFile(kDejaVu, "DejaVuSans.ttf");
    }

    void eachFaceIsDrawnAsItself()
    {
        QFETCH(QString, package);
        QFETCH(QString, row);
        QFETCH(QString, file);
        QFETCH(QString, other);
        SKIP_WITHOUT(package, file);
        // The second file may come from another package: the Thin of Noto Sans CJK is in the extra
        // one, the Regular it is held against is not. Both have to be there.
        SKIP_WITHOUT(package, other);
        // Declared before the window, so the folder outlives it: locals are destroyed in reverse
        // order.
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        // The text and the size are set before the row is ticked, so the page written at the click
        // already holds both.
        w.text1->setText(kSample);
        w.combo->setEditText(QStringLiteral("40"));
        QVERIFY(w.FocusList());
        const int at = w.Row(row);
        QVERIFY2(at >= 0, qPrintable(row + QStringLiteral(" is not a row")));
        // Ticking the row is what makes the program write its page. The click goes inside
        // AndReload so that the load it starts is the one waited for.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(at); }));
        QImage page;
        // The condition takes a new shot at each try, until the page has a second line of ink.
        QTRY_VERIFY_WITH_TIMEOUT(!(page = SampleLine(w.Shot(w.view))).isNull(), kViewTimeout);
        QTest::qWait(300);
        page = SampleLine(w.Shot(w.view));

        // The program's page is in hand by now. From here the view shows the test's own pages,
        // first with the row's file and then with the other face.
        const QImage alone = SampleLine(ShotOfPage(w, dir.path(), AlonePage(row, file)));
        const QImage another = SampleLine(ShotOfPage(w, dir.path(), AlonePage(row, other)));
        QVERIFY(!alone.isNull() && !another.isNull());
        const LineCompared same = Compare(page, alone);
        const LineCompared otherwise = Compare(page, another);
        qInfo("%s: page %d ink pixels, the face alone %d, %d differ; against %s %d differ", qPrintable(row), same.ink,
              same.other, same.differing, qPrintable(QFileInfo(other).fileName()), otherwise.differing);
        // The measure tells faces apart: another face of the family differs in far more pixels.
        QVERIFY2(otherwise.differing > same.ink / 10, qPrintable(QString::number(otherwise.differing)));
        // With 5,000 ink pixels, the row's own face may differ in 100 at most, while the other
        // face had to differ in more than 500. The small allowance leaves room for slight
        // differences in painting between two loads.
        QVERIFY2(same.differing <= same.ink / 50,
                 qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(same.differing).arg(same.ink)));
    }

    // With 欠けた字を□で示す on, 葛󠄀 is drawn as the face's own glyph of the sequence where its cmap
    // format 14 has it, else as the box, not as a plain 葛.
    void lackedSequenceIsBoxed_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("file");
        // True where the font has a glyph for the sequence itself, false where the program must
        // draw the box. It chooses the image the page has to match.
        QTest::addColumn<bool>("has");
        QTest::newRow("IPAex明朝, an Adobe-Japan1 glyph of its own")
            << "fonts-ipaexfont-mincho"
            << "IPAex明朝"
            << "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf" << true;
        QTest::newRow("Noto Serif CJK JP, a glyph of its own")
            << "fonts-noto-cjk"
            << "Noto Serif CJK JP" << FontFile(kNoto, "NotoSerifCJK-Regular.ttc") << true;
        QTest::newRow("IPA明朝, no sequences at all") << "fonts-ipafont-mincho"
                                                      << "IPA明朝"
                                                      << "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf" << false;
        QTest::newRow("VL ゴシック, sequences of 葛 but not this one")
            << "fonts-vlgothic"
            << "VL ゴシック"
            << "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf" << false;
    }

    void lackedSequenceIsBoxed()
    {
        QFETCH(QString, package);
        QFETCH(QString, row);
        QFETCH(QString, file);
        QFETCH(bool, has);
        SKIP_WITHOUT(package, file);
        // The kanji followed by the variation selector U+E0100. The selector lies outside the
        // basic plane, so the string is three UTF-16 units long for the one character seen.
        const QString sequence = QStringLiteral("葛\U000E0100");
        // One value for the window and for the three pages it is compared with, so that they
        // cannot drift apart.
        const QString size = QStringLiteral("100");
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        // trigger() flips the option, so it has to be off beforehand. With the options file
        // removed by init(), no earlier row can have left it on.
        w.window->findChild<QAction *>(QStringLiteral("BoxMissing"))->trigger();
        w.text1->setText(sequence);
        w.combo->setEditText(size);
        QVERIFY(w.FocusList());
        const int at = w.Row(row);
        QVERIFY2(at >= 0, qPrintable(row + QStringLiteral(" is not a row")));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(at); }));
        QImage page;
        QTRY_VERIFY_WITH_TIMEOUT(!(page = SampleLine(w.Shot(w.view))).isNull(), kViewTimeout);
        QTest::qWait(300);
        page = SampleLine(w.Shot(w.view));

        const QString url = QUrl::fromLocalFile(file).toString();
        // The font given the whole sequence, with no help from the program. A font that lacks the
        // sequence draws its plain 葛 here, and that is what the last check of this test relies on.
        const QImage own = SampleLine(ShotOfPage(w, dir.path(), AlonePageOf(row, url, sequence, size)));
        const QImage plain = SampleLine(ShotOfPage(w, dir.path(), AlonePageOf(row, url, QStringLiteral("葛"), size)));
        // The plain kanji in the box font gives a single box. The page must match it, so a lacked
        // sequence is drawn as one box and not as one for each code point.
        const QImage box = SampleLine(
            ShotOfPage(w, dir.path(), AlonePageOf(row, MissingBoxFontUrl(), QStringLiteral("葛"), size)));
        QVERIFY(!own.isNull() && !plain.isNull() && !box.isNull());
        const LineCompared asOwn = Compare(page, own);
        const LineCompared asPlain = Compare(page, plain);
        const LineCompared asBox = Compare(page, box);
        qInfo("%s: page %d ink pixels; %d differ from the face's 葛󠄀 alone, %d from its 葛, %d from the box; "
              "its 葛󠄀 and 葛 differ in %d",
              qPrintable(row), asOwn.ink, asOwn.differing, asPlain.differing, asBox.differing,
              Compare(own, plain).differing);
        // The page is held to the font's own glyph or to the box, as the row says. Both checks on
        // plain 葛 below use this same difference as their measure of noise.
        const LineCompared &same = has ? asOwn : asBox;
        QVERIFY2(same.differing <= same.ink / 50,
                 qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(same.differing).arg(same.ink)));
        // Not the plain character: the measure tells the two apart.
        QVERIFY2(asPlain.differing > 4 * same.differing + 20, qPrintable(QString::number(asPlain.differing)));
        // Checks the row's own claim against the font. If the page differs in 10 pixels from what
        // it should match, the limit is 4 * 10 + 20 = 60: the sequence and plain 葛 must differ in
        // more than 60 where the font has the sequence, and in no more where it lacks it. The 20
        // keeps the limit above zero when the match is exact.
        QVERIFY2(has == (Compare(own, plain).differing > 4 * same.differing + 20),
                 qPrintable(QString::number(Compare(own, plain).differing)));
    }

    void listedRows_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("file");  // that the package installs
        // The rows, in the list's order one after another; a field "*" is not looked at.
        QTest::addColumn<QStringList>("rows");
        // A row is ten fields parted by tabs. The first four are the row's name, the family, the
        // style and the weight, and the last two are the file and the face's index in it. The
        // seventh is 1 for the Japanese faces below and 0 for the SC ones. The Code row at the end
        // shows that the next family follows straight after Black.
        QTest::newRow("M PLUS 1, Thin to Black, Code after")
            << "fonts-mplus" << FontFile(kMplus, "Mplus1-Thin.otf")
            << QStringList{"M PLUS 1 Thin\tM PLUS 1\tThin\t100\t100\t0\t*\tinstalled\t"
                               + FontFile(kMplus, "Mplus1-Thin.otf") + "\t0",
                           "M PLUS 1 ExtraLight\tM PLUS 1\tExtraLight\t200\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1 Light\tM PLUS 1\tLight\t300\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1\tM PLUS 1\tRegular\t400\t100\t0\t*\tinstalled\t"
                               + FontFile(kMplus, "Mplus1-Regular.otf") + "\t0",
                           "M PLUS 1 Medium\tM PLUS 1\tMedium\t500\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1 SemiBold\tM PLUS 1\tSemiBold\t600\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1 Bold\tM PLUS 1\tBold\t700\t100\t0\t*\tinstalled\t"
                               + FontFile(kMplus, "Mplus1-Bold.otf") + "\t0",
                           "M PLUS 1 ExtraBold\tM PLUS 1\tExtraBold\t800\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1 Black\tM PLUS 1\tBlack\t900\t100\t0\t*\tinstalled\t*\t0",
                           "M PLUS 1 Code Thin\tM PLUS 1 Code\tThin\t100\t100\t0\t*\tinstalled\t*\t0"};
        QTest::newRow("Noto Serif CJK JP, its Bold a row")
            << "fonts-noto-cjk" << FontFile(kNoto, "NotoSerifCJK-Bold.ttc")
            << QStringList{"Noto Serif CJK JP\tNoto Serif CJK JP\tRegular\t400\t100\t0\t1\tinstalled\t"
                               + FontFile(kNoto, "NotoSerifCJK-Regular.ttc") + "\t0",
                           "Noto Serif CJK JP Medium\tNoto Serif CJK JP\tMedium\t500\t100\t0\t1\tinstalled\t*\t0",
                           "Noto Serif CJK JP SemiBold\tNoto Serif CJK JP\tSemiBold\t600\t100\t0\t1\tinstalled\t*\t0",
                           "Noto Serif CJK JP Bold\tNoto Serif CJK JP\tBold\t700\t100\t0\t1\tinstalled\t"
                               + FontFile(kNoto, "NotoSerifCJK-Bold.ttc") + "\t0",
                           "Noto Serif CJK JP Black\tNoto Serif CJK JP\tBlack\t900\t100\t0\t1\tinstalled\t*\t0"};
        // The comparison starts at the row named first, so lighter faces listed ahead of Regular,
        // such as the Thin of fonts-noto-cjk-extra, do not disturb it.
        QTest::newRow("Noto Sans CJK JP Japanese, SC not")
            << "fonts-noto-cjk" << FontFile(kNoto, "NotoSansCJK-Regular.ttc")
            << QStringList{"Noto Sans CJK JP\tNoto Sans CJK JP\tRegular\t400\t100\t0\t1\tinstalled\t*\t0",
                           "Noto Sans CJK JP Medium\tNoto Sans CJK JP\tMedium\t500\t100\t0\t1\tinstalled\t*\t0",
                           "Noto Sans CJK JP Bold\tNoto Sans CJK JP\tBold\t700\t100\t0\t1\tinstalled\t"
                               + FontFile(kNoto, "NotoSansCJK-Bold.ttc") + "\t0"};
        // The same file as the JP row before it, but the face at index 2, with 0 in the seventh
        // field.
        QTest::newRow("Noto Sans CJK SC")
            << "fonts-noto-cjk" << FontFile(kNoto, "NotoSansCJK-Regular.ttc")
            << QStringList{"Noto Sans CJK SC\tNoto Sans CJK SC\tRegular\t400\t100\t0\t0\tinstalled\t*\t2",
                           "Noto Sans CJK SC Medium\tNoto Sans CJK SC\tMedium\t500\t100\t0\t0\tinstalled\t*\t2",
                           "Noto Sans CJK SC Bold\tNoto Sans CJK SC\tBold\t700\t100\t0\t0\tinstalled\t*\t2"};
        // A variable font's nine named instances, each a row (its italic font's beside them).
        QTest::newRow("Inter, variable: Thin to Black")
            << "fonts-inter-variable" << QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf")
            << QStringList{"Inter Thin\tInter\tThin\t100\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Thin Italic\tInter\tThin Italic\t100\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Extra Light\tInter\tExtra Light\t200\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Extra Light Italic\tInter\tExtra Light Italic\t200\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Light\tInter\tLight\t300\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Light Italic\tInter\tLight Italic\t300\t100\t1\t*\tinstalled\t*\t*",
                           "Inter\tInter\tRegular\t400\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Italic\tInter\tItalic\t400\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Medium\tInter\tMedium\t500\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Medium Italic\tInter\tMedium Italic\t500\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Semi Bold\tInter\tSemi Bold\t600\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Semi Bold Italic\tInter\tSemi Bold Italic\t600\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Bold\tInter\tBold\t700\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Bold Italic\tInter\tBold Italic\t700\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Extra Bold\tInter\tExtra Bold\t800\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Extra Bold Italic\tInter\tExtra Bold Italic\t800\t100\t1\t*\tinstalled\t*\t*",
                           "Inter Black\tInter\tBlack\t900\t100\t0\t*\tinstalled\t*\t*",
                           "Inter Black Italic\tInter\tBlack Italic\t900\t100\t1\t*\tinstalled\t*\t*"};
        // The path has to be that of the file itself. That the link adds no second row is seen by
        // the count of equal names in listedRows.
        QTest::newRow("IPA明朝 once, though a link names its file too")
            << "fonts-ipafont-mincho" << QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf")
            << QStringList{
                   "IPA明朝\tIPA明朝\tRegular\t400\t100\t0\t1\tinstalled\t/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf\t0"};
    }

    void listedRows()
    {
        QFETCH(QString, package);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        SKIP_WITHOUT(package, file);
        const FontconfigSource installed;
        const FaceListResult list = FaceList(installed, {});
        QCOMPARE(list.exitCode, 0);
        const QStringList lines = QString::fromUtf8(list.output).split(QLatin1Char('\n'));
        const QString first = rows.front().section(QLatin1Char('\t'), 0, 0);
        // The whole first field is compared, so looking for "M PLUS 1" does not stop at "M PLUS 1
        // Thin".
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
            return line.section(QLatin1Char('\t'), 0, 0) == first;
        });
        QVERIFY2(at != lines.end(), qPrintable(first + QStringLiteral(" is not listed")));
        // Keeps at[i] within the list in the loop below, should the output end before the expected
        // rows do.
        QVERIFY(lines.end() - at >= rows.size());
        // Rows of the same name elsewhere would be a face listed twice.
        QCOMPARE(std::count_if(lines.begin(), lines.end(),
                               [&](const QString &line) { return line.section(QLatin1Char('\t'), 0, 0) == first; }),
                 1);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList fields = at[i].split(QLatin1Char('\t'));
            QStringList expected = rows[i].split(QLatin1Char('\t'));
            // Must come before the loop, which uses one index for both lists.
            QCOMPARE(fields.size(), expected.size());
            // A "*" takes on the value found, so it always agrees, and a failure still shows the
            // two rows whole.
            for (qsizetype f = 0; f < fields.size(); ++f)
                if (expected[f] == QLatin1String("*"))
                    expected[f] = fields[f];
            QCOMPARE(fields, expected);
        }
    }

    // Inter's variable font is read without a fault, and drawn at coordinates given as at the
    // instance that has them.
    void interIsDrawnAtItsAxes()
    {
        const QString file = QStringLiteral("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
        SKIP_WITHOUT("fonts-inter-variable", file);
        // Index 0 is the font as such, with no named instance chosen.
        const FaceVariation font = VariationOf(file, 0);
        QCOMPARE(font.problem, VariationProblem::None);
        QCOMPARE(font.instances, 9);
        QVERIFY(font.faults.isEmpty());
        int black = 0;
        // Named instances count from 1 and stand in the upper 16 bits of the index, above the
        // face's number in the file. Instance 9 of face 0 is 9 << 16 = 589824.
        for (int instance = 1; instance <= font.instances; ++instance) {
            const FaceVariation named = VariationOf(file, instance << 16);
            QVERIFY(named.faults.isEmpty());
            // Black is found by its weight coordinate, not by its place in the list, so the order
            // of the instances does not matter.
            if (CoordinatesByTag(named.axes, named.coordinates).value(QStringLiteral("wght")) == 900)
                black = instance;
        }
        QVERIFY(black > 0);
        // The advance width of H serves as the measure of weight, as it grows from Thin to Black
        // in this font. When no outlines come back it is -1, which the check on thin below
        // refuses.
        const auto advance = [&](int index, const QMap<QString, double> &axes) {
            const auto glyphs = GlyphOutlines({file, index}, {QStringLiteral("H")}, {}, axes);
            return glyphs ? glyphs->value(0).advance : -1;
        };
        const int thin = advance(0, {{QStringLiteral("wght"), 100}});
        const int heavy = advance(0, {{QStringLiteral("wght"), 900}});
        QVERIFY2(thin > 0 && heavy > thin, qPrintable(QStringLiteral("%1 against %2").arg(thin).arg(heavy)));
        // The instance with no axes given must be as wide as the plain font set to weight 900.
        QCOMPARE(advance(black << 16, {}), heavy);
        // Axes given outright win over those of the instance: Black asked for at weight 100 is as
        // wide as Thin.
        QCOMPARE(advance(black << 16, {{QStringLiteral("wght"), 100}}), thin);
    }

    void everyFamilysRowsStandTogetherByWeight()
    {
        // The rows --list gives of the fonts installed here: a family never comes back after
        // another, and its rows go up in weight.
        const FontconfigSource installed;
        const FaceListResult list = FaceList(installed, {});
        QCOMPARE(list.exitCode, 0);
        // The families already left behind. For rows of families A, A, B, A, the change to B puts
        // A in here, and the last row is then caught as A coming back.
        QSet<QString> done;
        QString family;
        int weight = 0;
        for (const QString &line : QString::fromUtf8(list.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Checked before any field is read by its number. The empty piece after the last line
            // break was dropped by the split, so it is not taken for a row.
            QCOMPARE(fields.size(), 10);
            if (fields[1] != family) {
                QVERIFY2(!done.contains(fields[1]),
                         qPrintable(fields[1] + QStringLiteral(" comes back at ") + fields[0]));
                // The family just ended goes in before the next line overwrites it.
                done.insert(family);
                family = fields[1];
                // Each family starts afresh, so a Thin may follow the Black of the family before.
                weight = 0;
            }
            // Equal weights are allowed, as an upright face and its italic share one: Inter Thin
            // and Inter Thin Italic are both 100.
            QVERIFY2(fields[3].toInt() >= weight, qPrintable(line));
            weight = fields[3].toInt();
        }
    }
};

// A full QApplication, since the tests open the program's window.
GLYVANTA_TEST_MAIN(RealFontsTest, QApplication, PrepareHtmlView())
#include "tst_realfonts.moc"
