// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/namedlist.h"
#include "enginepictures.h"
#include "fixturefonts.h"
#include "programcopy.h"
#include "ui/htmlview.h"
#include "viewpicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

// Faces named by full and PostScript names (each drawing rectangles of its own width), a
// Japanese family whose full names are Japanese too, and a family whose name folds to plain
// ASCII only in fontconfig's comparison (U+212A KELVIN SIGN is "k").
QList<FixtureFamily> Families()
{
    FixtureFamily faces{
        QStringLiteral("Fixture Faces"),
        {},
        {QStringLiteral("latin")},
        {QStringLiteral("Black"), QStringLiteral("Bold"), QStringLiteral("Light"), QStringLiteral("Regular")},
        {}};
    faces.typographic = true;
    FixtureFamily mincho{QStringLiteral("Fixture Mincho"),
                         QStringLiteral("フィクスチャ明朝"),
                         {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                         {QStringLiteral("Bold"), QStringLiteral("Regular")},
                         {}};
    FixtureFamily kelvin{
        QStringLiteral("Fixture \u212Aelvin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    FixtureFamily latin{
        QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    return {faces, mincho, kelvin, latin};
}

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using Objects = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using Set = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

QString Text(const FcFontSet *set)
{
    if (!set)
        return QStringLiteral("<none>");
    QStringList fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8 *text = FcNameUnparse(set->fonts[i]);
        fonts << QString::fromUtf8(reinterpret_cast<const char *>(text));
        FcStrFree(text);
    }
    return fonts.join(QStringLiteral(" | "));
}

// The page of face rows as the program's face rules give them: each row's name an @font-face of
// the face's full and PostScript names; a name no font has, then a Japanese full name.
QString FacePage(const QString &size)
{
    const QString rules = QStringLiteral(
        "@font-face { font-family: 'Row Bold'; src: local('Fixture Faces Bold'), local('FixtureFaces-Bold'); font-weight: 700; }\n"
        "@font-face { font-family: 'Row Black'; src: local('fixture faces black'), local('FixtureFaces-Black'); font-weight: 900; }\n"
        "@font-face { font-family: 'Row Light'; src: local('FixtureFaces-Light'); font-weight: 300; }\n"
        "@font-face { font-family: 'Row Missing'; src: local('Fixture Faces Heavy'); }\n"
        "@font-face { font-family: 'Row Mincho'; src: local('フィクスチャ明朝 Bold'); font-weight: 700; }\n"
        "@font-face { font-family: 'Row Kelvin'; src: local('Fixture Kelvin Regular'); }\n");
    QString page = QStringLiteral("<html><head><style>%1</style></head><body>").arg(rules);
    for (const char *row : {"Row Bold", "Row Black", "Row Light", "Row Missing", "Row Mincho", "Row Kelvin"})
        page += QStringLiteral("<p style=\"font-family: '%1', 'Fixture Latin'; font-size: %2pt\">Aaあ漢</p>\n")
                    .arg(QString::fromLatin1(row), size);
    return page + QStringLiteral("</body></html>\n");
}

// The pictures of the page at each size but the first, the engine's answers for the first kept.
QList<QImage> RenderPages(const QStringList &sizes)
{
    QWebEngineView view;
    view.resize(500, 600);
    view.show();
    QTemporaryDir dir;
    QList<QImage> pictures;
    for (const QString &size : sizes) {
        const QImage picture = PictureOfPage(view, dir.filePath(size + QStringLiteral(".html")), FacePage(size), true);
        if (picture.isNull())
            return {};
        pictures << picture;
    }
    return pictures.mid(1);
}

}  // namespace

class NamedListTest : public QObject
{
    Q_OBJECT
private slots:
    // Each list as fontconfig's own (this file's calls are not the engine's: passed on), font
    // for font in the same order; -1: any number of fonts.
    void listsAsFontconfigDoes_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<int>("fonts");
        QTest::addColumn<bool>("narrowed");
        const QString engine = QStringLiteral("file,index");
        QTest::newRow("PostScript name") << QStringLiteral(":postscriptname=FixtureFaces-Bold:scalable=True") << engine
                                         << 1 << true;
        QTest::newRow("full name") << QStringLiteral(":fullname=Fixture Faces Bold:scalable=True") << engine << 1
                                   << true;
        QTest::newRow("case and spaces") << QStringLiteral(":fullname=FIXTURE  faces bOLD") << engine << 1 << true;
        QTest::newRow("full name asked as PostScript name")
            << QStringLiteral(":postscriptname=Fixture Faces Bold") << engine << 0 << true;
        QTest::newRow("no such face") << QStringLiteral(":fullname=Fixture Faces Heavy:scalable=True") << engine << 0
                                      << true;
        QTest::newRow("folds to the Kelvin sign")
            << QStringLiteral(":fullname=Fixture kelvin Regular") << engine << 1 << true;
        QTest::newRow("Japanese full name")
            << QStringLiteral(":fullname=フィクスチャ明朝 Bold") << engine << 1 << false;
        QTest::newRow("two names") << QStringLiteral(":fullname=Fixture Faces Bold,Fixture Faces Light") << engine << 0
                                   << true;
        QTest::newRow("with a family") << QStringLiteral("Fixture Faces:postscriptname=FixtureFaces-Light") << engine
                                       << 1 << true;
        QTest::newRow("not scalable") << QStringLiteral(":fullname=Fixture Faces Bold:scalable=False") << engine << 0
                                      << true;
        QTest::newRow("names listed") << QStringLiteral(":postscriptname=FixtureFaces-Black")
                                      << QStringLiteral("family,style,fullname,postscriptname,weight") << 1 << true;
        QTest::newRow("every object") << QStringLiteral(":fullname=Fixture Faces Regular") << QString() << 1 << true;
        QTest::newRow("no name asked") << QStringLiteral(":scalable=True") << engine << -1 << false;
        QTest::newRow("a family only") << QStringLiteral("Fixture Faces") << QStringLiteral("family,style") << -1
                                       << false;
    }
    void listsAsFontconfigDoes()
    {
        QFETCH(QString, question);
        QFETCH(QString, objects);
        QFETCH(int, fonts);
        QFETCH(bool, narrowed);
        const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8 *>(question.toUtf8().constData())),
                              &FcPatternDestroy);
        QVERIFY(pattern);
        Objects set(FcObjectSetCreate(), &FcObjectSetDestroy);
        for (const QString &object : objects.split(u',', Qt::SkipEmptyParts))
            FcObjectSetAdd(set.get(), object.toLatin1().constData());
        FcObjectSet *asked = objects.isEmpty() ? nullptr : set.get();
        // Past the lists compared with fontconfig's whole one, so that the narrowed one is seen.
        for (int i = 0; i < 10; ++i)
            Set(NamedFontList(nullptr, pattern.get(), asked), &FcFontSetDestroy);
        const int before = NarrowedLists();
        const Set named(NamedFontList(nullptr, pattern.get(), asked), &FcFontSetDestroy);
        QCOMPARE(NarrowedLists() - before, narrowed ? 1 : 0);
        const Set own(FcFontList(nullptr, pattern.get(), asked), &FcFontSetDestroy);
        QVERIFY(named && own);
        QVERIFY2(Text(named.get()) == Text(own.get()),
                 qPrintable(Text(named.get()) + QStringLiteral("\n  fontconfig: ") + Text(own.get())));
        for (int i = 0; i < own->nfont; ++i)
            QVERIFY(FcPatternEqual(named->fonts[i], own->fonts[i]));
        if (fonts >= 0)
            QCOMPARE(own->nfont, fonts);
        QVERIFY(NamedListActive());
    }

    // The engine's pictures of the face rows with the lists narrowed, with fontconfig's own, and
    // with every interposer switched off by the environment: the same pixels.
    void theEngineDrawsTheSamePixels()
    {
        QTemporaryDir dir;
        // The engine asks through the program's function in every run; only the first narrows.
        const QList<QList<QImage>> runs = EnginePictures({QStringLiteral("render"), QStringLiteral("9,13,27.5,40")},
                                                         {{QStringLiteral("narrowed"), QStringLiteral("narrowed"),
                                                           false, QStringLiteral("queries=[1-9][0-9]* narrowed=[1-9]")},
                                                          {QStringLiteral("fontconfig"), QStringLiteral("fontconfig"),
                                                           false, QStringLiteral("queries=[1-9][0-9]* narrowed=0")},
                                                          {QStringLiteral("off"), QStringLiteral("narrowed"), true,
                                                           QStringLiteral("queries=[1-9][0-9]* narrowed=0")}},
                                                         1, 3, dir);
        if (QTest::currentTestFailed())
            return;
        const QString differing = DifferingPicture(runs);
        QVERIFY2(differing.isEmpty(), qPrintable(differing));
    }

