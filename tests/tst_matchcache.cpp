// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/matchcache.h"
#include "enginepictures.h"
#include "fixturefonts.h"
#include "programcopy.h"
#include "testpage.h"
#include "ui/htmlview.h"
#include "viewpicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// A question as the engine puts it: a name, a size in points, fontconfig's substitutions done.
Pattern Question(const QString &name, double points)
{
    // The temporary byte array lives until the end of this statement, which is enough because
    // FcNameParse makes a pattern of its own.
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(name.toUtf8().constData()));
    FcPatternAddDouble(pattern, FC_SIZE, points);
    // The configuration's rules have to run before the defaults, which fill in only what is still
    // unset, such as the pixel size worked out from the points. A null configuration means the
    // current one.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return Pattern(pattern, &FcPatternDestroy);
}

// The family bound weakly or strongly, beside what else is asked ("lang=ja").
Pattern BoundQuestion(const QString &family, bool strong, const QString &besides, double points)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>((u':' + besides).toUtf8().constData()));
    const QByteArray name = family.toUtf8();
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8 *>(name.constData());
    if (strong)
        FcPatternAdd(pattern, FC_FAMILY, value, FcTrue);
    else
        FcPatternAddWeak(pattern, FC_FAMILY, value, FcTrue);
    FcPatternAddDouble(pattern, FC_SIZE, points);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return Pattern(pattern, &FcPatternDestroy);
}

QString Text(const FcPattern *pattern)
{
    if (!pattern)
        return QStringLiteral("<none>");
    // FcNameUnparse allocates the string, so it is copied into a QString and then given back with
    // FcStrFree. The cast is needed because the function takes a pattern that is not const.
    FcChar8 *text = FcNameUnparse(const_cast<FcPattern *>(pattern));
    const QString result = QString::fromUtf8(reinterpret_cast<const char *>(text));
    FcStrFree(text);
    return result;
}

// The kept answer and fontconfig's own (this file's calls are not the engine's: passed on).
void CompareWithFontconfig(const Pattern &question)
{
    FcResult keptResult = FcResultNoMatch;
    FcResult ownResult = FcResultNoMatch;
    const Pattern kept(KeptFontMatch(nullptr, question.get(), &keptResult), &FcPatternDestroy);
    const Pattern own(FcFontMatch(nullptr, question.get(), &ownResult), &FcPatternDestroy);
    // A failed check here returns from this helper alone, so a caller that goes on to further
    // steps has to ask QTest::currentTestFailed() itself.
    QCOMPARE(keptResult, ownResult);
    // Equal pointers cover the case where both are null; otherwise both must exist before
    // FcPatternEqual may look at them.
    QVERIFY2(kept.get() == own.get() || (kept && own && FcPatternEqual(kept.get(), own.get())),
             qPrintable(Text(kept.get()) + QStringLiteral("\n  fontconfig: ") + Text(own.get())));
}

// The string belongs to the pattern, so it is copied before the pattern can go. No answer, or an
// answer without a file, gives an empty string.
QString File(const Pattern &answer)
{
    FcChar8 *file = nullptr;
    return answer && FcPatternGetString(answer.get(), FC_FILE, 0, &file) == FcResultMatch
        ? QString::fromUtf8(reinterpret_cast<const char *>(file))
        : QString();
}

// Families at several sizes, generic families, and characters the fonts lack.
const QStringList kPageFamilies{QStringLiteral("Fixture Mincho"), QStringLiteral("フィクスチャ明朝"),
                                QStringLiteral("Fixture Latin"),  QStringLiteral("Fixture Kana"),
                                QStringLiteral("sans-serif"),     QStringLiteral("serif"),
                                QStringLiteral("monospace")};
const QString kPageSample = QStringLiteral("Aaあ漢Ω");

// The pictures of the page at each size, after one size that puts every question once.
QList<QImage> RenderPages(const QStringList &sizes)
{
    QWebEngineView view;
    view.resize(500, 700);
    view.show();
    QTemporaryDir dir;
    QList<QImage> pictures;
    for (const QString &size : sizes) {
        const QImage picture = PictureOfPage(view, dir.filePath(size + QStringLiteral(".html")),
                                             PageFile(kPageFamilies, size, kPageSample), false);
        if (picture.isNull())
            return {};
        pictures << picture;
    }
    return pictures;
}

QStringList g_arguments;

}  // namespace

