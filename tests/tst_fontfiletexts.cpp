// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/nativepath.h"
#include "ui/fontfiletexts.h"

#include "testmain.h"

#include <QCoreApplication>

// Pins the exact Japanese wording of the messages about font files that could not be opened,
// installed or found again. For each table-driven test, Qt Test first calls the slot with the same
// name plus _data to fill the rows, then runs the test once per row; the last three tests compare
// directly. The paths are made-up strings, and no file is created for them here. The two metatype
// declarations let the enums be used as column types in those tables.
Q_DECLARE_METATYPE(FontFileProblem)
Q_DECLARE_METATYPE(FontInstallError::Step)

class FontFileTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void pathLine_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FontFileProblem>("problem");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        using P = FontFileProblem;
        QTest::newRow("missing") << "/f/a.ttf" << P::Missing << ""
                                 << "/f/a.ttf: ファイルがありません";
        QTest::newRow("link loop") << "/f/a.ttf" << P::LinkLoop << ""
                                   << "/f/a.ttf: リンクがたどり終わりません (循環しています)";
        // The row with a reason: it goes into the brackets as given. The other rows pass an empty
        // reason, and where their texts have brackets the words inside are fixed.
        QTest::newRow("unreadable") << "/f/a.ttf" << P::Unreadable << "Permission denied"
                                    << "/f/a.ttf: 読めません (Permission denied)";
        QTest::newRow("fifo") << "/f/a.ttf" << P::Fifo << ""
                              << "/f/a.ttf: 名前付きパイプです (フォントファイルではありません)";
        QTest::newRow("device") << "/f/a.ttf" << P::Device << ""
                                << "/f/a.ttf: デバイスです (フォントファイルではありません)";
        QTest::newRow("socket") << "/f/a.ttf" << P::Socket << ""
                                << "/f/a.ttf: ソケットです (フォントファイルではありません)";
        QTest::newRow("empty") << "/f/a.ttf" << P::Empty << ""
                               << "/f/a.ttf: 空のファイルです";
        // The 1 GB is part of the expected wording, so a different bound in the message needs a
        // change here too.
        QTest::newRow("too large") << "/f/a.ttf" << P::TooLarge << ""
                                   << "/f/a.ttf: 大きすぎます (1 GB を超えるファイルは開きません)";
        QTest::newRow("not a font") << "/f/a.ttf" << P::NotAFont << ""
                                    << "/f/a.ttf: フォントファイルではありません";
        QTest::newRow("other format")
            << "/f/a.pfb" << P::OtherFormat << ""
            << "/f/a.pfb: この形式のフォントは開けません (TrueType・OpenType・WOFF・WOFF2 のみ)";
        QTest::newRow("truncated") << "/f/a.ttf" << P::Truncated << ""
                                   << "/f/a.ttf: ファイルが途中で切れています";
        QTest::newRow("damaged") << "/f/a.ttf" << P::Damaged << ""
                                 << "/f/a.ttf: フォントが壊れていて読めません";
        QTest::newRow("no fonts in folder") << "/f" << P::NoFontsInFolder << ""
                                            << "/f: フォントファイルがありません (サブフォルダーを含む)";
        // U+000A becomes the visible U+240A and the tab U+0009 becomes U+2409, so a name cannot
        // split its message over two lines.
        QTest::newRow("newline and tab in the name") << "/f/two\nlines\t.ttf" << P::Empty << ""
                                                     << "/f/two\u240Alines\u2409.ttf: 空のファイルです";
        // The number sign, the percent sign and the quotes come out as they went in; only control
        // characters are replaced.
        QTest::newRow("signs in the name") << "/f/#1 100% \"why?\".ttf" << P::Empty << ""
                                           << "/f/#1 100% \"why?\".ttf: 空のファイルです";
        // The bytes 83 74 83 48 are not valid UTF-8 and must come out as フォ. The decoding happens
        // in PathFromNative, before the text is made.
        QTest::newRow("a name in CP932") << PathFromNative("/f/sj\x83t\x83H.ttf") << P::Empty << ""
                                         << "/f/sjフォ.ttf: 空のファイルです";
    }

    void pathLine()
    {
        QFETCH(QString, path);
        QFETCH(FontFileProblem, problem);
        QFETCH(QString, reason);
        QTEST(UnopenedPathText({path, problem, reason}), "text");
    }

    void summary_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        // Nothing unopened gives an empty text, not a heading that counts 0.
        QTest::newRow("none") << 0 << 20 << "";
        QTest::newRow("one") << 1 << 20 << "次のファイルを開けませんでした (1 個):\n/f/0.ttf: 空のファイルです";
        // The bound is reached but not passed: both files are listed and no line for the rest
        // follows.
        QTest::newRow("all shown")
            << 2 << 2
            << "次のファイルを開けませんでした (2 個):\n/f/0.ttf: 空のファイルです\n/f/1.ttf: 空のファイルです";
        // The heading counts all five files, two are listed, and the last line gives the 5 - 2 = 3
        // left out.
        QTest::newRow("more than shown")
            << 5 << 2
            << "次のファイルを開けませんでした (5 個):\n/f/0.ttf: 空のファイルです\n/f/1.ttf: 空のファイルです\nほか 3 個";
    }

    void summary()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        QList<UnopenedPath> unopened;
        // The index is in the name, so the expected text also shows that the files are listed in
        // the order given.
        for (int i = 0; i < count; ++i)
            unopened.append({QStringLiteral("/f/%1.ttf").arg(i), FontFileProblem::Empty, {}});
        QTEST(UnopenedSummary(unopened, shown), "text");
    }

    void installTexts_data()
    {
        QTest::addColumn<FontInstallError::Step>("step");
        QTest::addColumn<QString>("text");
        using S = FontInstallError::Step;
        QTest::newRow("read") << S::ReadSource << "/p/a.ttf を読めないため、インストールできませんでした: Reason";
        // The test passes "Reason" for each step; this is the step whose text leaves it out.
        QTest::newRow("not a font") << S::NotAFont
                                    << "/p/a.ttf はフォントファイルではないため、インストールできませんでした";
        // Here the same path is named as the font folder, not as a file.
        QTest::newRow("folder") << S::MakeFolder
                                << "フォントフォルダー /p/a.ttf を作れないため、インストールできませんでした: Reason";
        QTest::newRow("write") << S::Write << "/p/a.ttf に書き込めないため、インストールできませんでした: Reason";
    }

    void installTexts()
    {
        QFETCH(FontInstallError::Step, step);
        QTEST(InstallErrorText(FontInstallError(step, QStringLiteral("/p/a.ttf"), QStringLiteral("Reason"))), "text");
    }

    void overTheBound()
    {
        QStringList files;
        for (int i = 0; i < 3; ++i)
            files.append(QStringLiteral("/f/%1.ttc").arg(i));
        // 512LL << 20 is 536870912 bytes, written as 512 MB. Three files with two to show leave
        // one for the last line.
        QCOMPARE(
            RenamedOverLimitText(files, {256, 512LL << 20}, 2),
            QStringLiteral(
                "番号付きの名前で開くフォントは 256 個、512 MB までです。次のファイルの書体は、それを超えた分を開きませんでした:\n"
                "/f/0.ttc\n/f/1.ttc\nほか 1 個"));
    }

    void lostFiles()
    {
        // False selects the wording for a file that is gone or no longer a font, with the row's
        // name in front.
        QCOMPARE(LostFileText(QStringLiteral("HB Good"), {QStringLiteral("/f/a.ttf"), false}),
                 QStringLiteral(
                     "「HB Good」: 開いたあとでファイルがなくなったか、フォントファイルでなくなりました: /f/a.ttf"));
        // True selects the wording for a file that now holds another font. The note carries no row
        // name.
        QCOMPARE(LostFileNote({QStringLiteral("/f/a.ttf"), true}),
                 QStringLiteral("開いたあとでファイルが別のフォントに変わりました (いまの内容は別の行です): /f/a.ttf"));
        // The line is made by one function and put under the heading by another, so the two are
        // checked joined.
        QCOMPARE(AlreadyInstalledText({AlreadyInstalledLine(QStringLiteral("A #2"), QStringLiteral("/u/a.ttf"))}),
                 QStringLiteral(
                     "次のフォントは同じものがインストールされているため、コピーしませんでした。\n「A #2」: /u/a.ttf"));
    }

    void restrictedQuestion()
    {
        QCOMPARE(
            RestrictedInstallQuestion(QStringLiteral("Some Font.ttf")),
            QStringLiteral(
                "「Some Font.ttf」は、フォントの埋め込み情報でインストールが制限されています (制限付きライセンス)。\n"
                "使用許諾でインストールが認められている場合だけインストールしてください。\nインストールしますか?"));
        QCOMPARE(RestrictedInstallNote(), QStringLiteral("インストール制限あり (埋め込み情報: 制限付きライセンス)"));
    }
};

// The third argument stays empty, as these texts need no fonts set up.
GLYVANTA_TEST_MAIN(FontFileTextsTest, QCoreApplication, )
#include "tst_fontfiletexts.moc"
