// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/matchcache.h"
#include "enginepictures.h"
#include "fixturefonts.h"
#include "programcopy.h"
#include "ui/htmlview.h"
#include "viewpicture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// A typographic family of four weights (each face draws rectangles of its own width), a Latin
// family, a Japanese family with a Japanese name too, a bitmap family, and a family whose file is
// taken away once fontconfig has read it.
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
    FixtureFamily latin{
        QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    FixtureFamily bitmap{
        QStringLiteral("Fixture Bitmap"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    bitmap.bitmap = true;
    FixtureFamily gone{QStringLiteral("Fixture Gone"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // The same family to fontconfig, which folds U+212A KELVIN SIGN to "k": a bold face named
    // in plain letters, a regular one with the sign.
    FixtureFamily kelvinBold{QStringLiteral("Fixture kelvin 明朝"),
                             {},
                             {QStringLiteral("latin"), QStringLiteral("kanji")},
                             {QStringLiteral("Bold")},
                             {}};
    FixtureFamily kelvin{QStringLiteral("Fixture \u212Aelvin 明朝"),
                         {},
                         {QStringLiteral("latin"), QStringLiteral("kanji")},
                         {QStringLiteral("Regular")},
                         {}};
    return {faces, mincho, latin, bitmap, gone, kelvinBold, kelvin};
}

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using Set = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// The engine's question for a family (as its family look-up asks it): the family, weight, width,
// slant and "scalable", then the configuration's substitutions and fontconfig's defaults.
Pattern EngineQuestion(FcConfig *config, const QString &family, int weight, int slant, bool weak)
{
    Pattern pattern(FcPatternCreate(), &FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8 *>(name.constData());
    if (weak)
        FcPatternAddWeak(pattern.get(), FC_FAMILY, value, FcTrue);
    else
        FcPatternAdd(pattern.get(), FC_FAMILY, value, FcTrue);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// A question of languages only, as the engine asks for its fallback lists (walked to the end).
Pattern FallbackQuestion(FcConfig *config)
{
    Pattern pattern(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The fixture fonts under a configuration that puts a strongly bound family before every other.
FcConfig *BindingConfiguration(const QString &cache)
{
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                            "<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                            "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend_first\" "
                            "binding=\"strong\"><string>Fixture Faces</string></edit></match></fontconfig>\n")
                            .arg(FixtureFontsDirectory().toHtmlEscaped(), cache.toHtmlEscaped());
    FcConfig *config = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.toUtf8().constData()), FcTrue)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// The font a walker of the list takes as the engine's family look-up does: the first scalable
// TrueType or CFF font whose file can be read.
FcPattern *FirstTaken(const FcFontSet *set)
{
    for (int i = 0; set && i < set->nfont; ++i) {
        FcBool scalable = FcFalse;
        FcChar8 *format = nullptr;
        FcChar8 *file = nullptr;
        if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable
            && FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch
            && (std::strcmp(reinterpret_cast<char *>(format), "TrueType") == 0
                || std::strcmp(reinterpret_cast<char *>(format), "CFF") == 0)
            && FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && access(reinterpret_cast<char *>(file), R_OK) == 0)
            return set->fonts[i];
    }
    return nullptr;
}

QString FullName(const FcPattern *font)
{
    FcChar8 *name = nullptr;
    if (!font || FcPatternGetString(font, FC_FULLNAME, 0, &name) != FcResultMatch)
        return QStringLiteral("<none>");
    return QString::fromUtf8(reinterpret_cast<const char *>(name));
}

bool SameList(const FcFontSet *a, const FcFontSet *b)
{
    if (!a || !b || a->nfont != b->nfont)
        return a == b;
    for (int i = 0; i < a->nfont; ++i)
        if (a->fonts[i] != b->fonts[i])
            return false;
    return true;
}

// Past the sorts compared with fontconfig's whole one, so that the narrowed ones are given.
void PassTheCheckedSorts()
{
    const Pattern question = EngineQuestion(nullptr, QStringLiteral("Fixture Latin"), FC_WEIGHT_REGULAR, FC_SLANT_ROMAN,
                                            false);
    for (int i = 0; i < 10; ++i) {
        FcResult result = FcResultNoMatch;
        Set(FamilyFontSort(nullptr, question.get(), FcFalse, nullptr, &result), &FcFontSetDestroy);
    }
}

// Rows of a family at several weights and a slant it lacks, characters its fonts lack, a missing
// family, a Japanese name, a bitmap family and a generic family, each falling back to another.
QString FamilyPage(const QString &size)
{
    QString page = QStringLiteral("<html><body>");
    const char *rows[] = {"font-family: 'Fixture Faces'; font-weight: 300",
                          "font-family: 'Fixture Faces'",
                          "font-family: 'fixture  FACES'; font-weight: 700",
                          "font-family: 'Fixture Faces'; font-weight: 900",
                          "font-family: 'Fixture Faces'; font-style: italic",
                          "font-family: 'Fixture Latin'",
                          "font-family: 'Fixture Mincho'; font-weight: 700",
                          "font-family: 'フィクスチャ明朝'",
                          "font-family: 'fixture kelvin 明朝'",
                          "font-family: 'Fixture Bitmap', 'Fixture Latin'",
                          "font-family: 'Fixture Missing', 'Fixture Faces'",
                          "font-family: sans-serif"};
    for (const char *row : rows)
        page += QStringLiteral("<p style=\"%1; font-size: %2pt\">Aaあ漢</p>\n").arg(QString::fromUtf8(row), size);
    return page + QStringLiteral("</body></html>\n");
}

QList<QImage> RenderPages(const QStringList &sizes)
{
    QWebEngineView view;
    view.resize(500, 900);
    view.show();
    QTemporaryDir dir;
    QList<QImage> pictures;
    for (const QString &size : sizes) {
        const QImage picture = PictureOfPage(view, dir.filePath(size + QStringLiteral(".html")), FamilyPage(size),
                                             true);
        if (picture.isNull())
            return {};
        pictures << picture;
    }
    return pictures;
}

}  // namespace

class FamilySortTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixture Gone's file is removed once fontconfig has listed it: its font is still in the
        // sets, and no walker can take it.
        const Pattern question(FcNameParse(reinterpret_cast<const FcChar8 *>("Fixture Gone")), &FcPatternDestroy);
        FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
        const Set listed(FcFontList(nullptr, question.get(), objects), &FcFontSetDestroy);
        FcObjectSetDestroy(objects);
        QVERIFY(listed && listed->nfont == 1);
        FcChar8 *file = nullptr;
        QVERIFY(FcPatternGetString(listed->fonts[0], FC_FILE, 0, &file) == FcResultMatch);
        QVERIFY(QFile::remove(QString::fromUtf8(reinterpret_cast<char *>(file))));
        PassTheCheckedSorts();
        m_binding = BindingConfiguration(m_cache.path());
    }
    void cleanupTestCase()
    {
        if (m_binding)
            FcConfigDestroy(m_binding);
    }

    // The first font a walker takes is fontconfig's; a sort that is not narrowed is fontconfig's
    // own list, font for font.
    void beginsWithFontconfigsFirstFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("slant");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("characters");
        QTest::addColumn<bool>("narrowed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("fallback");  // a question of languages only, as for the fallback lists
        QTest::addColumn<bool>("binding");  // the configuration that binds Fixture Faces first
        const int regular = FC_WEIGHT_REGULAR;
        const int roman = FC_SLANT_ROMAN;
        QTest::newRow("regular") << QStringLiteral("Fixture Faces") << regular << roman << false << false << false
                                 << true << QStringLiteral("Fixture Faces Regular") << false << false;
        QTest::newRow("bold") << QStringLiteral("Fixture Faces") << int(FC_WEIGHT_BOLD) << roman << false << false
                              << false << true << QStringLiteral("Fixture Faces Bold") << false << false;
        QTest::newRow("black") << QStringLiteral("Fixture Faces") << int(FC_WEIGHT_BLACK) << roman << false << false
                               << false << true << QStringLiteral("Fixture Faces Black") << false << false;
        QTest::newRow("between light and regular")
            << QStringLiteral("Fixture Faces") << int(FC_WEIGHT_BOOK) << roman << false << false << false << true
            << QStringLiteral("Fixture Faces Regular") << false << false;
        QTest::newRow("italic, which the family lacks")
            << QStringLiteral("Fixture Faces") << regular << int(FC_SLANT_ITALIC) << false << false << false << true
            << QStringLiteral("Fixture Faces Regular") << false << false;
        QTest::newRow("case and spaces") << QStringLiteral("FIXTURE  faces") << int(FC_WEIGHT_LIGHT) << roman << false
                                         << false << false << true << QStringLiteral("Fixture Faces Light") << false
                                         << false;
        QTest::newRow("a Japanese family by its English name")
            << QStringLiteral("Fixture Mincho") << int(FC_WEIGHT_BOLD) << roman << false << false << false << true
            << QStringLiteral("Fixture Mincho Bold") << false << false;
        QTest::newRow("a Japanese family by its Japanese name")
            << QStringLiteral("フィクスチャ明朝") << int(FC_WEIGHT_BOLD) << roman << false << false << false << true
            << QStringLiteral("Fixture Mincho Bold") << false << false;
        QTest::newRow("a name that folds to the asked one")
            << QStringLiteral("fixture kelvin 明朝") << regular << roman << false << false << false << true
            << QStringLiteral("Fixture \u212Aelvin 明朝 Regular") << false << false;
        QTest::newRow("the folded name's bold face")
            << QStringLiteral("Fixture Kelvin 明朝") << int(FC_WEIGHT_BOLD) << roman << false << false << false << true
            << QStringLiteral("Fixture kelvin 明朝 Bold") << false << false;
        QTest::newRow("a name with a character that folds")
            << QStringLiteral("Fixture \u212Aelvin 明朝") << regular << roman << false << false << false << false
            << QStringLiteral("Fixture \u212Aelvin 明朝 Regular") << false << false;
        QTest::newRow("missing family") << QStringLiteral("Fixture Missing") << regular << roman << false << false
                                        << false << false << QString() << false << false;
        QTest::newRow("generic family") << QStringLiteral("sans-serif") << regular << roman << false << false << false
                                        << false << QString() << false << false;
        QTest::newRow("weakly bound") << QStringLiteral("Fixture Faces") << regular << roman << true << false << false
                                      << false << QString() << false << false;
        QTest::newRow("trimmed") << QStringLiteral("Fixture Faces") << regular << roman << false << true << false
                                 << false << QStringLiteral("Fixture Faces Regular") << false << false;
        QTest::newRow("characters asked for")
            << QStringLiteral("Fixture Faces") << regular << roman << false << false << true << false
            << QStringLiteral("Fixture Faces Regular") << false << false;
        QTest::newRow("bitmap family") << QStringLiteral("Fixture Bitmap") << regular << roman << false << false
                                       << false << false << QString() << false << false;
        QTest::newRow("family whose file is gone") << QStringLiteral("Fixture Gone") << regular << roman << false
                                                   << false << false << false << QString() << false << false;
        QTest::newRow("a fallback list's question")
            << QString() << regular << roman << false << false << false << false << QString() << true << false;
        QTest::newRow("a fallback list's question, a family bound first")
            << QString() << regular << roman << false << false << false << false
            << QStringLiteral("Fixture Faces Regular") << true << true;
        QTest::newRow("a family asked, another bound first")
            << QStringLiteral("Fixture Latin") << regular << roman << false << false << false << false
            << QStringLiteral("Fixture Faces Regular") << false << true;
    }

    void beginsWithFontconfigsFirstFont()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(int, slant);
        QFETCH(bool, weak);
        QFETCH(bool, trim);
        QFETCH(bool, characters);
        QFETCH(bool, narrowed);
        QFETCH(QString, taken);
        QFETCH(bool, fallback);
        QFETCH(bool, binding);
        FcConfig *config = binding ? m_binding : nullptr;
        QVERIFY(!binding || config);
        const Pattern question = fallback ? FallbackQuestion(config)
                                          : EngineQuestion(config, family, weight, slant, weak);
        FcCharSet *ours = nullptr;
        FcCharSet *theirs = nullptr;
        FcResult ourResult = FcResultNoMatch;
        FcResult theirResult = FcResultNoMatch;
        const int before = NarrowedSorts();
        const Set sorted(FamilyFontSort(config, question.get(), trim, characters ? &ours : nullptr, &ourResult),
                         &FcFontSetDestroy);
        QCOMPARE(NarrowedSorts() - before, narrowed ? 1 : 0);
        const Set own(FcFontSort(config, question.get(), trim, characters ? &theirs : nullptr, &theirResult),
                      &FcFontSetDestroy);
        QVERIFY(sorted && own);
        QCOMPARE(ourResult, theirResult);
        QCOMPARE(FullName(FirstTaken(sorted.get())), FullName(FirstTaken(own.get())));
        QVERIFY(FirstTaken(sorted.get()) == FirstTaken(own.get()));
        if (!taken.isEmpty())
            QCOMPARE(FullName(FirstTaken(own.get())), taken);
        if (narrowed) {
            QCOMPARE(sorted->fonts[0], own->fonts[0]);
            QVERIFY(sorted->nfont < own->nfont);
        } else {
            QVERIFY(SameList(sorted.get(), own.get()));
        }
        if (characters) {
            QVERIFY(ours && theirs && FcCharSetEqual(ours, theirs));
            FcCharSetDestroy(ours);
            FcCharSetDestroy(theirs);
        }
        QVERIFY(FamilySortActive());
    }

    // The engine's pictures of the rows with the sorts narrowed, with fontconfig's own, and with
    // every interposer switched off by the environment: the same pixels.
    void theEngineDrawsTheSamePixels()
    {
        QTemporaryDir dir;
        // Narrowed: the engine's sorts reach the program, and some are given narrowed, none of
        // them (nor of its matches) checked: that was done ahead, as the program does it.
        const QList<QList<QImage>> runs = EnginePictures(
            {QStringLiteral("render"), QStringLiteral("11,27.5,40")},
            {{QStringLiteral("narrowed"), QStringLiteral("narrowed"), false,
              QStringLiteral("sorts=[1-9][0-9]* narrowed=[1-9][0-9]* checked=0$")},
             {QStringLiteral("fontconfig"), QStringLiteral("fontconfig"), false,
              QStringLiteral("sorts=[1-9][0-9]* narrowed=0 ")},
             {QStringLiteral("off"), QStringLiteral("narrowed"), true, QStringLiteral("sorts=0 narrowed=0 ")}},
            0, 2, dir);
        if (QTest::currentTestFailed())
            return;
        const QString differing = DifferingPicture(runs);
        QVERIFY2(differing.isEmpty(), qPrintable(differing));
    }

#ifdef GLYVANTA_PROGRAM
    // In the program itself, the engine's library binds FcFontSort to the program's own.
    void programNarrowsTheEnginesSorts()
    {
        QTemporaryDir dir;
        ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QVERIFY(
            LibraryBindsToProgram(copy, dir, QStringLiteral("libQt6WebEngineCore.so.6"), QStringLiteral("FcFontSort")));
    }
#endif

private:
    QTemporaryDir m_cache;
    FcConfig *m_binding = nullptr;
};

// "render SIZES narrowed|fontconfig PREFIX": the pictures of the page at each size, written to
// PREFIX-0.png ..., then the engine's sorts and how many of them were narrowed.
int Render(const QStringList &arguments)
{
    const bool narrow = arguments[2] == QStringLiteral("narrowed");
    SetFamilySort(narrow);
    int checked = 0;
    if (narrow && FamilySortActive()) {
        // As the program does at start.
        {
            const NarrowingCheckedAhead ahead;
        }
        checked = NarrowedSorts();
    }
    const int asked = EngineSortQueries();
    const int checks = CheckedSorts() + CheckedMatches();
    const QStringList sizes = arguments[1].split(u',');
    const QList<QImage> pictures = RenderPages(sizes);
    if (pictures.size() != sizes.size())
        return 1;
    for (int i = 0; i < pictures.size(); ++i)
        if (!pictures[i].save(arguments[3] + QStringLiteral("-%1.png").arg(i)))
            return 1;
    std::printf("sorts=%d narrowed=%d checked=%d\n", EngineSortQueries() - asked, NarrowedSorts() - checked,
                CheckedSorts() + CheckedMatches() - checks);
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
    FamilySortTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_familysort.moc"
