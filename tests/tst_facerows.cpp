// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "modaldialog.h"
#include "fonts/facerules.h"
#include "fonts/fontconfigsource.h"
#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebEngineScript>

namespace {

// A family named as large families are, its faces drawing rectangles of their own widths (per
// thousand of the size: Thin 50, ExtraLight 100, Light 150, Regular 200, Italic 225, Medium 250,
// Bold 350, Black 450), and a Japanese family of a Regular and a style-linked Bold (260 and 410)
// whose files are also reached through links.
QList<FixtureFamily> Families()
{
    // The styles stand in alphabetical order, so the weight order that
    // eachFaceIsARowInItsFamilysWeightOrder expects does not come from this list. The widths that
    // the data tables repeat as perThousand belong to these style names, so a change here has to
    // be carried into those tables.
    FixtureFamily faces{QStringLiteral("Fixture Faces"),
                        {},
                        {QStringLiteral("latin")},
                        {QStringLiteral("Black"), QStringLiteral("Bold"), QStringLiteral("ExtraLight"),
                         QStringLiteral("Italic"), QStringLiteral("Light"), QStringLiteral("Medium"),
                         QStringLiteral("Regular"), QStringLiteral("Thin")},
                        {}};
    faces.typographic = true;
    FixtureFamily mincho{QStringLiteral("Fixture Mincho"),
                         QStringLiteral("フィクスチャ明朝"),
                         {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                         {QStringLiteral("Bold"), QStringLiteral("Regular")},
                         {}};
    mincho.linked = true;
    return {faces, mincho};
}

// The style sheets the page holds, as a script of the program's own world reads them.
QString StyleSheetsOf(QWebEngineView *view)
{
    QString sheets;
    bool done = false;
    // The answer comes through the event loop after this call has returned, which is why the
    // result is handed over in two locals and waited for below.
    view->page()->runJavaScript(
        QStringLiteral("Array.from(document.querySelectorAll('style')).map(s => s.textContent).join('')"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &result) {
            sheets = result.toString();
            done = true;
        });
    // A page without style sheets answers with empty text, which is a result one caller expects. A
    // timeout therefore returns a text no sheet would hold, so that silence cannot pass for "no
    // sheets".
    return QTest::qWaitFor([&] { return done; }, kViewTimeout) ? sheets : QStringLiteral("<no answer>");
}

}  // namespace

// Checks that each row of the font list stands for one face and that this face is what gets drawn
// on the page, in the preview and in print. Each test builds its own Window over a fresh temporary
// directory, where the page file is also kept. Most then set the sample and size, focus the list
// and tick a row inside AndReload, so that measuring starts from the reloaded page. A face is
// recognised by the width of its first glyph: the size in pixels times perThousand, divided by
// 1000, with two pixels allowed either way.
class FaceRowsTest : public QObject
{
    Q_OBJECT
private slots:
    void eachFaceIsARowInItsFamilysWeightOrder()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QStringList rows;
        for (int i = 0; i < w.Count(); ++i)
            rows << w.Text(i);
        // The Regular face goes by the family name alone, and the Italic follows it, ahead of
        // Medium. The Mincho family is listed under its Japanese name.
        QCOMPARE(rows,
                 (QStringList{"Fixture Faces Thin", "Fixture Faces ExtraLight", "Fixture Faces Light", "Fixture Faces",
                              "Fixture Faces Italic", "Fixture Faces Medium", "Fixture Faces Bold",
                              "Fixture Faces Black", "フィクスチャ明朝", "フィクスチャ明朝 Bold"}));
        // Eight faces of the first family and two of the second make the ten counted here.
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　10　個"));
        // A face reached through a link too is one face of one row.
        const QList<FaceFacts> faces = w.source->Faces(QStringLiteral("フィクスチャ明朝"));
        QCOMPARE(faces.size(), 1);
        QVERIFY2(!QFileInfo(faces.front().file).isSymLink(), qPrintable(faces.front().file));
        QCOMPARE(w.source->Faces(QStringLiteral("フィクスチャ明朝 Bold")).size(), 1);

        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // The keys go to whichever widget has the focus, so FocusList has to come first. Each
        // press carries the capital's key code and the small letter as its text.
        for (const QChar c : QStringLiteral("light")) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        QStringList shown;
        for (int i = 0; i < w.Count(); ++i)
            if (!w.Hidden(i))
                shown << w.Text(i);
        // Typing "light" leaves the rows with that text anywhere in their names, whatever the
        // case: it matches inside "ExtraLight" as well as "Light".
        QCOMPARE(shown, (QStringList{"Fixture Faces ExtraLight", "Fixture Faces Light"}));
    }

