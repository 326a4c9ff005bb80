// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/facerules.h"
#include "fonts/fontconfigsource.h"
#include "testfiles.h"
#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QWebEngineScript>

namespace {

// A family named as large families are, its faces drawing rectangles of their own widths (per
// thousand of the size: Light 150, Regular 200, Bold 350, Black 450), and a Japanese family for
// the list's own font.
QList<FixtureFamily> Families()
{
    FixtureFamily faces{QStringLiteral("Fixture Faces"), {}, {QStringLiteral("latin")},
                        {QStringLiteral("Light"), QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Black")}, {}};
    faces.typographic = true;
    return {faces,
            {QStringLiteral("Fixture Mincho"), QStringLiteral("フィクスチャ明朝"),
             {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")}, {QStringLiteral("Regular")}, {}}};
}

// The style sheets the page holds, as a script of the program's own world reads them.
QString StyleSheetsOf(QWebEngineView *view)
{
    QString sheets;
    bool done = false;
    view->page()->runJavaScript(QStringLiteral("Array.from(document.querySelectorAll('style')).map(s => s.textContent).join('')"),
                                QWebEngineScript::ApplicationWorld, [&](const QVariant &result) {
                                    sheets = result.toString();
                                    done = true;
                                });
    return QTest::qWaitFor([&] { return done; }, kViewTimeout) ? sheets : QStringLiteral("<no answer>");
}

} // namespace

class FaceRowsTest : public QObject
{
    Q_OBJECT
private slots:
    void eachFaceWithANameOfItsOwnIsARow()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QStringList rows;
        for (int i = 0; i < w.Count(); ++i)
            rows << w.Text(i);
        QCOMPARE(rows, (QStringList{"Fixture Faces", "Fixture Faces Black", "Fixture Faces Light", "フィクスチャ明朝"}));
        QCOMPARE(w.window->findChild<QLabel *>(QStringLiteral("Label1_0"))->text(),
                 QStringLiteral("インストールフォント　4　個"));

        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        for (const QChar c : QStringLiteral("light")) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        QStringList shown;
        for (int i = 0; i < w.Count(); ++i)
            if (!w.Hidden(i))
                shown << w.Text(i);
        QCOMPARE(shown, QStringList{"Fixture Faces Light"});
    }

    void theViewsStyleSheetNamesTheRowsFaces()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const QString light = QStringLiteral("Fixture Faces Light");
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(light)); }));
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(QStringLiteral("Fixture Faces"))); }));
        const QString rules = FaceRules(light, w.source->Faces(light));
        QVERIFY(rules.contains(QStringLiteral("local(\"FixtureFaces-Light\")")));
        QTRY_COMPARE_WITH_TIMEOUT(StyleSheetsOf(w.view), rules, kViewTimeout);
        QVERIFY(!ReadAll(ComparisonPagePath(dir.path())).contains("font-face"));

        // What the sheet names is what is drawn: the Light row's name made to draw the Black face.
        auto *view = qobject_cast<ComparisonPageView *>(w.view);
        QVERIFY(view);
        view->SetUserStyleSheet(QStringLiteral("@font-face { font-family: \"Fixture Faces Light\"; src: local(\"FixtureFaces-Black\"); }"));
        QVERIFY(w.AndReload([&] { view->Refresh(); }));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 450 / 1000) <= 2, kViewTimeout);
        // Unticked, the row's rules go with it.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(light)); }));
        QTRY_COMPARE_WITH_TIMEOUT(StyleSheetsOf(w.view), QString(), kViewTimeout);
    }

    void eachRowIsDrawnInItsOwnFace_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("perThousand");
        QTest::newRow("light") << "Fixture Faces Light" << "AAAA" << 150;
        QTest::newRow("regular") << "Fixture Faces" << "AAAA" << 200;
        QTest::newRow("bold, where the sample asks for it") << "Fixture Faces" << "<b>AAAA</b>" << 350;
        QTest::newRow("black") << "Fixture Faces Black" << "AAAA" << 450;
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
        QCOMPARE(ReadAll(ComparisonPagePath(dir.path())),
                 (QStringLiteral("<SPAN STYLE=' FONT-SIZE : 10PT ; '>1\u3000%1</SPAN><br>\r\n"
                                 "<SPAN STYLE=' FONT-SIZE : 60PT ; '><font face='%1'>%2</font></SPAN><br>\r\n\r\n")
                      .arg(row, sample)).toUtf8());

        // 60 points are 80 pixels; the sample line is the page's second line of ink.
        const int expected = 80 * perThousand / 1000;
        QSize glyph;
        QTRY_VERIFY_WITH_TIMEOUT(qAbs((glyph = FirstGlyph(w.Shot(w.view), 1)).width() - expected) <= 2,
                                 kViewTimeout);

        // The preview, in its own size: 21.75 points are 29 pixels.
        if (!sample.startsWith(QLatin1Char('<'))) {
            w.text2->setText(sample);
            QCOMPARE(w.text2->font().family(), row);
            const int preview = 29 * perThousand / 1000;
            QTRY_VERIFY2(qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - preview) <= 2,
                         qPrintable(QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.text2), 0).width()).arg(preview)));
        }
    }
};

GLYVANTA_TEST_MAIN(FaceRowsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_facerows.moc"
