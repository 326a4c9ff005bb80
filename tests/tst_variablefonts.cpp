// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "glyphdrawing.h"
#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/facerules.h"
#include "fonts/fontconfigsource.h"
#include "fonts/proofsheet.h"
#include "fonts/variations.h"
#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "testwindow.h"
#include "ui/comparisonsets.h"
#include "ui/frmmain.h"
#include "ui/glyphwindow.h"
#include "ui/axeswindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A list of one list is taken for a copy of that list when braced: axes and instances are
// appended.
QJsonObject Axes(const QJsonArray &axes, const QJsonArray &instances)
{
    return {{QStringLiteral("axes"), axes}, {QStringLiteral("instances"), instances}};
}

// A variable font whose rectangle is 200 units wide at its defaults and widens by half a unit a
// unit of weight: Thin 50, Regular 200, Black 450; its custom axis GRAD adds to it. Beside it a
// variable font without instances, one whose instance is named as a static face of its family
// is, and one of 64 axes.
QList<FixtureFamily> Families()
{
    // An axis is given as tag, minimum, default, maximum and name;
    // theAxesAreReadAsTheFontGivesThem() expects the numbers back in these roles.
    const QJsonArray weightAndGrade{QJsonArray{"wght", 100, 400, 900, "Weight"},
                                    QJsonArray{"GRAD", 0, 0, 100, "Grade"}};
    FixtureFamily variable{
        QStringLiteral("Fixture Variable"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // The instances are listed out of weight order on purpose: a source that kept the font's order
    // would fail namedInstancesAreRowsInWeightOrder().
    variable.variable = Axes(weightAndGrade,
                             {QJsonArray{"Black", QJsonObject{{"wght", 900}, {"GRAD", 0}}},
                              QJsonArray{"Thin", QJsonObject{{"wght", 100}, {"GRAD", 0}}},
                              QJsonArray{"Regular", QJsonObject{{"wght", 400}, {"GRAD", 0}}}});
    FixtureFamily bare{QStringLiteral("Fixture Bare"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    QJsonArray weight;
    weight.append(QJsonArray{"wght", 100, 400, 900, "Weight"});
    bare.variable = Axes(weight, {});
    QJsonArray many;
    // A tag has four characters, so the number is padded to three digits: X000 to X063. The test
    // of the axes looks for the last one by that tag.
    for (int i = 0; i < 64; ++i)
        many.append(QJsonArray{QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), 0, 0, 10,
                               QStringLiteral("Axis %1").arg(i)});
    FixtureFamily crowded{
        QStringLiteral("Fixture Crowded"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Wide moves the first axis only, to its end at 10. The font has no weight axis, so nothing in
    // weight sets this instance apart from the defaults.
    QJsonArray wide;
    wide.append(QJsonArray{"Wide", QJsonObject{{"X000", 10}}});
    crowded.variable = Axes(many, wide);
    // Faults of fonts being made: the instances Regular and Bold named as the static faces of
    // the family are, avar and HVAR of garbage, axes whose limits are reversed or whose default
    // is outside them.
    FixtureFamily clash{QStringLiteral("Fixture Clash"),
                        {},
                        {QStringLiteral("latin")},
                        {QStringLiteral("Regular"), QStringLiteral("Bold")},
                        {}};
    // A second entry with the same family name: the one above holds the static faces, this one the
    // variable font. Both must be in the returned list for the names to collide.
    FixtureFamily clashing{
        QStringLiteral("Fixture Clash"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Regular and Bold collide with the static faces; Light has no static namesake.
    clashing.variable = Axes(weight,
                             {QJsonArray{"Regular", QJsonObject{{"wght", 400}}},
                              QJsonArray{"Bold", QJsonObject{{"wght", 700}}},
                              QJsonArray{"Light", QJsonObject{{"wght", 300}}}});
    FixtureFamily broken{
        QStringLiteral("Fixture Broken"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    broken.variable = Axes(
        weight, {QJsonArray{"Thin", QJsonObject{{"wght", 100}}}, QJsonArray{"Black", QJsonObject{{"wght", 900}}}});
    // The names of the tables to spoil go into the same object as the axes and instances.
    broken.variable.insert(QStringLiteral("broken"), QJsonArray{"avar", "HVAR"});
    FixtureFamily reversed{
        QStringLiteral("Fixture Reversed"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    QJsonArray thin;
    thin.append(QJsonArray{"Thin", QJsonObject{{"wght", 100}, {"opsz", 10}}});
    // The weight axis runs from 900 down to 100, and the default of opsz, 5, lies below its
    // minimum of 10. The Thin instance gives the font a named row to look up.
    reversed.variable = Axes(
        {QJsonArray{"wght", 900, 400, 100, "Weight"}, QJsonArray{"opsz", 10, 5, 20, "Optical size"}}, thin);
    // The order matters: badFontsAreMarked() knows the variable font of the clash by the file name
    // fixture004-0.ttf, and clashing is number 4 counted from zero. A family put in before it
    // would shift that number.
    return {variable, bare, crowded, clash, clashing, broken, reversed};
}

// The rows of the instances and coordinates of the glyph window's and the proof sheet's checks:
// the rectangle's width in thousandths of the em.
void InstancesAndCoordinates()
{
    // Called from a _data function, this fills the table of the test about to run, so two tests
    // can share the rows. Tags and values belong together by position.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("perThousand");
    // The weight's part is 200 + (weight - 400) / 2, so 100 gives 200 - 150 = 50.
    QTest::newRow("thin") << "Fixture Variable Thin" << QStringList() << QList<double>() << 50;
    QTest::newRow("regular") << "Fixture Variable" << QStringList() << QList<double>() << 200;
    QTest::newRow("black") << "Fixture Variable Black" << QStringList() << QList<double>() << 450;
    // The weight given replaces the instance's 100: 200 + (650 - 400) / 2 + 40 / 2 = 345. The tags
    // stand in another order than the font's axes, so they have to be matched by name.
    QTest::newRow("thin at 650 and a grade of 40")
        << "Fixture Variable Thin" << QStringList{"GRAD", "wght"} << QList<double>{40, 650} << 345;
    // The weight is not given and must stay at the instance's 900, not fall back to the default of
    // 400: 450 + 100 / 2 = 500.
    QTest::newRow("black at a grade of 100 only")
        << "Fixture Variable Black" << QStringList{"GRAD"} << QList<double>{100} << 500;
    // 5000 is held at the axis's maximum of 900, which gives Black's width.
    QTest::newRow("beyond the axis: its end")
        << "Fixture Variable" << QStringList{"wght"} << QList<double>{5000} << 450;
}

// Pairs each tag with the value at the same position. There must be at least as many values as
// tags; if a tag came twice, the later value would win.
QMap<QString, double> AxesOf(const QStringList &tags, const QList<double> &values)
{
    QMap<QString, double> axes;
    for (qsizetype i = 0; i < tags.size(); ++i)
        axes.insert(tags[i], values[i]);
    return axes;
}

// Asks a fontconfig source of its own for the row's faces and takes the first. An unknown row
// gives a default FaceFile instead of reading from an empty list.
FaceFile FaceOfRow(const QString &row)
{
    FontconfigSource source;
    const QList<FaceFacts> faces = source.Faces(row);
    // The index has to go along with the file: the instances of a variable font share one file,
    // and the index tells them apart.
    return faces.isEmpty() ? FaceFile{} : FaceFile{faces.front().file, faces.front().index};
}

}  // namespace

// The tests follow coordinates from the font file to the drawing: what the source and the
// variation functions read, what the glyph window and the proof sheet draw, and what the main
// window shows and saves. The fixture's rectangle changes width with its axes, so the width of the
// first glyph in a picture tells which coordinates were used. Tests through the main window first
// load it, then set text and size, tick a row and measure, repeating the measurement until the
// view has caught up.
class VariableFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void namedInstancesAreRowsInWeightOrder()
    {
        FontconfigSource source;
        QStringList rows;
        for (int i = 0; i < source.FontCount(); ++i)
            rows << source.FontName(i);
        // These are the last three rows of the list. The Regular instance goes by the bare family
        // name and has its place by weight between the other two.
        QCOMPARE(rows.mid(rows.size() - 3),
                 (QStringList{"Fixture Variable Thin", "Fixture Variable", "Fixture Variable Black"}));
        // Without instances the font is a row of its own; 64 axes are no hindrance.
        QCOMPARE(rows.front(), QStringLiteral("Fixture Bare"));
        // An instance alike in weight to the font's defaults is a row of its own name, however
        // fontconfig orders the two.
        QCOMPARE(rows.filter(QStringLiteral("Fixture Crowded")),
                 (QStringList{"Fixture Crowded", "Fixture Crowded Wide"}));
    }

    void aVariableRowsRuleAsksForItsFamilyAtItsCoordinates()
    {
        // The facts are filled in by hand, so this test compares text only and reads no font.
        FaceFacts thin;
        thin.legacyFamily = QStringLiteral("Fixture Variable");
        thin.weight = 100;
        thin.variable = true;
        thin.variationSettings = QStringLiteral("\"wght\" 100");
        // The selector matches the row's name while the declarations ask for the family behind it.
        // The second [face] matches nothing more, but it raises the selector's specificity above
        // that of a rule with one attribute.
        QCOMPARE(
            FaceRules(QStringLiteral("Fixture Variable Thin"), {thin}),
            QStringLiteral(
                "font[face=\"Fixture Variable Thin\"][face] { font-family: \"Fixture Variable\"; font-weight: 100; "
                "font-style: normal; font-stretch: 100%; font-variation-settings: \"wght\" 100; }\n"));
        // Coordinates given (the axes window's) take the instance's place.
        QVERIFY(FaceRules(QStringLiteral("Fixture Variable Thin"), {thin}, QStringLiteral("\"wght\" 650"))
                    .contains(QStringLiteral("font-variation-settings: \"wght\" 650;")));
        // The value asked for, 1000, is past the maximum, so the setting says 900.
        QCOMPARE(VariationSettings({{QStringLiteral("wght"), QStringLiteral("Weight"), 100, 400, 900}}, {1000}),
                 QStringLiteral("\"wght\" 900"));
        // Only axes whose value differs between the two lists are named: the weight goes from 100
        // to 650, while the grade stays at 0 and is left out.
        QCOMPARE(ChangedCoordinates({{QStringLiteral("wght"), QStringLiteral("Weight"), 100, 400, 900},
                                     {QStringLiteral("GRAD"), QStringLiteral("Grade"), 0, 0, 100}},
                                    {100, 0}, {650, 0}),
                 QStringLiteral("wght 650"));
    }

    // Ticks a row, opens its axes window, moves both axes through their two kinds of control, and
    // resets them. After each change the width of the glyph on the page is the proof that the view
    // followed.
    void theAxesWindowMovesTheRowOnThePage()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        // The sample must be a letter whose width is known: the measured glyph is the first A of
        // this line.
        w.text1->setText(QStringLiteral("AAAA"));
        // The size is in points; at 96 dpi 60 * 96 / 72 makes the 80 pixels an em that the widths
        // below are reckoned from.
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const QString row = QStringLiteral("Fixture Variable Thin");
        // Ticking puts the row on the page, and the page has to be loaded again before it can be
        // measured. The click on the row's text after it makes the row the current one, whose axes
        // the action opens.
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        w.ClickText(w.Row(row));
        auto *axes = w.list->findChild<QAction *>(QStringLiteral("ShowAxes"));
        QVERIFY(axes);
        axes->trigger();
        auto *window = w.window->findChild<QWidget *>(QStringLiteral("AxesWindow"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        // Never over the list the row was chosen in.
        const QRect list(w.list->mapToGlobal(QPoint(0, 0)), w.list->size());
        // Both rectangles are in screen coordinates, the list's by way of mapToGlobal().
        // frameGeometry() includes the window's title bar and borders, so they may not cover the
        // list either.
        QVERIFY2(!window->frameGeometry().intersects(list),
                 qPrintable(QStringLiteral("%1,%2 over the list at %3,%4")
                                .arg(window->x())
                                .arg(window->y())
                                .arg(list.x())
                                .arg(list.y())));
        auto *weight = window->findChild<QSlider *>(QStringLiteral("Axis_wght"));
        auto *grade = window->findChild<QDoubleSpinBox *>(QStringLiteral("AxisValue_GRAD"));
        QVERIFY(weight && grade);
        // The slider holds whole numbers, so it counts in hundredths of a unit: 10000 is the
        // instance's weight of 100, and the axis from 100 to 900 runs from 10000 to 90000.
        QCOMPARE(weight->value(), 10000);
        QCOMPARE(weight->minimum(), 10000);
        QCOMPARE(weight->maximum(), 90000);
        // 650 and a grade of 40: 200 + 125 + 20 units wide, 27.6 pixels at 80.
        weight->setValue(65000);
        // The spin box takes the coordinate itself, not hundredths as the slider does.
        grade->setValue(40);
        // The condition is evaluated anew at each try, with a fresh picture, until the view has
        // redrawn. Whole-number division makes the target 27, and two pixels either way leave room
        // for the smoothed edges.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 345 / 1000) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
        // The page's file is untouched by the coordinates.
        QVERIFY(!ReadAll(ComparisonPagePath(dir.path())).contains("wght"));
        auto *reset = window->findChild<QPushButton *>(QStringLiteral("ResetAxes"));
        QVERIFY(reset);
        reset->click();
        // Resetting goes back to the instance's weight of 100, not to the font's default of 400,
        // which would be 40000 here. The glyph shrinks to 80 * 50 / 1000 = 4 pixels.
        QCOMPARE(weight->value(), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 50 / 1000) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
    }

    // Saved with the row at other coordinates, the set puts it back there on the page.
    void aSetKeepsTheRowsCoordinates()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const QString row = QStringLiteral("Fixture Variable Thin");
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        w.ClickText(w.Row(row));
        w.list->findChild<QAction *>(QStringLiteral("ShowAxes"))->trigger();
        auto *window = w.window->findChild<QWidget *>(QStringLiteral("AxesWindow"));
        QVERIFY(window);
        // Hundredths again: weight 650, which with the grade below makes 345 thousandths.
        window->findChild<QSlider *>(QStringLiteral("Axis_wght"))->setValue(65000);
        window->findChild<QDoubleSpinBox *>(QStringLiteral("AxisValue_GRAD"))->setValue(40);
        const int custom = 80 * 345 / 1000;
        // The page is waited for before saving, so that the coordinates have reached the view by
        // then.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - custom) <= 2, kViewTimeout);
        const QString path = dir.filePath(QStringLiteral("axes.glyvanta"));
        QVERIFY(w.window->Sets()->SaveTo(path));
        // Qt's JSON classes answer a missing key or entry with an undefined value, which turns
        // into an empty object; a file without the expected parts thus fails the comparison below
        // instead of crashing here.
        const QJsonObject font =
            QJsonDocument::fromJson(ReadAll(path)).object().value(QStringLiteral("fonts")).toArray().at(0).toObject();
        // The file holds the coordinates as plain units under their tags, not the slider's
        // hundredths. The order of the keys does not matter to the comparison.
        QCOMPARE(font.value(QStringLiteral("axes")).toObject(), (QJsonObject{{"wght", 650}, {"GRAD", 40}}));

        // The row is first put back to 4 pixels. Without this the page would still stand at 27,
        // and the check after opening would pass even if the set restored nothing.
        window->findChild<QPushButton *>(QStringLiteral("ResetAxes"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 50 / 1000) <= 2, kViewTimeout);
        w.window->Sets()->OpenPath(path);
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - custom) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
        // Saved again at the instance, the set loses the coordinates it was opened with.
        QVERIFY(w.window->Sets()->Current().fonts.at(0).axes.contains(QStringLiteral("wght")));
    }

    // 文字を比べる draws each instance, and coordinates given, from the font's own outlines: at
    // 100 pixels an em, a tenth of a pixel a unit.
    void theGlyphWindowDrawsTheCoordinates_data() { InstancesAndCoordinates(); }

    void theGlyphWindowDrawsTheCoordinates()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, tags);
        QFETCH(QList<double>, values);
        QFETCH(int, perThousand);
        // The window is made directly with a single row, without the main window; the coordinates
        // come in as a map, empty for the rows that test a bare instance.
        GlyphWindow window({{1, row, FaceOfRow(row), AxesOf(tags, values)}}, QStringLiteral("A"), {});
        window.SetZoom(100);
        // The measurement takes dark pixels for the glyph, so the guides are switched off.
        window.SetGuides(0);
        // The drawing is cut down to the first cell, so ink outside it cannot be taken for the
        // glyph.
        const QSize glyph = FirstGlyph(Drawing(window).copy(window.Canvas()->CellRect(0, 0)), 0);
        // 345 thousandths make 34.5 pixels, and the division gives 34; the pixel of tolerance
        // covers the lost half and the smoothing.
        QVERIFY2(qAbs(glyph.width() - perThousand / 10) <= 1, qPrintable(QString::number(glyph.width())));
        // The advance grows with the rectangle: 100 units on either side of it.
        QCOMPARE(window.Rows().at(0).glyphs->at(0).advance, 200 + perThousand);
    }

    // The proof sheet sets the sample at the same coordinates: 100 points at 72 dpi, a tenth of
    // a pixel a unit.
    void theProofSheetSetsTheCoordinates_data() { InstancesAndCoordinates(); }

    void theProofSheetSetsTheCoordinates()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, tags);
        QFETCH(QList<double>, values);
        QFETCH(int, perThousand);
        ProofDocument document;
        document.sample = QStringLiteral("A");
        document.size = 100;
        // Without a page number there is one thing less on the sheet that could be mistaken for
        // the sample.
        document.pageNumber.clear();
        ProofBlock block;
        const FaceFile face = FaceOfRow(row);
        block.file = face.file;
        block.index = face.index;
        block.axes = AxesOf(tags, values);
        block.embedding = ProofEmbedding::Outlines;
        document.blocks << block;
        // An empty PDF means failure, with the reason in the error text. The check of notSet after
        // it makes sure that the sample was not left out of a PDF that was otherwise made.
        const ProofResult result = MakeProofPdf(document);
        QVERIFY2(!result.pdf.isEmpty(), qPrintable(result.error));
        QVERIFY(result.notSet.isEmpty());
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("sheet.pdf")), result.pdf));
        // The PDF is turned into pixels by pdftoppm, which must be installed. At 72 dots an inch a
        // point is a pixel, so the em of 100 points is 100 pixels; -singlefile keeps a page number
        // out of the name, which makes it sheet.png.
        QCOMPARE(Run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      dir.filePath(QStringLiteral("sheet.pdf")), dir.filePath(QStringLiteral("sheet"))})
                     .code,
                 0);
        // The sheet's rules are bands of ink a pixel or two high; the sample is the tall one.
        const QImage sheet(dir.filePath(QStringLiteral("sheet.png")));
        // A default QSize has a height of -1, so the loop is entered. It stops at the first band
        // at least 20 pixels high, or after eight; if none is that high, the width check judges
        // the last one looked at.
        QSize glyph;
        for (int band = 0; band < 8 && glyph.height() < 20; ++band)
            glyph = FirstGlyph(sheet, band);
        QVERIFY2(qAbs(glyph.width() - perThousand / 10) <= 1, qPrintable(QString::number(glyph.width())));
    }

    void badFontsAreMarked_data()
    {
        // The expected text begins with a line break because it continues a row's tooltip. It has
        // one line for each fault, and %1 stands where the test itself must fill in which font is
        // shown.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("tip");
        // A font without faults adds nothing at all to the tooltip.
        QTest::newRow("sound") << "Fixture Variable Thin" << QString();
        QTest::newRow("no instances") << "Fixture Bare"
                                      << "\n名前付きインスタンスのない可変フォントです（既定の位置で表示しています）。";
        QTest::newRow("avar and HVAR broken") << "Fixture Broken Thin"
                                              << "\navar 表が壊れています（使わずに表示しています）。\n"
                                                 "HVAR 表が壊れています（使わずに表示しています）。";
        // Each of the two axes is reported by its tag, in the order the font has them.
        QTest::newRow("limits reversed, a default outside")
            << "Fixture Reversed Thin"
            << "\n軸 wght の最小値と最大値が逆です（既定値から動かせません）。\n"
               "軸 opsz の既定値が範囲の外です（既定値から動かせません）。";
        // Which of the two a row shows is fontconfig's order; the tip names the one it is.
        QTest::newRow("an instance named as a static face")
            << "Fixture Clash"
            << "\nこの名前には静的なフォントと可変フォントのインスタンスがあります。表示しているのは%1です。";
        QTest::newRow("a static face named as an instance")
            << "Fixture Clash Bold"
            << "\nこの名前には静的なフォントと可変フォントのインスタンスがあります。表示しているのは%1です。";
    }

    // A fault of a font being made is said in its row's tooltip; the font is still drawn.
    void badFontsAreMarked()
    {
        QFETCH(QString, row);
        QFETCH(QString, tip);
        FontconfigSource source;
        const QList<FaceFacts> faces = source.Faces(row);
        QVERIFY(!faces.isEmpty());
        // These rows must have faces of both kinds, one variable and one static; otherwise there
        // would be no clash to report.
        if (tip.contains(QLatin1String("%1"))) {
            QVERIFY(std::any_of(faces.cbegin(), faces.cend(), [](const FaceFacts &face) { return face.variable; }));
            QVERIFY(std::any_of(faces.cbegin(), faces.cend(), [](const FaceFacts &face) { return !face.variable; }));
            // The first face is the one the row shows. Its file name decides which wording is
            // expected, and fixture004-0.ttf is the variable font by its place in Families().
            const QString file = QFileInfo(faces.front().file).fileName();
            tip = tip.arg(file == QLatin1String("fixture004-0.ttf")
                              ? QStringLiteral("可変フォントのインスタンス（%1）").arg(file)
                              : QStringLiteral("静的なフォント（%1）").arg(file));
        }
        const QString actual = VariableRowToolTip(faces, nullptr);
        // The whole text is compared, so a fault too many fails just as one missing does. The
        // actual text is printed, as the expected one depends on fontconfig's order.
        QVERIFY2(actual == tip, qPrintable(actual));
    }

    // Broken avar and HVAR are left out: the instances are drawn at their coordinates on the page,
    // and the axes window says what is wrong.
    void brokenTablesAreLeftOut()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const QString row = QStringLiteral("Fixture Broken Black");
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        // Black must still be 80 * 450 / 1000 = 36 pixels wide: the weight has to take effect
        // although avar and HVAR cannot be used.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 450 / 1000) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
        w.ClickText(w.Row(row));
        w.list->findChild<QAction *>(QStringLiteral("ShowAxes"))->trigger();
        auto *window = w.window->findChild<QWidget *>(QStringLiteral("AxesWindow"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        auto *note = window->findChild<QLabel *>(QStringLiteral("AxesNote"));
        QVERIFY(note);
        // These are the sentences of the row's tooltip without the line break in front, as the
        // note starts with them.
        QCOMPARE(
            note->text(),
            QStringLiteral(
                "avar 表が壊れています（使わずに表示しています）。\nHVAR 表が壊れています（使わずに表示しています）。"));
        // Weight 400 in the slider's hundredths. The page goes from 36 to 80 * 200 / 1000 = 16
        // pixels, so the axis can still be moved in a font with broken tables.
        window->findChild<QSlider *>(QStringLiteral("Axis_wght"))->setValue(40000);
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 200 / 1000) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
        // The preview shows the instance, and says so.
        QVERIFY2(w.text2->toolTip().endsWith(QStringLiteral(
                     "\n軸の位置 (wght 400): この欄 (Qt 6.4) には反映されず、インスタンスの位置で表示しています")),
                 qPrintable(w.text2->toolTip()));
        w.text2->setText(QStringLiteral("AAAA"));
        // The preview stays with Black while the page is at 400: 29 * 450 / 1000 is 13 pixels,
        // where weight 400 would give 5. The two are far enough apart for the tolerance of two.
        QTRY_VERIFY2(qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - 29 * 450 / 1000) <= 2,
                     qPrintable(QString::number(FirstGlyph(w.Shot(w.text2), 0).width())));
    }

    // Ctrl+Shift+A in the list opens the axes of the current row, its first slider taking the
    // keys: PageUp moves a tenth of the axis.
    void theAxesOpenFromTheKeyboard()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        QVERIFY(w.FocusList());
        // The click makes the row the current one; the shortcut acts on whatever row that is.
        w.ClickText(w.Row(QStringLiteral("Fixture Variable Thin")));
        QTest::keyClick(w.list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        auto *window = w.window->findChild<QWidget *>(QStringLiteral("AxesWindow"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("軸 - Fixture Variable Thin"));
        auto *weight = window->findChild<QSlider *>(QStringLiteral("Axis_wght"));
        // Focus arrives through the event loop once the window is active, so it is waited for; a
        // key sent earlier would not show that the slider had it.
        QTRY_VERIFY(weight->hasFocus());
        QTest::keyClick(weight, Qt::Key_PageUp);
        // The axis is 900 - 100 = 800 units long, a tenth is 80, and 100 + 80 = 180. Reading the
        // spin box also shows that it follows the slider.
        QCOMPARE(window->findChild<QDoubleSpinBox *>(QStringLiteral("AxisValue_wght"))->value(), 180.0);
    }

    // The expected text is in the form of CSS font-variation-settings, with the axes in the font's
    // own order. The grade is written out even where it is 0.
    void aRowKnowsItsInstancesCoordinates_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("settings");
        QTest::newRow("thin") << "Fixture Variable Thin"
                              << "\"wght\" 100, \"GRAD\" 0";
        QTest::newRow("regular") << "Fixture Variable"
                                 << "\"wght\" 400, \"GRAD\" 0";
        QTest::newRow("black") << "Fixture Variable Black"
                               << "\"wght\" 900, \"GRAD\" 0";
        QTest::newRow("no instances: the defaults") << "Fixture Bare"
                                                    << "\"wght\" 400";
    }

    // The coordinates are reached in two ways, by reading the font file at the face's index and
    // from the facts the source gives. Both must yield the same text, or the page and the axes
    // window could disagree about a row.
    void aRowKnowsItsInstancesCoordinates()
    {
        QFETCH(QString, row);
        QFETCH(QString, settings);
        FontconfigSource source;
        const QList<FaceFacts> faces = source.Faces(row);
        QCOMPARE(faces.size(), 1);
        const FaceVariation variation = VariationOf(faces.front().file, faces.front().index);
        // Checked before the coordinates, so that a font that could not be read is reported as
        // such and not as a wrong setting.
        QCOMPARE(variation.problem, VariationProblem::None);
        QCOMPARE(VariationSettings(variation.axes, variation.coordinates), settings);
        QCOMPARE(faces.front().variationSettings, settings);
    }

    // Reads one ordinary font field by field, then the font with 64 axes, then a path where there
    // is no font.
    void theAxesAreReadAsTheFontGivesThem()
    {
        FontconfigSource source;
        const QList<FaceFacts> faces = source.Faces(QStringLiteral("Fixture Variable Black"));
        QCOMPARE(faces.size(), 1);
        const FaceVariation variation = VariationOf(faces.front().file, faces.front().index);
        QCOMPARE(variation.axes.size(), 2);
        const VariationAxis &weight = variation.axes[0];
        QCOMPARE(weight.tag, QStringLiteral("wght"));
        QCOMPARE(weight.name, QStringLiteral("Weight"));
        QCOMPARE(weight.minimum, 100.0);
        QCOMPARE(weight.defaultValue, 400.0);
        QCOMPARE(weight.maximum, 900.0);
        // wght is one of the axis tags registered in OpenType; GRAD is a custom one, as the check
        // further down expects.
        QVERIFY(weight.registered);
        const VariationAxis &grade = variation.axes[1];
        QCOMPARE(grade.tag, QStringLiteral("GRAD"));
        QCOMPARE(grade.name, QStringLiteral("Grade"));
        QCOMPARE(grade.maximum, 100.0);
        QVERIFY(!grade.registered);
        // The coordinates stand in the order of the axes, one for each: weight 900, then grade 0.
        QCOMPARE(variation.coordinates, (QList<double>{900, 0}));

        // The instance of 64 axes: the row after the font's own.
        QString wide;
        // The instance is found by its place, not by its name. The bound i + 1 keeps the look at
        // the following row inside the list; if the family is missing, the name stays empty and
        // the count of faces below fails.
        for (int i = 0; i + 1 < source.FontCount(); ++i)
            if (source.FontName(i) == QLatin1String("Fixture Crowded"))
                wide = source.FontName(i + 1);
        const QList<FaceFacts> wideFaces = source.Faces(wide);
        QCOMPARE(wideFaces.size(), 1);
        const FaceVariation crowded = VariationOf(wideFaces.front().file, wideFaces.front().index);
        QCOMPARE(crowded.axes.size(), 64);
        // The last axis is there under its own tag, so the list was not cut short. The front
        // coordinate is X000, the one axis Wide moves.
        QCOMPARE(crowded.axes[63].tag, QStringLiteral("X063"));
        QCOMPARE(crowded.coordinates.front(), 10.0);

        // A file that cannot be opened gives an ordinary result with no axes, and a problem that
        // tells it apart from a font without variations.
        const FaceVariation none = VariationOf(QStringLiteral("/nonexistent/font.ttf"), 0);
        QVERIFY(none.axes.isEmpty());
        QCOMPARE(none.problem, VariationProblem::Unreadable);
    }

    // Only the instances as they are, without coordinates set by hand; the widths are those of
    // InstancesAndCoordinates().
    void eachInstanceIsDrawnAtItsCoordinates_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("perThousand");
        QTest::newRow("thin") << "Fixture Variable Thin" << 50;
        QTest::newRow("regular") << "Fixture Variable" << 200;
        QTest::newRow("black") << "Fixture Variable Black" << 450;
    }

    // Takes an instance through the main window, from ticking its row to the drawn page and then
    // the preview, which is a separate widget and is measured on its own.
    void eachInstanceIsDrawnAtItsCoordinates()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        const int at = w.Row(row);
        // A row that is not in the list is caught here, before its number is used for a click.
        QVERIFY(at >= 0);
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(at); }));
        // The page's file is the same as for any row: the coordinates are the view's own.
        QVERIFY(!ReadAll(ComparisonPagePath(dir.path())).contains("variation"));

        // 60 points are 80 pixels; the sample line is the page's second line of ink.
        const int expected = 80 * perThousand / 1000;
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(FirstGlyph(w.Shot(w.view), 1).width() - expected) <= 2,
            qPrintable(QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.view), 1).width()).arg(expected)),
            kViewTimeout);

        // The preview: 21.75 points are 29 pixels.
        w.text2->setText(QStringLiteral("AAAA"));
        // In whole numbers 1, 5 and 13 pixels. Band 0 is measured here, not 1 as on the page,
        // because the sample is the preview's first line of ink.
        const int preview = 29 * perThousand / 1000;
        QTRY_VERIFY2(qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - preview) <= 2,
                     qPrintable(QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.text2), 0).width()).arg(preview)));
    }
};

// Widgets are shown and fonts drawn, so a full QApplication is needed. The two preparations are
// one macro argument, joined by a semicolon; the tests find their rows only among fonts set up
// from Families().
GLYVANTA_TEST_MAIN(VariableFontsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_variablefonts.moc"