class MatchCacheTest : public QObject
{
    Q_OBJECT
private slots:
    void answersAsFontconfigDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::addColumn<bool>("amongFamily");  // the first answer found among the family's fonts
        QTest::newRow("a family") << QStringLiteral("Fixture Mincho") << 12.0 << 30.0 << true;
        QTest::newRow("its bold face") << QStringLiteral("Fixture Mincho:weight=200") << 9.0 << 47.5 << true;
        QTest::newRow("a light face") << QStringLiteral("fixture latin:weight=50") << 20.0 << 21.0 << true;
        QTest::newRow("a style the family lacks")
            << QStringLiteral("Fixture Gothic:slant=100") << 10.0 << 200.0 << true;
        QTest::newRow("a family with a digit") << QStringLiteral("07Script") << 10.0 << 11.0 << true;
        QTest::newRow("a later family installed")
            << QStringLiteral("No Such Family,Fixture Kana") << 10.0 << 14.0 << false;
        QTest::newRow("a generic family in Japanese") << QStringLiteral("sans-serif:lang=ja") << 15.0 << 16.0 << false;
        QTest::newRow("monospace") << QStringLiteral("monospace") << 8.0 << 72.0 << false;
        QTest::newRow("a family that is not there") << QStringLiteral("No Such Family") << 12.0 << 13.0 << false;
        QTest::newRow("a Japanese name") << QStringLiteral("フィクスチャ明朝") << 11.0 << 33.0 << true;
        QTest::newRow("a pixel size asked") << QStringLiteral("Fixture Kana:pixelsize=17") << 12.0 << 12.0 << true;
        QTest::newRow("characters asked") << QStringLiteral("Fixture Latin:charset=3042") << 12.0 << 13.0 << false;
        QTest::newRow("scalable, as the engine asks")
            << QStringLiteral("Fixture Mincho:scalable=True:weight=200") << 12.0 << 13.0 << true;
        QTest::newRow("a bitmap asked") << QStringLiteral("Fixture Mincho:scalable=False") << 12.0 << 13.0 << false;
        QTest::newRow("a variable font asked")
            << QStringLiteral("Fixture Latin:variable=True") << 12.0 << 13.0 << false;
        QTest::newRow("a foundry asked") << QStringLiteral("Fixture Latin:foundry=none") << 12.0 << 13.0 << false;
    }

    // The second size is answered from what the first kept, and both as fontconfig answers; the
    // first from the family's own fonts where fontconfig's choice must be one of them.
    void answersAsFontconfigDoes()
    {
        QFETCH(QString, name);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, amongFamily);
        // The counters run on through the whole process, so each check compares with the value
        // read just before its question.
        const int narrowed = NarrowedMatches();
        CompareWithFontconfig(Question(name, first));
        QCOMPARE(NarrowedMatches(), narrowed + (amongFamily ? 1 : 0));
        // CompareWithFontconfig cannot end this test by itself. Without this check the second
        // question would be put after the first had already failed.
        if (QTest::currentTestFailed())
            return;
        const int kept = KeptMatchAnswers();
        CompareWithFontconfig(Question(name, second));
        // Exactly one more kept answer: the second question must neither miss the cache nor be
        // counted twice.
        QCOMPARE(KeptMatchAnswers(), kept + 1);
    }

    void bindingsAreAskedApart_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("besides");
        QTest::addColumn<bool>("strongFirst");
        QTest::newRow("weak, then strong, before a language")
            << QStringLiteral("Fixture Latin") << QStringLiteral("lang=ja") << false;
        QTest::newRow("strong, then weak, before a language")
            << QStringLiteral("Fixture Latin") << QStringLiteral("lang=ja") << true;
        QTest::newRow("weak, then strong, before a PostScript name")
            << QStringLiteral("Fixture Latin") << QStringLiteral("postscriptname=FixtureKana-Regular") << false;
        QTest::newRow("strong, then weak, before a PostScript name")
            << QStringLiteral("Fixture Latin") << QStringLiteral("postscriptname=FixtureKana-Regular") << true;
    }

    // The same question but for the family's binding, at the same size: fontconfig weighs a weak
    // family after the language and the PostScript name, a strong one before them, and so must
    // the cache.
    void bindingsAreAskedApart()
    {
        QFETCH(QString, family);
        QFETCH(QString, besides);
        QFETCH(bool, strongFirst);
        const Pattern first = BoundQuestion(family, strongFirst, besides, 12);
        const Pattern second = BoundQuestion(family, !strongFirst, besides, 12);
        FcResult result = FcResultNoMatch;
        const QString firstFile = File(Pattern(FcFontMatch(nullptr, first.get(), &result), &FcPatternDestroy));
        const QString secondFile = File(Pattern(FcFontMatch(nullptr, second.get(), &result), &FcPatternDestroy));
        QVERIFY2(firstFile != secondFile, qPrintable(firstFile));  // the binding decides here
        CompareWithFontconfig(first);
        CompareWithFontconfig(second);
    }

    // Bitmap strikes of one family: the pixel size chooses the face, and the cache follows it.
    void strikesAreChosenByTheirSize()
    {
        QTemporaryDir dir;
        QJsonArray strikes;
        for (const int pixels : {10, 20})
            strikes.append(QJsonObject{{QStringLiteral("family"), QStringLiteral("Fixture Strike")},
                                       {QStringLiteral("bitmap"), true},
                                       {QStringLiteral("pixels"), pixels}});
        QFile json(dir.filePath(QStringLiteral("strikes.json")));
        QVERIFY(json.open(QIODevice::WriteOnly) && json.write(QJsonDocument(strikes).toJson()) > 0);
        json.close();
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(GLYVANTA_FIXTURE_FONTS_SCRIPT), dir.path(), json.fileName()}),
                 0);
        for (const QString &file : QDir(dir.filePath(QStringLiteral("fonts"))).entryList({QStringLiteral("*.bdf")}))
            QVERIFY(FcConfigAppFontAddFile(
                nullptr,
                reinterpret_cast<const FcChar8 *>(
                    QFile::encodeName(dir.filePath(QStringLiteral("fonts/") + file)).constData())));

        QStringList files;
        for (const double pixels : {10.0, 20.0, 10.0, 20.0, 14.0}) {
            const Pattern question = Question(QStringLiteral("Fixture Strike:pixelsize=%1").arg(pixels), 12);
            CompareWithFontconfig(question);
            FcResult result = FcResultNoMatch;
            files << File(Pattern(KeptFontMatch(nullptr, question.get(), &result), &FcPatternDestroy));
        }
        QCOMPARE(files[0], files[2]);
        QCOMPARE(files[1], files[3]);
        QVERIFY2(files[0] != files[1], qPrintable(files.join(u',')));
        // Outline fonts at a new size are still answered as fontconfig does.
        CompareWithFontconfig(Question(QStringLiteral("Fixture Mincho"), 61));
        FcConfigAppFontClear(nullptr);
    }

    // The engine's pictures of a page of fixture fonts are the same with the cache and without it.
    void theEngineDrawsTheSamePixels()
    {
        QTemporaryDir dir;
        // The last with the cache asked for but every interposer switched off by the environment;
        // the engine still asks through the program's function, and fontconfig answers.
        const QString unkept = QStringLiteral("queries=[1-9][0-9]* kept=0 narrowed=0");
        const QList<QList<QImage>> runs = EnginePictures(
            {QStringLiteral("render"), QStringLiteral("9,13,27.5,40")},
            {{QStringLiteral("kept"), QStringLiteral("kept"), false, QStringLiteral("kept=[1-9]")},
             {QStringLiteral("fontconfig"), QStringLiteral("fontconfig"), false, unkept},
             {QStringLiteral("off"), QStringLiteral("kept"), true, unkept}},
            1, 3, dir);
        if (QTest::currentTestFailed())
            return;
        const QString differing = DifferingPicture(runs);
        QVERIFY2(differing.isEmpty(), qPrintable(differing));
    }

    // In the program itself, the engine's library binds FcFontMatch to the program's own.
    void programHoldsTheCache()
    {
        QTemporaryDir dir;
        ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QVERIFY(LibraryBindsToProgram(copy, dir, QStringLiteral("libQt6WebEngineCore.so.6"),
                                      QStringLiteral("FcFontMatch")));
    }
};

