// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/filewrite.h"
#include "testfiles.h"
#include "testpage.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the comparison page as text, as bytes on disk and as input that is read back into a font
// selection. Ticked() builds a selection the way the user would, one tick after another, so the
// first name lands in slot 1. The text tests compare with lines made by NameLine() and
// SampleLine(), while the file tests work in a fresh temporary folder each. Later tests put
// obstacles or links where the page belongs and require a FileError with its exact message and
// untouched old contents. Reading back must undo both layers of quoting that writing puts on a
// name.
FontSelection Ticked(const QStringList &names)
{
    FontSelection table;
    for (const QString &name : names)
        ApplyFontCheck(table, name, true);
    return table;
}

}  // namespace

class ComparisonPageTest : public QObject
{
    Q_OBJECT
private slots:
    void oneFontPageMatchesItsBytes()
    {
        QTemporaryDir dir;
        WriteComparisonPage(dir.path(), Ticked({QStringLiteral("ＭＳ 明朝")}), QStringLiteral("30"),
                            QStringLiteral("あいうえおABC"));
        // Bytes are compared, not decoded text, so a change of encoding or line ends fails as
        // well.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 ReadAll(QStringLiteral(GLYVANTA_TEST_DATA "/page_one_font.html")));
    }

    void pageText_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("expected");

