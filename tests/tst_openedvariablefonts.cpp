// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "glyphdrawing.h"
#include "core/comparisonpage.h"
#include "fixturefonts.h"
#include "fonts/facelist.h"
#include "fonts/facerules.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"
#include "fonts/proofsheet.h"
#include "fonts/variations.h"
#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "testwindow.h"
#include "ui/frmmain.h"
#include "ui/glyphwindow.h"
#include "ui/htmlview.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

#include <fontconfig/fontconfig.h>

namespace {

QJsonObject Axes(const QJsonArray &axes, const QJsonArray &instances)
{
    return {{QStringLiteral("axes"), axes}, {QStringLiteral("instances"), instances}};
}

FixtureFamily NotInstalled(const QString &family, const QStringList &styles = {QStringLiteral("Regular")})
{
    FixtureFamily made{family, {}, {QStringLiteral("latin")}, styles, {}};
    made.installed = false;
    return made;
}

// Installed: a Latin family. Opened from files: a variable font whose rectangle is 200 units
// wide at its defaults and widens by half a unit a unit of weight (Thin 50, Regular 200, Black
// 450), its custom axis GRAD adding to it; one without instances; one of 64 axes; and a family's
// static Regular and Bold beside a variable font of that family whose instances are named so.
QList<FixtureFamily> Families()
{
    // An axis is its tag, lowest value, default, highest value and name; an instance is its name
    // and the coordinates it sets.
    const QJsonArray weightAndGrade{QJsonArray{"wght", 100, 400, 900, "Weight"},
                                    QJsonArray{"GRAD", 0, 0, 100, "Grade"}};
    FixtureFamily variable = NotInstalled(QStringLiteral("Opened Variable"));
    // The file holds Black, Thin and Regular in that order, so a test can tell sorting by weight
    // from the order in the file. The places also give the face indexes: Black is 1 << 16 and Thin
    // 2 << 16, while Regular sits at the defaults and is face 0.
    variable.variable = Axes(weightAndGrade,
                             {QJsonArray{"Black", QJsonObject{{"wght", 900}, {"GRAD", 0}}},
                              QJsonArray{"Thin", QJsonObject{{"wght", 100}, {"GRAD", 0}}},
                              QJsonArray{"Regular", QJsonObject{{"wght", 400}, {"GRAD", 0}}}});
    QJsonArray weight;
    // Appended rather than written in braces: a brace list holding a single QJsonArray can be
    // taken as a copy of it, which would lose the outer array.
    weight.append(QJsonArray{"wght", 100, 400, 900, "Weight"});
    FixtureFamily bare = NotInstalled(QStringLiteral("Opened Bare"));
    bare.variable = Axes(weight, {});
    QJsonArray many;
    for (int i = 0; i < 64; ++i)
        many.append(QJsonArray{QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), 0, 0, 10,
                               QStringLiteral("Axis %1").arg(i)});
    QJsonArray wide;
    wide.append(QJsonArray{"Wide", QJsonObject{{"X000", 10}}});
    FixtureFamily crowded = NotInstalled(QStringLiteral("Opened Crowded"));
    crowded.variable = Axes(many, wide);
    FixtureFamily clash = NotInstalled(QStringLiteral("Opened Clash"),
                                       {QStringLiteral("Regular"), QStringLiteral("Bold")});
    FixtureFamily clashing = NotInstalled(QStringLiteral("Opened Clash"));
    // Regular and Bold repeat the styles of the static files, Light does not. By their places Bold
    // has index 2 << 16 and Light 3 << 16.
    clashing.variable = Axes(weight,
                             {QJsonArray{"Regular", QJsonObject{{"wght", 400}}},
                              QJsonArray{"Bold", QJsonObject{{"wght", 700}}},
                              QJsonArray{"Light", QJsonObject{{"wght", 300}}}});
    // The italics of the first variable font in a file of their own, as families are exported.
    FixtureFamily italic = NotInstalled(QStringLiteral("Opened Variable"), {QStringLiteral("Italic")});
    italic.variable = Axes(weightAndGrade,
                           {QJsonArray{"Thin Italic", QJsonObject{{"wght", 100}, {"GRAD", 0}}},
                            QJsonArray{"Italic", QJsonObject{{"wght", 400}, {"GRAD", 0}}}});
    // The first variable font exported again.
    FixtureFamily exported = variable;
    exported.version = QStringLiteral("2.0");
    // The order fixes the numbers given to File(): 1 is the variable font, 2 the bare one, 3 the
    // crowded one, 4 the static pair, 5 the variable font clashing with it, 6 the italics and 7
    // the new export. A family put in between shifts those after it.
    return {{QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}},
            variable,
            bare,
            crowded,
            clash,
            clashing,
            italic,
            exported};
}

