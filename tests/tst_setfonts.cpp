// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/setfonts.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

// Checks how a font saved in a set is matched again to the rows of a font list. A fixed library of
// rows is built in memory; the tests look saved fonts up in it with FindSetFonts, save its rows
// with SetFontOfRow and gather a family's rows with FamilyRowsByWeight. A lookup tries the
// PostScript name first, then file and index, then family and style, while a row's name serves a
// font that has none of these facts. The kind of match is declared as a meta type so that it can
// be a column of the test data.
Q_DECLARE_METATYPE(SetFontFound)

namespace {

// An empty family stands for a face whose row already bears the family's name; a face listed under
// a longer row name, such as "Noto Serif CJK JP Light", has to give its family here.
FaceFacts Face(const QString &family, const QString &style, const QString &postscript, const QString &file, int index,
               int weight, bool italic = false)
{
    FaceFacts face;
    face.family = family;
    face.style = style;
    face.postscriptName = postscript;
    face.file = file;
    face.index = index;
    face.weight = weight;
    face.italic = italic;
    return face;
}

// The styles are taken from the faces in the same order, so the details and the faces of a row
// agree.
ListedFamily Row(const QString &name, QList<FaceFacts> faces, QStringList otherNames = {})
{
    ListedFamily row;
    row.details.name = name;
    row.details.otherNames = otherNames;
    for (const FaceFacts &face : faces)
        row.details.styles << face.style;
    row.faces = faces;
    return row;
}

// Rows as a library of faces gives them: a family's faces as rows of their own, out of weight
// order, with the same family under its Japanese name, and a look-alike family.
ListFontSource Library()
{
    // One collection file holds faces of several rows, told apart by index alone: 0 and 1 are the
    // regular row's, 2 the Korean one's, 4 Light, 6 ExtraLight and 8 Black.
    const QString noto = QStringLiteral("/f/NotoSerifCJK.ttc");
    // The order of the rows matters. "Copy of Noto" has the same PostScript name as the regular
    // row and must stay below it, since the tests expect the first of the two to be found. 源ノ明朝
    // and its Heavy row are joined only by "Source Han Serif", another name of the first and the
    // face's family in the second.
    return ListFontSource(QList<ListedFamily>{
        Row(QStringLiteral("Noto Serif CJK JP Black"),
            {Face(QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Black"), QStringLiteral("NotoSerifCJKjp-Black"),
                  noto, 8, 900)}),
        Row(QStringLiteral("Noto Serif CJK JP"),
            {Face({}, QStringLiteral("Regular"), QStringLiteral("NotoSerifCJKjp-Regular"), noto, 0, 400),
             Face({}, QStringLiteral("Bold"), QStringLiteral("NotoSerifCJKjp-Bold"), noto, 1, 700)}),
        Row(QStringLiteral("Noto Serif CJK JP Light"),
            {Face(QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Light"), QStringLiteral("NotoSerifCJKjp-Light"),
                  noto, 4, 300)}),
        Row(QStringLiteral("Noto Serif CJK KR"),
            {Face({}, QStringLiteral("Regular"), QStringLiteral("NotoSerifCJKkr-Regular"), noto, 2, 400)}),
        Row(QStringLiteral("Noto Serif CJK JP ExtraLight"),
            {Face(QStringLiteral("Noto Serif CJK JP"), QStringLiteral("ExtraLight"),
                  QStringLiteral("NotoSerifCJKjp-ExtraLight"), noto, 6, 200)}),
        Row(QStringLiteral("源ノ明朝"),
            {Face({}, QStringLiteral("Regular"), QStringLiteral("SourceHanSerif-Regular"), QStringLiteral("/f/shs.otf"),
                  0, 400)},
            {QStringLiteral("Source Han Serif")}),
        Row(QStringLiteral("源ノ明朝 Heavy"),
            {Face(QStringLiteral("Source Han Serif"), QStringLiteral("Heavy"), QStringLiteral("SourceHanSerif-Heavy"),
                  QStringLiteral("/f/shs-h.otf"), 0, 900)}),
        Row(QStringLiteral("Copy of Noto"),
            {Face({}, QStringLiteral("Regular"), QStringLiteral("NotoSerifCJKjp-Regular"),
                  QStringLiteral("/g/copy.otf"), 0, 400)}),
    });
}

// The arguments fill SetFont in the order of its members. Most are strings, so two of them swapped
// would still compile and give a wrong font. An empty string leaves that fact out of the search.
SetFont Font(const QString &row, const QString &family, const QString &style, const QString &postscript,
             const QString &file, int index)
{
    return SetFont{row, family, style, postscript, file, index};
}

}  // namespace

class SetFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<SetFont>("font");
        QTest::addColumn<QString>("row");
        QTest::addColumn<SetFontFound>("how");
        const QString noto = QStringLiteral("/f/NotoSerifCJK.ttc");
        // Row, family, style, file and index are all wrong here, so the PostScript name has to be
        // enough by itself.
        QTest::newRow("PostScript name, though its row was renamed")
            << Font(QStringLiteral("Old Row Name"), QStringLiteral("X"), QStringLiteral("Y"),
                    QStringLiteral("NotoSerifCJKjp-Light"), QStringLiteral("/old/place.ttc"), 9)
            << QStringLiteral("Noto Serif CJK JP Light") << SetFontFound::ByPostScript;
        QTest::newRow("the same font twice: the first row")
            << Font({}, {}, {}, QStringLiteral("NotoSerifCJKjp-Regular"), {}, 0) << QStringLiteral("Noto Serif CJK JP")
            << SetFontFound::ByPostScript;
        QTest::newRow("PostScript name gone: file and index")
            << Font({}, {}, {}, QStringLiteral("Renamed-PS"), noto, 2) << QStringLiteral("Noto Serif CJK KR")
            << SetFontFound::ByFile;
        // No face of the file has index 99, so the file does not decide. Family and style then
        // match without regard to case, and the family is the face's, not the row's longer name.
        QTest::newRow("file with another index: family and style")
            << Font({}, QStringLiteral("noto serif cjk jp"), QStringLiteral("black"), {}, noto, 99)
            << QStringLiteral("Noto Serif CJK JP Black") << SetFontFound::ByFamilyStyle;
        // The row is called 源ノ明朝 and its face names no family, so the match has to come from the
        // row's other names.
        QTest::newRow("family by another of its names")
            << Font({}, QStringLiteral("Source Han Serif"), QStringLiteral("Regular"), QStringLiteral("Gone-PS"),
                    QStringLiteral("/gone.otf"), 0)
            << QStringLiteral("源ノ明朝") << SetFontFound::ByFamilyStyle;
        QTest::newRow("a row's name alone") << Font(QStringLiteral("源ノ明朝 Heavy"), {}, {}, {}, {}, 0)
                                            << QStringLiteral("源ノ明朝 Heavy") << SetFontFound::ByRow;
        // A row of this name is in the library, yet it must not be taken: the saved facts describe
        // some other font, and the name alone counts only when there are none.
        QTest::newRow("a row's name with facts that are gone")
            << Font(QStringLiteral("源ノ明朝 Heavy"), QStringLiteral("Gone"), QStringLiteral("Regular"),
                    QStringLiteral("Gone-PS"), {}, 0)
            << QString() << SetFontFound::Missing;
        QTest::newRow("nothing of it") << Font(QStringLiteral("Gone"), QStringLiteral("Gone"),
                                               QStringLiteral("Regular"), QStringLiteral("Gone-Regular"),
                                               QStringLiteral("/nowhere.ttf"), 0)
                                       << QString() << SetFontFound::Missing;
    }

    void find()
    {
        QFETCH(SetFont, font);
        QFETCH(QString, row);
        QFETCH(SetFontFound, how);
        const ListFontSource fonts = Library();
        const QList<SetFontResult> found = FindSetFonts({font}, fonts, true);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].how, how);
        QCOMPARE(found[0].row, row);
    }

    // A file that is there and not among the rows is opened before family and style are asked.
    void fileToOpen()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("new.ttf"));
        // These bytes are no font, so the lookup has to answer from the file being there, without
        // reading a face from it.
        QVERIFY(WriteAll(file, "font"));
        const ListFontSource fonts = Library();
        const SetFont font = Font({}, QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Light"),
                                  QStringLiteral("New-PS"), file, 0);
        QCOMPARE(FindSetFonts({font}, fonts, true).at(0).how, SetFontFound::FileToOpen);
        // With the last argument false no file is offered for opening, and the same font goes on
        // to family and style.
        QCOMPARE(FindSetFonts({font}, fonts, false).at(0).row, QStringLiteral("Noto Serif CJK JP Light"));
        const QString fifo = dir.filePath(QStringLiteral("fifo.ttf"));
        QVERIFY(MakeSpecialFile(QStringLiteral("fifo"), fifo, {}));
        // A FIFO exists under its path but is no regular file, and opening one to read can block
        // until something writes to it. It must come back as missing, not as a file to open.
        QCOMPARE(FindSetFonts({Font({}, {}, {}, {}, fifo, 0)}, fonts, true).at(0).how, SetFontFound::Missing);
    }

    // What a ticked row is saved as finds that row again.
    void rowSavedAndFound()
    {
        const ListFontSource fonts = Library();
        for (int i = 0; i < fonts.FontCount(); ++i) {
            const QString row = fonts.FontName(i);
            const SetFont saved = SetFontOfRow(fonts, row);
            QVERIFY(!saved.postscript.isEmpty());
            const SetFontResult found = FindSetFonts({saved}, fonts, true).at(0);
            // The copy's PostScript name is the first row's: it is found by the same font.
            QCOMPARE(found.row, row == QLatin1String("Copy of Noto") ? QStringLiteral("Noto Serif CJK JP") : row);
        }
        // The row's name ends in "Light", but what is saved is the face's own family, with the
        // style apart and the index within the collection.
        const SetFont light = SetFontOfRow(fonts, QStringLiteral("Noto Serif CJK JP Light"));
        QCOMPARE(light.family, QStringLiteral("Noto Serif CJK JP"));
        QCOMPARE(light.style, QStringLiteral("Light"));
        QCOMPARE(light.index, 4);
        // The face gives no family here, so the row's name is saved as the family.
        QCOMPARE(SetFontOfRow(fonts, QStringLiteral("Noto Serif CJK JP")).family, QStringLiteral("Noto Serif CJK JP"));
    }

    void familyByWeight_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("rows");
        // Sorted by weight these are 200, 300, 400 and 900. The regular row also has a Bold face
        // of 700, which leaves its place between Light and Black unchanged. The Korean row and
        // "Copy of Noto" are other families and stay out, though the copy shares a PostScript
        // name.
        const QStringList noto{QStringLiteral("Noto Serif CJK JP ExtraLight"),
                               QStringLiteral("Noto Serif CJK JP Light"), QStringLiteral("Noto Serif CJK JP"),
                               QStringLiteral("Noto Serif CJK JP Black")};
        QTest::newRow("from the regular row") << QStringLiteral("Noto Serif CJK JP") << noto;
        QTest::newRow("from the heaviest") << QStringLiteral("Noto Serif CJK JP Black") << noto;
        // Asked from the Heavy row, whose family is "Source Han Serif", the search has to reach
        // 源ノ明朝 through its other name; 400 then comes before 900.
        QTest::newRow("by the family's other name")
            << QStringLiteral("源ノ明朝 Heavy")
            << QStringList{QStringLiteral("源ノ明朝"), QStringLiteral("源ノ明朝 Heavy")};
        QTest::newRow("a family of one") << QStringLiteral("Noto Serif CJK KR")
                                         << QStringList{QStringLiteral("Noto Serif CJK KR")};
        // An unknown name gives an empty list, not a list of that name alone.
        QTest::newRow("not a row") << QStringLiteral("Gone") << QStringList();
    }

    void familyByWeight()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, rows);
        QCOMPARE(FamilyRowsByWeight(Library(), row), rows);
    }
};

GLYVANTA_TEST_MAIN(SetFontsTest, QCoreApplication, )
#include "tst_setfonts.moc"