        // No ticks give an empty text; the single line end found in the file is added by the
        // writing step, not here.
        QTest::newRow("no font ticked") << QStringList{} << "30"
                                        << "abc" << QString();
        // The size is not checked to be a number; whatever was typed goes into the style, escaped
        // only as far as the attribute needs.
        QTest::newRow("size text kept as typed") << QStringList{"IPA明朝"} << "abc"
                                                 << "x" << NameLine(1, "IPA明朝") + SampleLine("abc", "IPA明朝", "x");
        // The sample goes in as HTML, unlike names and sizes. Serif is quoted in the face because
        // unquoted it would mean the generic family and not a font of that name.
        QTest::newRow("markup in the sample takes effect")
            << QStringList{"Serif"} << "20"
            << "<b>x</b>" << NameLine(1, "Serif") + SampleLine("20", "&quot;Serif&quot;", "<b>x</b>");
        QTest::newRow("numbered by slot")
            << QStringList{"A", "B"} << "15"
            << "t" << NameLine(1, "A") + SampleLine("15", "A", "t") + NameLine(2, "B") + SampleLine("15", "B", "t");
        QTest::newRow("apostrophe in a font name is escaped")
            << QStringList{"Rock'n Roll"} << "30"
            << "t" << NameLine(1, "Rock&#39;n Roll") + SampleLine("30", "&quot;Rock&#39;n Roll&quot;", "t");
        // Two layers are applied in order: the CSS string puts a backslash before the inner quote,
        // then HTML turns the quote into an entity. So \" ends up as \&quot; in the face, while
        // the name line gets the HTML layer alone.
        QTest::newRow("markup characters in a name are escaped") << QStringList{"A&B <x> \"q\""} << "30"
                                                                 << "t"
                                                                 << NameLine(1, "A&amp;B &lt;x&gt; &quot;q&quot;")
                + SampleLine("30", "&quot;A&amp;B &lt;x&gt; \\&quot;q\\&quot;&quot;", "t");
        // The style attribute is delimited by apostrophes, so an apostrophe in the size has to
        // become &#39; or the rest would be read as markup.
        QTest::newRow("size cannot end its attribute")
            << QStringList{"A"} << "30'><b"
            << "t" << NameLine(1, "A") + SampleLine("30&#39;&gt;&lt;b", "A", "t");
    }

    void pageText()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, size);
        QFETCH(QString, sample);
        QFETCH(QString, expected);
        QCOMPARE(ComparisonPageText(Ticked(fonts), size, sample), expected);
    }

    // A page left by an earlier run gives back the fonts it was made of, however they are named
    // and whatever the sample holds.
    void fontsOfPage_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("sample");
        QTest::newRow("none") << QStringList{} << "30"
                              << "abc";
        QTest::newRow("faces and families")
            << QStringList{"M PLUS 1 Thin", "Noto Serif CJK JP Bold", "ＭＳ 明朝"} << "30"
            << "漢字";
        // The name &amp;lt; already looks escaped. It is written with one more layer, as
        // &amp;amp;lt;, and must be decoded exactly once: a second pass would turn it into &lt;.
        QTest::newRow("markup characters")
            << QStringList{"A&B <x> \"q\"", "Rock'n Roll", "&amp;lt;", "Back\\Slash"} << "30"
            << "t";
        // A label puts an ideographic space between number and name, so a name holding one itself
        // must not be cut there.
        QTest::newRow("a line break and an ideographic space in a name")
            << QStringList{"A\nB", QStringLiteral("源ノ\u3000明朝")} << "30"
            << "t";
        // At size 10 a sample line opens with the same SPAN as a label, so the style alone cannot
        // tell the two apart.
        QTest::newRow("at the labels' own size") << QStringList{"A", "B"} << "10"
                                                 << "t";
        // The sample closes its own SPAN and then imitates a label for slot 7. Only the font A in
        // slot 1 may come back.
        QTest::newRow("a sample that looks like a label")
            << QStringList{"A"} << "30"
            << "</SPAN><br>\r\n<SPAN STYLE=' FONT-SIZE : 10PT ; '>7　X</SPAN><br>";
        QStringList many;
        // Fills the selection to its last slot, so that the highest number is read back too.
        for (int i = 1; i <= kSelectedFontSlots; ++i)
            many << QStringLiteral("Font %1").arg(i);
        QTest::newRow("every slot") << many << "30"
                                    << "t";
    }

    void fontsOfPage()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, size);
        QFETCH(QString, sample);
        const FontSelection ticked = Ticked(fonts);
        // A written page ends with one more line end than its text, so it is added here to match
        // what is read from disk.
        QCOMPARE(FontsOfComparisonPage(ComparisonPageText(ticked, size, sample) + QStringLiteral("\r\n")), ticked);
    }

    void fontsOfOtherPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("fonts");
        const QString label = QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>");
        const QString sample = QStringLiteral("<SPAN STYLE=' FONT-SIZE : 30PT ; '><font face='A'>t</font></SPAN><br>");
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("not a page") << QStringLiteral("<html><body>x</body></html>") << QStringList{};
        // A label counts only when its sample line follows, so a page cut off after the label
        // gives no font.
        QTest::newRow("a label without its sample") << label + QStringLiteral("1　A</SPAN><br>\r\n") << QStringList{};
        QTest::newRow("no number") << label + QStringLiteral("　A</SPAN><br>\r\n") + sample << QStringList{};
        QTest::newRow("slot out of range") << label + QStringLiteral("201　A</SPAN><br>\r\n") + sample << QStringList{};
        // The value would be a valid slot, but a label is written with digits alone, so a sign
        // means the line is not a label.
        QTest::newRow("a signed number") << label + QStringLiteral("+1　A</SPAN><br>\r\n") + sample << QStringList{};
        // The font comes from the label, B, even though the sample's face says A. Slot 2 is kept
        // as numbered and slot 1 stays empty, which the empty first name in the expected list
        // stands for.
        QTest::newRow("slot 2 alone") << label + QStringLiteral("2　B</SPAN><br>\r\n") + sample
                                      << QStringList{QString(), "B"};
    }

    void fontsOfOtherPages()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, fonts);
        FontSelection expected;
        // Slots count from 1 and the list from 0, so the entry at index 1 belongs to slot 2.
        for (int i = 0; i < fonts.size(); ++i)
            expected[i + 1] = fonts.at(i);
        QCOMPARE(FontsOfComparisonPage(page), expected);
    }

    // The face attribute is a CSS font-family list: a name that is not plain words goes in as a
    // quoted CSS string, or the view would drop it. The name line shows the name as it is.
    void faceOfTheSampleLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<QString>("face");
        // For a plain name the label and the face are the name itself, with neither quotes nor
        // escapes.
        const auto plain = [](const char *tag, const QString &name) { QTest::newRow(tag) << name << name << name; };
        plain("one word", QStringLiteral("IPAexGothic"));
        plain("words", QStringLiteral("Noto Sans CJK JP"));
        plain("Japanese", QStringLiteral("ＭＳ 明朝"));
        plain("Japanese and Latin in one word", QStringLiteral("IPA明朝"));
        // A word may begin with a hyphen when a letter follows, as in -x; the row with -1x below
        // shows that a digit there forces quotes.
        plain("hyphen, underscore and digits inside words", QStringLiteral("Source_Han-Sans2 -x"));
        // Only the first word is tested against the generic families. Compare Cursive Standard
        // below, which is quoted.
        plain("a keyword after the first word", QStringLiteral("Noto Serif"));
        // A CSS word may not start with a digit, and one such word puts the entire name in quotes,
        // not just that word.
        QTest::newRow("a digit word") << "M PLUS 1"
                                      << "M PLUS 1"
                                      << "&quot;M PLUS 1&quot;";
        QTest::newRow("starts with a digit") << "07Script"
                                             << "07Script"
                                             << "&quot;07Script&quot;";
        QTest::newRow("Japanese and a digit word") << "源ノ角 2"
                                                   << "源ノ角 2"
                                                   << "&quot;源ノ角 2&quot;";
        QTest::newRow("plus") << "M+ 1p"
                              << "M+ 1p"
                              << "&quot;M+ 1p&quot;";
        QTest::newRow("semicolon") << "A;B"
                                   << "A;B"
                                   << "&quot;A;B&quot;";
        QTest::newRow("apostrophe") << "Rock'n"
                                    << "Rock&#39;n"
                                    << "&quot;Rock&#39;n&quot;";
        QTest::newRow("double quote") << "Say \"Hi\""
                                      << "Say &quot;Hi&quot;"
                                      << "&quot;Say \\&quot;Hi\\&quot;&quot;";
        // The backslash is special to CSS but not to HTML, so it is doubled in the face and left
        // single in the label.
        QTest::newRow("backslash") << "Back\\Slash"
                                   << "Back\\Slash"
                                   << "&quot;Back\\\\Slash&quot;";
        // Unquoted words are joined by single spaces in CSS, so without quotes this would name
        // another font, A B.
        QTest::newRow("two spaces") << "A  B"
                                    << "A  B"
                                    << "&quot;A  B&quot;";
        QTest::newRow("trailing space") << "A "
                                        << "A "
                                        << "&quot;A &quot;";
        QTest::newRow("hyphen and digit") << "-1x"
                                          << "-1x"
                                          << "&quot;-1x&quot;";
        QTest::newRow("a generic family first") << "Cursive Standard"
                                                << "Cursive Standard"
                                                << "&quot;Cursive Standard&quot;";
        // CSS keywords are matched without regard to case, so the capital letter does not make the
        // name plain.
        QTest::newRow("a CSS keyword") << "Inherit"
                                       << "Inherit"
                                       << "&quot;Inherit&quot;";
        // A line break inside a CSS string is written as its hexadecimal code, a. The space after
        // it ends the escape: B is a hexadecimal digit too, and without the space the two would be
        // read as the single character U+00AB.
        QTest::newRow("a line break") << "A\nB"
                                      << "A\nB"
                                      << "&quot;A\\a B&quot;";
    }

    void faceOfTheSampleLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, nameLine);
        QFETCH(QString, face);
        QCOMPARE(ComparisonPageText(Ticked({name}), QStringLiteral("30"), QStringLiteral("t")),
                 NameLine(1, nameLine) + SampleLine(QStringLiteral("30"), face, QStringLiteral("t")));
    }

    void quotedNamesPageMatchesItsBytes()
    {
        // Covers in one file what the rows above test apart: a plain name, a digit word, and a
        // name with both kinds of quotes.
        QTemporaryDir dir;
        WriteComparisonPage(
            dir.path(),
            Ticked({QStringLiteral("ＭＳ 明朝"), QStringLiteral("M PLUS 1"), QStringLiteral("Rock'n \"Roll\"")}),
            QStringLiteral("30"), QStringLiteral("あいうえおABC"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 ReadAll(QStringLiteral(GLYVANTA_TEST_DATA "/page_quoted_names.html")));
    }

    void untickRenumbersOnNextWrite()
    {
        QTemporaryDir dir;
        FontSelection table = Ticked({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // Unticking A leaves B and C, and the page written next numbers them 1 and 2 without a
        // gap.
        ApplyFontCheck(table, QStringLiteral("A"), false);
        WriteComparisonPage(dir.path(), table, QStringLiteral("30"), QStringLiteral("t"));
        const QString expected = NameLine(1, "B") + SampleLine("30", "B", "t") + NameLine(2, "C")
            + SampleLine("30", "C", "t") + QStringLiteral("\r\n");
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), expected.toUtf8());
    }

    void emptiedPageHoldsOneLineEnd()
    {
        QTemporaryDir dir;
        WriteComparisonPage(dir.path(), Ticked({QStringLiteral("A")}), QStringLiteral("30"), QStringLiteral("t"));
        EmptyComparisonPage(dir.path());
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
        // Writing with nothing ticked must give the same bytes as emptying the page, so either way
        // leads to the same file.
        WriteComparisonPage(dir.path(), FontSelection{}, QStringLiteral("30"), QStringLiteral("t"));
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())), QByteArray("\r\n"));
    }

    void ensureCreatesAnEmptyFileOnce()
    {
        QTemporaryDir dir;
        const QString path = ComparisonPagePath(dir.path());
        EnsureComparisonPage(dir.path());
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);

        // The page now holds two bytes, so a second EnsureComparisonPage() that truncated or
        // recreated the file would be noticed.
        EmptyComparisonPage(dir.path());
        EnsureComparisonPage(dir.path());
        QCOMPARE(ReadAll(path), QByteArray("\r\n"));
    }

    void noByteOrderMark()
    {
        QTemporaryDir dir;
        WriteComparisonPage(dir.path(), Ticked({QStringLiteral("明朝")}), QStringLiteral("30"), QStringLiteral("あ"));
        // A byte order mark would put three bytes, EF BB BF, in front of the first tag.
        QVERIFY(ReadAll(ComparisonPagePath(dir.path())).startsWith("<SPAN"));
    }

    void failedWriteIsAnError_data()
    {
        // The text also steers the setup: a trailing slash asks for a directory of that name, the
        // two mode names for a page without write permission, and anything else for a regular file
        // used as the folder.
        QTest::addColumn<QString>("blocker");  // what stands in the way
        QTest::addColumn<QString>("reason");
        QTest::newRow("a directory where the page should be") << "url.html/"
                                                              << "通常のファイルではなく、ディレクトリです";
        QTest::newRow("the folder is a regular file") << "folder"
                                                      << "Not a directory";
        // Root may write anything, but not over its owner's read-only mark.
        QTest::newRow("a page the user made read-only") << "read-only"
                                                        << "Permission denied";
        QTest::newRow("a page nobody may write") << "mode 0"
                                                 << "Permission denied";
    }

    void failedWriteIsAnError()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.path();
        const QString page = ComparisonPagePath(folder);
        const mode_t readOnly = blocker == QLatin1String("mode 0") ? 0 : 0444;
        if (blocker == QLatin1String("read-only") || blocker == QLatin1String("mode 0")) {
            QVERIFY(WriteAll(page, "old\r\n"));
            QCOMPARE(::chmod(QFile::encodeName(page).constData(), readOnly), 0);
        } else if (blocker.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(folder).mkdir(blocker));
            // With a file inside, the directory is not empty, and the check at the end shows that
            // a failed write did not clear it away.
            QFile old(QDir(folder).filePath(QStringLiteral("url.html/keep")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
        } else {
            QFile file(QDir(folder).filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // From here on the folder is itself a regular file, so the page's path runs through it
            // and the system answers "Not a directory".
            folder = file.fileName();
        }

        // Writing and emptying are both tried on the same obstacle and must fail with the same
        // message. The second attempt also shows that the first left the obstacle in place.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    WriteComparisonPage(folder, Ticked({QStringLiteral("A")}), QStringLiteral("30"),
                                        QStringLiteral("t"));
                else
                    EmptyComparisonPage(folder);
                // Reached only when the call above returned without throwing.
                QFAIL("a failed write was reported as success");
            } catch (const FileError &error) {
                QCOMPARE(error.message(),
                         QStringLiteral("ファイルを書き込めません: %1 (%2)").arg(ComparisonPagePath(folder), reason));
            }
        }
        if (blocker.endsWith(QLatin1Char('/')))
            QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("url.html/keep"))), QByteArray("old"));
        if (blocker == QLatin1String("read-only") || blocker == QLatin1String("mode 0")) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(page).constData(), &st), 0);
            // The mask drops the file type and keeps the permission bits, so the page must still
            // have the mode set above.
            QCOMPARE(st.st_mode & 07777, readOnly);
            // A page with mode 0 cannot be read by an ordinary user, so the mode is compared first
            // and reading is allowed only afterwards.
            QVERIFY(::chmod(QFile::encodeName(page).constData(), 0600) == 0);
            QCOMPARE(ReadAll(page), QByteArray("old\r\n"));
            // Hidden files are listed too, so a temporary file left by the failed write would
            // show.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("url.html")});
        }
    }

    // A link in a sticky folder that anyone may write (/tmp) is followed only where the kernel
    // would follow it (fs.protected_symlinks): when it is the user's own or the folder owner's.
    // Another one is the run-time error, naming the link, at start-up and at a write.
    void linksInSharedFolders_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("othersFolder");
        QTest::addColumn<bool>("othersLink");
        QTest::addColumn<bool>("chained");  // the page's own link leads to the other one
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link in a sticky folder anyone may write")
            << 01777 << false << true << false << false;
        QTest::newRow("the user's own link there") << 01777 << false << false << false << true;
        QTest::newRow("the folder owner's link there") << 01777 << true << true << false << true;
        QTest::newRow("another user's link in a folder that is not sticky") << 0777 << false << true << false << true;
        // The sticky bit alone does not matter: with mode 01755 nobody but the owner can place a
        // link there, so it is followed.
        QTest::newRow("another user's link in a sticky folder only its owner may write")
            << 01755 << false << true << false << true;
        // Here the page in the program folder links to hop in the shared folder, which links to
        // the target. Each link on the way has to be judged, not just the first.
        QTest::newRow("the user's own link to another user's link there") << 01777 << false << true << true << false;
    }

    void linksInSharedFolders()
    {
        QFETCH(int, folderMode);
        QFETCH(bool, othersFolder);
        QFETCH(bool, othersLink);
        QFETCH(bool, chained);
        QFETCH(bool, followed);
        // Only root can give files away, so an ordinary user runs just the row in which both
        // folder and link are his own.
        if ((othersFolder || othersLink) && ::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QTemporaryDir dir;
        const QDir root(dir.path());
        const QString shared = root.filePath(QStringLiteral("shared"));
        const QString program = root.filePath(QStringLiteral("program"));
        const QString victim = root.filePath(QStringLiteral("victim"));
        QVERIFY(root.mkdir(QStringLiteral("shared")) && root.mkdir(QStringLiteral("program")));
        // The mode is set in a separate step because the umask would take bits away from a mode
        // given at creation.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        if (othersFolder)
            QCOMPARE(::chown(QFile::encodeName(shared).constData(), 4321, 4321), 0);
        QVERIFY(WriteAll(victim, "victim"));
        const QString link = chained ? QDir(shared).filePath(QStringLiteral("hop")) : ComparisonPagePath(shared);
        QVERIFY(QFile::link(victim, link));
        // The call must be lchown(): chown() would follow the link and change the owner of the
        // target instead.
        if (othersLink)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4321, 4321), 0);
        const QString folder = chained ? program : shared;
        if (chained)
            QVERIFY(QFile::link(link, ComparisonPagePath(program)));

        // Runs one operation and accepts just one of two endings: a normal return where the link
        // may be followed, or a FileError with the expected text where it may not. A failed check
        // inside returns from the lambda alone, but the test is still marked as failed.
        const auto attempt = [&](const QString &expected, auto write) {
            try {
                write();
                QVERIFY2(followed, "the link was followed");
            } catch (const FileError &error) {
                QVERIFY2(!followed, qPrintable(error.message()));
                QCOMPARE(error.message(), expected);
            }
        };
        const QString reason = QStringLiteral(" (他の利用者が共有フォルダーに置いたリンクです)");
        // The message names the refused link, which in the chained row is hop and not the page's
        // own path. Opening and writing differ in their first words.
        attempt(QStringLiteral("ファイルを開けません: ") + link + reason, [&] { EnsureComparisonPage(folder); });
        attempt(QStringLiteral("ファイルを書き込めません: ") + link + reason, [&] {
            WriteComparisonPage(folder, Ticked({QStringLiteral("A")}), QStringLiteral("30"), QStringLiteral("t"));
        });
        // A followed link sends the page into the target file; a refused one leaves the target's
        // old text.
        QCOMPARE(ReadAll(victim),
                 followed ? (NameLine(1, "A") + SampleLine("30", "A", "t") + "\r\n").toUtf8() : QByteArray("victim"));
        // Even after a successful write the link is still a link, so the page is written through
        // it and not put in its place.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(ComparisonPagePath(folder)).isSymLink());
    }

    void ensureFailsLoudlyWhereNothingCanBeMade()
    {
        QTemporaryDir dir;
        // Several levels are missing, and none of them is created: only the page file itself is
        // made on demand.
        const QString missing = QDir(dir.path()).filePath(QStringLiteral("no/such/folder"));
        try {
            EnsureComparisonPage(missing);
            QFAIL("a failed creation was reported as success");
        } catch (const FileError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("ファイルを作成できません: %1 (No such file or directory)")
                         .arg(ComparisonPagePath(missing)));
        }
    }
};

// The expected reasons, such as "Permission denied", are the system's English texts, so the
// messages must not follow the user's language.
GLYVANTA_TEST_MAIN(ComparisonPageTest, QCoreApplication, UseEnglishSystemMessages())
#include "tst_comparisonpage.moc"