// Pads the family number to three digits: File(4, 1) is fixture004-1.ttf, the Bold of Opened
// Clash.
QString File(int family, int style = 0)
{
    return FixtureFilesDirectory()
        + QStringLiteral("/fixture%1-%2.ttf").arg(family, 3, 10, QLatin1Char('0')).arg(style);
}

QString Variable()
{
    return File(1);
}

QStringList Rows(const FontSource &source)
{
    QStringList rows;
    for (int i = 0; i < source.FontCount(); ++i)
        rows << source.FontName(i);
    return rows;
}

// The three instances' rows and their rectangles in thousandths of the em.
void Instances()
{
    // With GRAD at 0 the width is 200 + (weight - 400) / 2: 50 for Thin at 100, 450 for Black at
    // 900. Three drawing tests share these rows.
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("perThousand");
    QTest::newRow("thin") << "Opened Variable Thin" << 50;
    QTest::newRow("regular") << "Opened Variable" << 200;
    QTest::newRow("black") << "Opened Variable Black" << 450;
}

// Looks the row up in a source that lives just for this call. An unknown row gives an empty
// FaceFile, so callers compare the file with Variable() before drawing; otherwise a failed lookup
// would look like a drawing error.
FaceFile OpenedFace(const QString &row)
{
    FontconfigSource installed;
    OpenedFontSource source(installed);
    source.Add(ReadFontPaths({Variable()}).faces);
    const QList<FaceFacts> faces = source.Faces(row);
    return faces.isEmpty() ? FaceFile{} : FaceFile{faces.front().file, faces.front().index};
}

}  // namespace