    void theViewsStyleSheetNamesTheRowsFaces()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        // The variable holds the name of the Bold row.
        const QString light = QStringLiteral("Fixture Faces Bold");
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(light)); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Faces"))); }));
        const QString rules = FaceRules(light, w.source->Faces(light));
        QVERIFY(rules.contains(QStringLiteral("local(\"FixtureFaces-Bold\")")));
        // Two rows are ticked, yet the sheet equals the Bold row's rules alone: the row named by
        // the plain family name adds none.
        QTRY_COMPARE_WITH_TIMEOUT(StyleSheetsOf(w.view), rules, kViewTimeout);
        // The rules live only in the view; the page file on disk must stay free of them.
        QVERIFY(!ReadAll(ComparisonPagePath(dir.path())).contains("font-face"));

        // What the sheet names is what is drawn: the Bold row's name made to draw the Black face.
        auto *view = qobject_cast<ComparisonPageView *>(w.view);
        QVERIFY(view);
        view->SetUserStyleSheet(
            QStringLiteral("@font-face { font-family: \"Fixture Faces Bold\"; src: local(\"FixtureFaces-Black\"); }"));
        QVERIFY(w.AndReload([&] { view->Refresh(); }));
        // At 80 pixels the Black face is 36 wide and the Bold one 28, too far apart to be confused
        // within two pixels. The line measured has to be the Bold row's sample, which counts on
        // that row, ticked first, heading the page.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 450 / 1000) <= 2, kViewTimeout);
        // Unticked, the row's rules go with it.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(light)); }));
        // The plain family row is still ticked here, so an empty result again shows that it needs
        // no rules.
        QTRY_COMPARE_WITH_TIMEOUT(StyleSheetsOf(w.view), QString(), kViewTimeout);
    }

    void eachRowIsDrawnInItsOwnFace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("perThousand");
        QTest::newRow("thin") << "Fixture Faces Thin"
                              << "AAAA" << 50;
        QTest::newRow("extralight") << "Fixture Faces ExtraLight"
                                    << "AAAA" << 100;
        QTest::newRow("light") << "Fixture Faces Light"
                               << "AAAA" << 150;
        QTest::newRow("regular") << "Fixture Faces"
                                 << "AAAA" << 200;
        QTest::newRow("italic, style-linked") << "Fixture Faces Italic"
                                              << "AAAA" << 225;
        QTest::newRow("medium") << "Fixture Faces Medium"
                                << "AAAA" << 250;
        QTest::newRow("bold, style-linked") << "Fixture Faces Bold"
                                            << "AAAA" << 350;
        // The sample is taken as markup, so the row of the plain family name must still reach the
        // family's Bold face: 350, not the 200 of its Regular.
        QTest::newRow("bold, where the sample asks for it") << "Fixture Faces"
                                                            << "<b>AAAA</b>" << 350;
        QTest::newRow("black") << "Fixture Faces Black"
                               << "AAAA" << 450;
        QTest::newRow("Japanese regular") << "フィクスチャ明朝"
                                          << "AAAA" << 260;
        QTest::newRow("Japanese bold, style-linked") << "フィクスチャ明朝 Bold"
                                                     << "AAAA" << 410;
    }

    void eachRowIsDrawnInItsOwnFace()
    {
        QFETCH(QString, row);
        QFETCH(QString, sample);
        QFETCH(int, perThousand);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(sample);
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const int at = w.Row(row);
        QVERIFY(at >= 0);
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(at); }));
        // The file names the row as it stands in the list, once in the 10-point label and once as
        // the font face. That label line is why the sample is the second line of ink. The tag in a
        // sample is written unescaped.
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 (QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>1\u3000%1</SPAN><br>\r\n"
                                 "<SPAN STYLE=' FONT-SIZE : 60PT ; '><font face='%1'>%2</font></SPAN><br>\r\n\r\n")
                      .arg(row, sample))
                     .toUtf8());

        // 60 points are 80 pixels; the sample line is the page's second line of ink.
        const int expected = 80 * perThousand / 1000;
        QSize glyph;
        // Each retry takes a new picture, since the view may still be drawing after the load is
        // reported.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs((glyph = FirstGlyph(w.Shot(w.view), 1)).width() - expected) <= 2, kViewTimeout);

        // The preview, in its own size: 21.75 points are 29 pixels.
        if (!sample.startsWith(QLatin1Char('<'))) {
            w.text2->setText(sample);
            // A row named by a full name is drawn by its family, asked for the face's weight and slope.
            const QString family = w.text2->font().family();
            // The space after the family keeps a name that merely starts the same from matching:
            // "Fixture Faces" fits "Fixture Faces Thin", but "Fixture Face" would not.
            QVERIFY2(family == row || row.startsWith(family + QLatin1Char(' ')), qPrintable(family));
            // The division drops the fraction: 29 * 225 / 1000 gives 6 for 6.525, a loss the two
            // pixels allowed below absorb.
            const int preview = 29 * perThousand / 1000;
            QTRY_VERIFY2(
                qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - preview) <= 2,
                qPrintable(QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.text2), 0).width()).arg(preview)));
        }
    }

    // A page the last run left (closed through the frame, or restarted) is drawn in its rows' faces
    // before anything is ticked, not in stand-ins for names the engine does not know.
    void eachRowOfALeftPageIsDrawnInItsOwnFace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("perThousand");
        QTest::newRow("thin") << "Fixture Faces Thin" << 50;
        QTest::newRow("black") << "Fixture Faces Black" << 450;
        QTest::newRow("Japanese bold, style-linked") << "フィクスチャ明朝 Bold" << 410;
    }

    void eachRowOfALeftPageIsDrawnInItsOwnFace()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        QTemporaryDir dir;
        FontSelection left;
        ApplyFontCheck(left, row, true);
        // The page has to be on disk before the Window is made, because nothing is ticked
        // afterwards: what is drawn can come only from this file.
        QVERIFY(
            WriteAll(ComparisonPagePath(dir.path()),
                     (ComparisonPageText(left, QStringLiteral("60"), QStringLiteral("AAAA")) + QStringLiteral("\r\n"))
                         .toUtf8()));
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        const int expected = 80 * perThousand / 1000;
        QSize glyph;
        // The size is assigned inside the condition so that the failure message can give the width
        // measured.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs((glyph = FirstGlyph(w.Shot(w.view), 1)).width() - expected) <= 2,
                                  qPrintable(QStringLiteral("%1 wide for %2").arg(glyph.width()).arg(expected)),
                                  kViewTimeout);
    }

    void eachRowIsPrintedInItsOwnFace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("perThousand");
        QTest::newRow("thin") << "Fixture Faces Thin" << 50;
        QTest::newRow("italic, style-linked") << "Fixture Faces Italic" << 225;
        QTest::newRow("bold, style-linked") << "Fixture Faces Bold" << 350;
        QTest::newRow("Japanese bold, style-linked") << "フィクスチャ明朝 Bold" << 410;
    }

    void eachRowIsPrintedInItsOwnFace()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        // The spy has to be connected before the shortcut starts the printing. Only the signal's
        // arrival is awaited; whether a usable file was written shows when pdftoppm reads it.
        QSignalSpy saved(w.view, &QWebEngineView::pdfPrintingFinished);
        // The handler is set up before the key press that brings up the dialog. Accepting is
        // queued, so it happens after the handler has returned and the file name is in place.
        WhenShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->setDirectory(dir.path());
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("page.pdf"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(saved.wait(kViewTimeout));
        // At 144 dots an inch, 60 points are 120 dots; the sample is the page's second line of ink.
        const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
        // Only the first page is converted. pdftoppm adds the page number to the prefix, padded to
        // the digits of the page count, so "-1.png" holds for a document of fewer than ten pages.
        QCOMPARE(Run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"), QStringLiteral("-f"),
                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                      QDir(dir.path()).filePath(QStringLiteral("page.pdf")), prefix})
                     .code,
                 0);
        const QImage printed(prefix + QStringLiteral("-1.png"));
        QVERIFY(!printed.isNull());
        const int width = FirstGlyph(printed, 1).width();
        // For the Italic row this expects 120 * 225 / 1000 = 27 dots. No retry is needed, as the
        // picture comes from a finished file.
        QVERIFY2(qAbs(width - 120 * perThousand / 1000) <= 2, qPrintable(QString::number(width)));
    }
};

// The exact list of ten rows and the count in the label depend on these fixture families being the
// only fonts the window finds.
GLYVANTA_TEST_MAIN(FaceRowsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_facerows.moc"