// "render SIZES kept|fontconfig PREFIX": the pictures of the page at each size but the first,
// written to PREFIX-1.png ..., then the number of answers kept.
int Render(const QStringList &arguments)
{
    const QStringList sizes = arguments[1].split(u',');
    SetMatchCache(arguments[2] == QStringLiteral("kept"));
    const QList<QImage> pictures = RenderPages(sizes);
    if (pictures.size() != sizes.size())
        return 1;
    for (int i = 1; i < pictures.size(); ++i)
        if (!pictures[i].save(arguments[3] + QStringLiteral("-%1.png").arg(i)))
            return 1;
    std::printf("queries=%d kept=%d narrowed=%d\n", EngineMatchQueries(), KeptMatchAnswers(), NarrowedMatches());
    return 0;
}

int main(int argc, char *argv[])
{
    // The fixture fonts are put in place before QApplication is made, in the child as in the
    // parent, so both runs draw from the same set.
    if (!UseFixtureFonts())
        return 1;
    // Sends the standard paths to test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    PrepareHtmlView();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // Only the exact form used by theEngineDrawsTheSamePixels leads to Render; other arguments go
    // to QTest, so a single test can still be picked by name.
    if (arguments.size() == 4 && arguments[0] == QStringLiteral("render"))
        return Render(arguments);
    MatchCacheTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_matchcache.moc"