// Tests variable fonts opened from files, from the rows they give to the ink they leave. Some
// tests ask for names, indexes and coordinates; others draw a row and measure the glyph's width,
// which grows with weight and grade and so shows which instance was drawn. A variable font's row
// is told apart by its file and an index whose upper 16 bits number the instance, with 0 for the
// font's default face.
class OpenedVariableFontsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row. It empties fontconfig's set of
    // application fonts, which belongs to the process, so that fonts opened in one test are not
    // still there in the next.
    void cleanup() { FcConfigAppFontClear(nullptr); }

    void eachInstanceIsARowInWeightOrder()
    {
        FontconfigSource installed;
        OpenedFontSource source(installed);
        const OpenedFontSource::Added added = source.Add(ReadFontPaths({Variable()}).faces);
        QCOMPARE(added.rows.size(), 3);
        // The file is made known to the process once, for all of its rows.
        QCOMPARE(added.usable, QStringList{Variable()});
        QCOMPARE(Rows(source),
                 (QStringList{"Fixture Latin", "Opened Variable Thin", "Opened Variable", "Opened Variable Black"}));
        // Row, index, weight and settings, in the order the rows are listed. The index is the
        // instance's place in the file shifted by 16 bits, so Thin, the second, has 2 << 16
        // although it is the lightest.
        const QList<std::tuple<QString, int, int, QString>> expected{
            {"Opened Variable Thin", 2 << 16, 100, "\"wght\" 100, \"GRAD\" 0"},
            {"Opened Variable", 0, 400, "\"wght\" 400, \"GRAD\" 0"},
            {"Opened Variable Black", 1 << 16, 900, "\"wght\" 900, \"GRAD\" 0"}};
        for (const auto &[row, index, weight, settings] : expected) {
            const QList<FaceFacts> faces = source.Faces(row);
            QCOMPARE(faces.size(), 1);
            QCOMPARE(faces.front().file, Variable());
            QCOMPARE(faces.front().index, index);
            QCOMPARE(faces.front().weight, weight);
            QVERIFY(faces.front().variable);
            QCOMPARE(faces.front().variationSettings, settings);
            // Counted once a row, each at its own instance.
            const std::optional<FaceCoverage> coverage = source.SetCoverage(row);
            QVERIFY(coverage);
            QVERIFY(coverage->sets.size() > 0);
        }
    }

    void badVariableFontsGiveRows_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("indexes");
        // No instances: one row at the defaults, as before.
        QTest::newRow("no instances") << QStringList{File(2)} << QStringList{"Opened Bare"} << QList<int>{0};
        // An instance at the defaults is the font's own face; where none is, the defaults are a
        // row of their own all the same, as fontconfig lists them.
        QTest::newRow("64 axes") << QStringList{File(3)} << QStringList{"Opened Crowded", "Opened Crowded Wide"}
                                 << QList<int>{0, 1 << 16};
        // Instances named as the static faces opened beside them are numbered, whichever comes first.
        QTest::newRow("static faces first")
            << QStringList{File(4, 0), File(4, 1), File(5)}
            << QStringList{"Opened Clash", "Opened Clash #2", "Opened Clash Bold #2", "Opened Clash Light #2"}
            << QList<int>{0, 0, 2 << 16, 3 << 16};
        // Two variable fonts of one family, upright and italic, are drawn from their own files.
        QTest::newRow("italics in a file of their own")
            << QStringList{Variable(), File(6)}
            << QStringList{"Opened Variable", "Opened Variable Black", "Opened Variable Thin", "Opened Variable Italic",
                           "Opened Variable Thin Italic"}
            << QList<int>{0, 1 << 16, 2 << 16, 0, 1 << 16};
        QTest::newRow("variable font first")
            << QStringList{File(5), File(4, 0), File(4, 1)}
            << QStringList{"Opened Clash", "Opened Clash Bold", "Opened Clash Light", "Opened Clash #2"}
            << QList<int>{0, 2 << 16, 3 << 16, 0};
    }

    // With the static faces first, even Opened Clash Light becomes #2, though no other row has
    // that name: the number goes to a font's rows together, not name by name. With the variable
    // font first, the static pair is numbered instead.
    void badVariableFontsGiveRows()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, indexes);
        FontconfigSource installed;
        OpenedFontSource source(installed);
        const OpenedFontSource::Added added = source.Add(ReadFontPaths(files).faces);
        QCOMPARE(added.rows, rows);
        QList<int> found;
        for (const QString &row : std::as_const(rows))
            found << source.Faces(row).value(0).index;
        QCOMPARE(found, indexes);
        // The static faces make one row between them, of no variable font's.
        for (const QString &row : std::as_const(rows)) {
            const QList<FaceFacts> faces = source.Faces(row);
            if (faces.front().file == File(4, 0) || faces.front().file == File(4, 1)) {
                QCOMPARE(faces.size(), 2);
                QVERIFY(!faces.front().variable);
            }
        }
        if (rows.size() > 1 && rows.contains(QStringLiteral("Opened Crowded Wide"))) {
            const QList<FaceFacts> faces = source.Faces(QStringLiteral("Opened Crowded Wide"));
            // VariationOf must find the instance from the index 1 << 16 and list the font's 64
            // axes, although Wide sets just one; the first coordinate is the 10 it gives X000.
            const FaceVariation variation = VariationOf(faces.front().file, faces.front().index);
            QCOMPARE(variation.axes.size(), 64);
            QCOMPARE(variation.coordinates.front(), 10.0);
        }
    }

    // A new export of the font over the file opened: its instances stay the rows they were, each
    // drawn from the new version at its own coordinates.
    void aNewExportKeepsTheInstanceRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.ttf"));
        QVERIFY(QFile::copy(Variable(), path));
        FontconfigSource installed;
        OpenedFontSource source(installed);
        source.Add(ReadFontPaths({path}).faces);
        const QStringList rows = Rows(source);
        for (const QString &row : {QStringLiteral("Opened Variable Thin"), QStringLiteral("Opened Variable Black")})
            QVERIFY(source.Recheck(row).usable);
        // The new version is written beside the old one and renamed over it, as QFile::copy does
        // not overwrite. rename() swaps the file in one step, so the path is at no time missing or
        // half written.
        const QString beside = dir.filePath(QStringLiteral("export.ttf.new"));
        QVERIFY(QFile::copy(File(7), beside));
        QVERIFY(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0);
        // Just Thin is rechecked, yet the loop below expects Black at the new version as well:
        // rows that share a file are brought up to date together.
        QVERIFY(source.Recheck(QStringLiteral("Opened Variable Thin")).usable);
        QCOMPARE(Rows(source), rows);
        for (const auto &[row, settings] :
             {std::pair{QStringLiteral("Opened Variable Thin"), QStringLiteral("\"wght\" 100, \"GRAD\" 0")},
              std::pair{QStringLiteral("Opened Variable Black"), QStringLiteral("\"wght\" 900, \"GRAD\" 0")}}) {
            QVERIFY(!source.Lost(row));
            const QList<FaceFacts> faces = source.Faces(row);
            QCOMPARE(faces.size(), 1);
            // A replaced file must leave drawnFile set. The next lines read that file and look for
            // version 2.000, which shows that the old export is no longer what is drawn.
            QVERIFY(!faces.front().drawnFile.isEmpty());
            FontFileReading reading;
            FontFileReader().Read(faces.front().drawnFile, reading);
            QVERIFY(!reading.faces.isEmpty());
            QCOMPARE(reading.faces.front().version, QStringLiteral("Version 2.000"));
            // The rules must name both the drawn file, as an encoded URL, and the row's own
            // coordinates; the right file with other settings would be another instance.
            const QString rules = FaceRules(row, faces);
            QVERIFY2(rules.contains(QUrl::fromLocalFile(faces.front().drawnFile).toString(QUrl::FullyEncoded))
                         && rules.contains(settings),
                     qPrintable(rules));
        }
    }

    void theListGivesTheInstancesWithTheirWeights()
    {
        FontconfigSource installed;
        const FaceListResult result = FaceList(installed, {Variable()});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.errors, QByteArray());
        const QStringList lines = QString::fromUtf8(result.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString file = Variable();
        // Fields are split by tabs, with row, family, style and weight first, the file and the
        // face index last. 131072 is 2 << 16 for Thin, 65536 is 1 << 16 for Black.
        QCOMPARE(
            lines.filter(QStringLiteral("Opened Variable")),
            (QStringList{
                QStringLiteral("Opened Variable Thin\tOpened Variable\tThin\t100\t100\t0\t0\topened\t%1\t131072")
                    .arg(file),
                QStringLiteral("Opened Variable\tOpened Variable\tRegular\t400\t100\t0\t0\topened\t%1\t0").arg(file),
                QStringLiteral("Opened Variable Black\tOpened Variable\tBlack\t900\t100\t0\t0\topened\t%1\t65536")
                    .arg(file)}));
    }

    void eachInstanceIsDrawnAtItsCoordinates_data() { Instances(); }

    void eachInstanceIsDrawnAtItsCoordinates()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        w.window->OpenFontPaths({Variable()});
        // The row may not be there yet when OpenFontPaths returns, so the test waits for it before
        // it clicks.
        QTRY_VERIFY(w.Row(row) >= 0);
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        // 60 points are 80 pixels; the sample line is the page's second line of ink.
        const int expected = 80 * perThousand / 1000;
        // The widths are 4, 16 and 36 pixels, so a tolerance of 2 allows for smoothed edges and
        // still tells the instances apart. The view is shot again until the width fits or the time
        // is up, since the page may be drawn after the click.
        QTRY_VERIFY2_WITH_TIMEOUT(
            qAbs(FirstGlyph(w.Shot(w.view), 1).width() - expected) <= 2,
            qPrintable(QStringLiteral("%1 for %2").arg(FirstGlyph(w.Shot(w.view), 1).width()).arg(expected)),
            kViewTimeout);

        // The preview cannot draw an opened instance (Qt 6.4): it shows the file's default as it
        // is (200 thousandths, 29 pixels at its size), never emboldened, and says so.
        w.text2->setText(QStringLiteral("AAAA"));
        // 29 * 200 / 1000 is 5 in whole numbers, the same for the three rows, because the preview
        // draws the default face whichever instance is ticked.
        QTRY_VERIFY2(qAbs(FirstGlyph(w.Shot(w.text2), 0).width() - 29 * 200 / 1000) <= 1,
                     qPrintable(QString::number(FirstGlyph(w.Shot(w.text2), 0).width())));
        QCOMPARE(w.text2->font().weight(), QFont::Normal);
        // False for Regular alone: its instance is the default face, so the preview is right and
        // needs no note.
        QCOMPARE(
            w.text2->toolTip().contains(QStringLiteral("開いた可変フォントのインスタンス: この欄 (Qt 6.4) では描けず")),
            perThousand != 200);
    }

    // The axes window is offered for an opened instance's row and moves it on the page.
    void theAxesWindowMovesAnOpenedRow()
    {
        QTemporaryDir dir;
        Window w(dir.path(), std::make_unique<FontconfigSource>());
        w.window->OpenFontPaths({Variable()});
        const QString row = QStringLiteral("Opened Variable Thin");
        QTRY_VERIFY(w.Row(row) >= 0);
        QVERIFY(w.ShowAndLoad());
        w.text1->setText(QStringLiteral("AAAA"));
        w.combo->setEditText(QStringLiteral("60"));
        QVERIFY(w.FocusList());
        QVERIFY(w.AndReload([&] { w.ClickCheckBox(w.Row(row)); }));
        w.ClickText(w.Row(row));
        auto *axes = w.list->findChild<QAction *>(QStringLiteral("ShowAxes"));
        QVERIFY(axes);
        axes->trigger();
        auto *window = w.window->findChild<QWidget *>(QStringLiteral("AxesWindow"));
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("軸 - Opened Variable Thin"));
        auto *weight = window->findChild<QSlider *>(QStringLiteral("Axis_wght"));
        auto *grade = window->findChild<QDoubleSpinBox *>(QStringLiteral("AxisValue_GRAD"));
        QVERIFY(weight && grade);
        // The slider counts in hundredths, as QSlider holds whole numbers: 10000 is weight 100,
        // where Thin starts, and 65000 below is 650. The spin box takes the axis value itself.
        QCOMPARE(weight->value(), 10000);
        // 650 and a grade of 40: 200 + 125 + 20 units wide, 27.6 pixels at 80.
        weight->setValue(65000);
        grade->setValue(40);
        // The weight adds (650 - 400) / 2 = 125 and the grade 40 / 2 = 20 to the default 200, and
        // 80 * 345 / 1000 is 27 in whole numbers. A row that had not moved would still measure 4.
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(FirstGlyph(w.Shot(w.view), 1).width() - 80 * 345 / 1000) <= 2,
                                  qPrintable(QString::number(FirstGlyph(w.Shot(w.view), 1).width())), kViewTimeout);
    }

    // 文字を比べる draws each opened instance from the file's outlines: at 100 pixels an em, a
    // tenth of a pixel a unit.
    void theGlyphWindowDrawsAnOpenedInstance_data() { Instances(); }

    void theGlyphWindowDrawsAnOpenedInstance()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        const FaceFile face = OpenedFace(row);
        QCOMPARE(face.file, Variable());
        GlyphWindow window({{1, row, face, {}}}, QStringLiteral("A"), {});
        window.SetZoom(100);
        // Guide lines would be ink as well, and FirstGlyph could measure them in place of the
        // glyph.
        window.SetGuides(0);
        const QSize glyph = FirstGlyph(Drawing(window).copy(window.Canvas()->CellRect(0, 0)), 0);
        QVERIFY2(qAbs(glyph.width() - perThousand / 10) <= 1, qPrintable(QString::number(glyph.width())));
        // The advance is 200 units more than the rectangle, 250 for Thin and 650 for Black, so it
        // must follow the instance as the outline does.
        QCOMPARE(window.Rows().at(0).glyphs->at(0).advance, 200 + perThousand);
    }

    // The proof sheet sets an opened instance at its coordinates: 100 points at 72 dpi.
    void theProofSheetSetsAnOpenedInstance_data() { Instances(); }

    void theProofSheetSetsAnOpenedInstance()
    {
        QFETCH(QString, row);
        QFETCH(int, perThousand);
        ProofDocument document;
        document.sample = QStringLiteral("A");
        document.size = 100;
        document.pageNumber.clear();
        ProofBlock block;
        const FaceFile face = OpenedFace(row);
        QCOMPARE(face.file, Variable());
        block.file = face.file;
        block.index = face.index;
        block.embedding = ProofEmbedding::Outlines;
        document.blocks << block;
        const ProofResult result = MakeProofPdf(document);
        QVERIFY2(!result.pdf.isEmpty(), qPrintable(result.error));
        QVERIFY(result.notSet.isEmpty());
        QTemporaryDir dir;
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("sheet.pdf")), result.pdf));
        // At 72 dpi a point is a pixel, so the sample's em is 100 pixels. With -singlefile the
        // image is plain sheet.png, without a page number in its name, as the next line expects.
        QCOMPARE(Run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      dir.filePath(QStringLiteral("sheet.pdf")), dir.filePath(QStringLiteral("sheet"))})
                     .code,
                 0);
        const QImage sheet(dir.filePath(QStringLiteral("sheet.png")));
        QSize glyph;
        // Goes down the sheet's bands of ink, eight at the most, until a glyph is at least 20
        // pixels tall. Smaller text above the sample is passed over that way.
        for (int band = 0; band < 8 && glyph.height() < 20; ++band)
            glyph = FirstGlyph(sheet, band);
        QVERIFY2(qAbs(glyph.width() - perThousand / 10) <= 1, qPrintable(QString::number(glyph.width())));
    }
};

// Needs QApplication rather than QCoreApplication, because the tests open widgets.
GLYVANTA_TEST_MAIN(OpenedVariableFontsTest, QApplication, PrepareHtmlView(); UseFixtureFonts(Families()))
#include "tst_openedvariablefonts.moc"