#ifdef GLYVANTA_PROGRAM
    // In the program itself, the engine's library binds FcFontList to the program's own.
    void programNarrowsTheEnginesLists()
    {
        QTemporaryDir dir;
        ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QVERIFY(
            LibraryBindsToProgram(copy, dir, QStringLiteral("libQt6WebEngineCore.so.6"), QStringLiteral("FcFontList")));
    }
#endif
};

// "render SIZES narrowed|fontconfig PREFIX": the pictures of the page at each size but the first,
// written to PREFIX-1.png ..., then the engine's lists asked and narrowed.
int Render(const QStringList &arguments)
{
    SetNamedList(arguments[2] == QStringLiteral("narrowed"));
    const QStringList sizes = arguments[1].split(u',');
    const QList<QImage> pictures = RenderPages(sizes);
    if (pictures.size() != sizes.size() - 1)
        return 1;
    for (int i = 0; i < pictures.size(); ++i)
        if (!pictures[i].save(arguments[3] + QStringLiteral("-%1.png").arg(i + 1)))
            return 1;
    std::printf("queries=%d narrowed=%d\n", EngineListQueries(), NarrowedLists());
    return 0;
}

int main(int argc, char *argv[])
{
    if (!UseFixtureFonts(Families()))
        return 1;
    QStandardPaths::setTestModeEnabled(true);
    PrepareHtmlView();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 4 && arguments[0] == QStringLiteral("render"))
        return Render(arguments);
    NamedListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_namedlist.moc"
