// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/startanswers.h"
#include "core/logging.h"
#include "fixturefonts.h"
#ifdef GLYVANTA_PROGRAM
#include "programcopy.h"
#endif
#include "testmain.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Checks that the answers asked ahead for Qt's font questions equal what fontconfig itself gives,
// are handed out once, and are refused to a question that differs. The asking starts in
// initTestCase, so the test methods draw on one stock of answers and one count of those taken. Qt
// Test runs them as declared, and that order matters: the refusals take nothing, then the list
// goes, then the sorts but one, and the leftover sort serves the test of changed fonts. With
// GLYVANTA_PROGRAM defined, two more tests look at the symbols of the built program.
struct SetDeleter
{
    // The patterns in a set go with it, so a pointer from fonts[] must not outlive its Set.
    // unique_ptr skips this call for a null set.
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};
using Set = std::unique_ptr<FcFontSet, SetDeleter>;
struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct ObjectsDeleter
{
    void operator()(FcObjectSet *objects) const { FcObjectSetDestroy(objects); }
};
using Objects = std::unique_ptr<FcObjectSet, ObjectsDeleter>;

// The objects as Qt's database asks them, in an order of the test's choosing: fontconfig keeps
// an object set in the order of its strings' addresses, which differs from process to process.
Objects ObjectsInOrder(std::vector<std::string> names)
{
    // The object set keeps strings of its own, so the names may go when this returns.
    Objects objects(FcObjectSetCreate());
    for (const std::string &name : names)
        FcObjectSetAdd(objects.get(), name.c_str());
    return objects;
}

// Where the two lists differ: the first index, or -1 when they hold the same fonts in the same
// order, value for value.
int FirstDifference(const FcFontSet *a, const FcFontSet *b)
{
    // A missing list counts as a difference at 0, even when both are missing: a test that expects
    // -1 then fails instead of passing on two nulls.
    if (!a || !b)
        return 0;
    // Runs to the longer length and checks the index against both before reading: lists of 3 and 5
    // fonts that agree on the first 3 give 3.
    for (int i = 0; i < std::max(a->nfont, b->nfont); ++i)
        if (i >= a->nfont || i >= b->nfont || !SameQuestion(a->fonts[i], b->fonts[i]))
            return i;
    return -1;
}

// Untrimmed and without the characters, as the early sorts are asked for. The result code is
// dropped, since a failed sort shows as a null set in FirstDifference.
Set FontconfigsSort(FcPattern *question)
{
    FcResult result = FcResultNoMatch;
    return Set(FcFontSort(nullptr, question, FcFalse, nullptr, &result));
}

// Flattens the groups to text such as "a/4,b/1", family and number of faces, so that a failed
// comparison prints both sides. Which faces they are is not compared.
QString FamiliesOf(const SortedFamilies &grouped)
{
    QStringList names;
    for (const SortedFamilies::Family &family : grouped.families)
        names << QString::fromStdString(family.folded) + QLatin1Char('/') + QString::number(family.faces.size());
    return names.join(QLatin1Char(','));
}

// What the code under test writes on standard error meanwhile.
template <typename Work>
QString StandardError(Work work)
{
    QTemporaryFile file;
    // The work is not run then, and this text equals no line a test expects.
    if (!file.open())
        return QStringLiteral("(no file)");
    std::fflush(stderr);
    // Keeps the real standard error on a spare descriptor. Until it is put back, descriptor 2 is
    // the file for the whole process, other threads included.
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    work();
    // Before the descriptor is put back, or buffered text would go to the real standard error.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // Descriptor 2 was a duplicate of the file's and shares its offset, which the writes have left
    // at the end; reading from there would give nothing.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

QList<FixtureFamily> Fonts()
{
    QList<FixtureFamily> families = StandardFixtureFonts();
    // Letter and number together keep the names apart: 0 gives "Plenty A0", 27 "Plenty B1", 299
    // "Plenty N11".
    for (int i = 0; i < 300; ++i)  // a list large enough to be destroyed on the other thread
        families << FixtureFamily{QStringLiteral("Plenty %1").arg(QChar(u'A' + i % 26)) + QString::number(i / 26),
                                  {},
                                  {QStringLiteral("latin")},
                                  {QStringLiteral("Regular")},
                                  {}};
    FixtureFamily later{
        QStringLiteral("Fixture Added Later"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Its file is written but kept from fontconfig, until changedFontsGetNone adds it by hand.
    later.installed = false;
    families << later;
    return families;
}

}  // namespace

// The count of answers taken runs on through all the tests, so each reads it first and compares
// with that, not with a fixed number.
class StartAnswersTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrintOwnLinesPlain();  // as the program does, for the lines checked on standard error
        // Before anything that takes an answer, and before changedFontsGetNone adds its font,
        // which must come later than the asking.
        AskAheadForQt();
    }

    // Behind handing one list to a question whose objects are in another order.
    void objectOrderLeavesTheListAsItIs()
    {
        // Calls FcFontList and not TakeEarlyList, so the early list is still there for
        // listIsFontconfigsOwn.
        std::vector<std::string> names = QtListObjects();
        const Pattern everything(FcPatternCreate());
        const Set sorted(FcFontList(nullptr, everything.get(), ObjectsInOrder(names).get()));
        // The empty pattern matches every font, and the fixtures alone have 300 "Plenty" families;
        // a shorter list would mean they are not in use.
        QVERIFY(sorted && sorted->nfont > 300);
        for (int turn = 0; turn < 4; ++turn) {
            // The changes add up from turn to turn. Of eight names abcdefgh the first turn makes
            // defghabc, then cbahgfed. The last turn rotates by 6, so at least six names are
            // needed.
            std::rotate(names.begin(), names.begin() + 3 + turn, names.end());
            std::reverse(names.begin() + turn, names.end());
            const Set other(FcFontList(nullptr, everything.get(), ObjectsInOrder(names).get()));
            QCOMPARE(FirstDifference(sorted.get(), other.get()), -1);
        }
    }

    void otherQuestionsGetNone_data()
    {
        // The text steers the test: its start picks list or sort, its ending the one change made.
        // A new row needs a matching ending below, or Qt's own question is asked and takes an
        // answer.
        QTest::addColumn<QString>("question");
        QTest::newRow("a list of some fonts") << "list: family DejaVu Sans";
        QTest::newRow("a list with one object less") << "list: no charset";
        QTest::newRow("a list with one object more") << "list: file and fullname";
        QTest::newRow("a sort of a named family") << "sort: family Fixture Mincho";
        QTest::newRow("a sort trimmed") << "sort: trim";
        QTest::newRow("a sort with its characters asked") << "sort: csp";
        QTest::newRow("a sort as Qt asks but italic") << "sort: italic";
    }
    void otherQuestionsGetNone()
    {
        QFETCH(QString, question);
        const int taken = EarlyAnswersTaken();
        FcFontSet *answer = nullptr;
        if (question.startsWith(QLatin1String("list"))) {
            std::vector<std::string> names = QtListObjects();
            const Pattern pattern(FcPatternCreate());
            if (question.endsWith(QLatin1String("DejaVu Sans")))
                FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>("DejaVu Sans"));
            // FC_CHARSET must be among the names, since erasing at end() is undefined.
            if (question.endsWith(QLatin1String("no charset")))
                names.erase(std::find(names.begin(), names.end(), std::string(FC_CHARSET)));
            if (question.endsWith(QLatin1String("fullname")))
                names.emplace_back(FC_FULLNAME);
            answer = TakeEarlyList(nullptr, pattern.get(), ObjectsInOrder(names).get());
        } else {
            const Pattern pattern(QtDefaultFamilyQuestion("serif"));
            if (question.endsWith(QLatin1String("Fixture Mincho")))
                FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>("Fixture Mincho"));
            if (question.endsWith(QLatin1String("italic"))) {
                // Deleted first because adding appends: the pattern would otherwise hold two
                // slants.
                FcPatternDel(pattern.get(), FC_SLANT);
                FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
            }
            // Only the address counts here: passing one asks for the characters, passing null does
            // not.
            FcCharSet *characters = nullptr;
            std::shared_ptr<const SortedFamilies> grouped;
            answer = TakeEarlySort(nullptr, pattern.get(), question.endsWith(QLatin1String("trim")),
                                   question.endsWith(QLatin1String("csp")) ? &characters : nullptr, nullptr, &grouped);
            // A refused sort must not leave groups behind either.
            QVERIFY(!grouped);
        }
        QVERIFY(!answer);
        QCOMPARE(EarlyAnswersTaken(), taken);
    }

    // A binding is part of the question: a weak family is a wish, a strong one a demand.
    void sameQuestionWeighsBindings()
    {
        // Two patterns built apart, so they can only be the same by their contents.
        const Pattern asked(QtDefaultFamilyQuestion("serif"));
        const Pattern again(QtDefaultFamilyQuestion("serif"));
        QVERIFY(SameQuestion(asked.get(), again.get()));
        const Pattern strong(FcPatternDuplicate(asked.get()));
        // The families are read from the first pattern and added again here in the same order.
        // FcPatternAdd binds strongly, so the binding is all that changes.
        FcPatternDel(strong.get(), FC_FAMILY);
        FcPatternIter family;
        QVERIFY(FcPatternFindIter(asked.get(), &family, FC_FAMILY));
        for (int i = 0; i < FcPatternIterValueCount(asked.get(), &family); ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            FcPatternIterGetValue(asked.get(), &family, i, &value, &binding);
            FcPatternAdd(strong.get(), FC_FAMILY, value, FcTrue);
        }
        QVERIFY(FcPatternEqual(asked.get(), strong.get()));  // fontconfig's equality leaves bindings out
        QVERIFY(!SameQuestion(asked.get(), strong.get()));
        QVERIFY(!SameQuestion(asked.get(), Pattern(QtDefaultFamilyQuestion("sans-serif")).get()));
    }

    void listIsFontconfigsOwn()
    {
        std::vector<std::string> names = QtListObjects();
        // Asked in another order than QtListObjects gives, and still answered.
        std::reverse(names.begin(), names.end());
        const Pattern everything(FcPatternCreate());
        const int taken = EarlyAnswersTaken();
        const Set early(TakeEarlyList(nullptr, everything.get(), ObjectsInOrder(names).get()));
        QVERIFY(early);
        QCOMPARE(EarlyAnswersTaken(), taken + 1);
        const Set own(FcFontList(nullptr, everything.get(), ObjectsInOrder(names).get()));
        QCOMPARE(early->nfont, own->nfont);
        QCOMPARE(FirstDifference(early.get(), own.get()), -1);
        QVERIFY(!TakeEarlyList(nullptr, everything.get(), ObjectsInOrder(names).get()));  // once
    }

    void sortsAreFontconfigsOwn_data()
    {
        QTest::addColumn<QString>("generic");
        const std::vector<const char *> generics = EngineDefaultGenerics();
        // The last is left for the test of changed fonts.
        for (size_t i = 0; i + 1 < generics.size(); ++i)
            QTest::newRow(generics[i]) << QString::fromLatin1(generics[i]);
    }
    void sortsAreFontconfigsOwn()
    {
        QFETCH(QString, generic);
        const QByteArray name = generic.toLatin1();
        const Pattern question(QtDefaultFamilyQuestion(name.constData()));
        FcResult result = FcResultNoMatch;
        std::shared_ptr<const SortedFamilies> grouped;
        const Set early(TakeEarlySort(nullptr, question.get(), FcFalse, nullptr, &result, &grouped));
        QVERIFY(early);
        QCOMPARE(int(result), int(FcResultMatch));
        const Set own(FontconfigsSort(question.get()));
        QCOMPARE(FirstDifference(early.get(), own.get()), -1);
        QVERIFY(grouped);
        // The groups handed out with the sort must be those that grouping fontconfig's own sort
        // gives.
        QCOMPARE(FamiliesOf(*grouped), FamiliesOf(GroupSortedFamilies(own.get())));
        QVERIFY(!TakeEarlySort(nullptr, question.get(), FcFalse, nullptr, &result, &grouped));  // once
    }

    // A font added since the answer was asked for: fontconfig's answer now may be another.
    void changedFontsGetNone()
    {
        const QStringList files = QDir(FixtureFilesDirectory()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);  // "Fixture Added Later"
        const QString file = QDir(FixtureFilesDirectory()).filePath(files.front());
        QVERIFY(
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData())));
        // sortsAreFontconfigsOwn left this one untaken, so a refusal here comes from the added
        // font and not from an answer already used.
        const char *last = EngineDefaultGenerics().back();
        const Pattern question(QtDefaultFamilyQuestion(last));
        FcResult result = FcResultNoMatch;
        std::shared_ptr<const SortedFamilies> grouped;
        const int taken = EarlyAnswersTaken();
        QVERIFY(!TakeEarlySort(nullptr, question.get(), FcFalse, nullptr, &result, &grouped));
        QCOMPARE(EarlyAnswersTaken(), taken);

        // What no question took is let go of, and said.
        const QString said = StandardError([] { EndEarlyAnswers(); });
        // Only the last generic is named, which holds because the tests before this one took the
        // list and the other sorts.
        QCOMPARE(said,
                 QStringLiteral("glyvanta: Qt did not ask fontconfig what was asked ahead for it (%1)\n")
                     .arg(QString::fromLatin1(last)));
        // Takes the added font out again for the tests that follow.
        FcConfigAppFontClear(nullptr);
    }

#ifdef GLYVANTA_PROGRAM
    // In the program itself, Qt's GUI library binds both to the program's own.
    void programHoldsThem_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("the list") << "FcFontList";
        QTest::newRow("the sets let go of") << "FcFontSetDestroy";
    }
    void programHoldsThem()
    {
        QFETCH(QString, symbol);
        QTemporaryDir dir;
        ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QVERIFY(LibraryBindsToProgram(copy, dir, QStringLiteral("libQt6Gui.so.6"), symbol));
    }

    // The program exports the fontconfig functions of fonts/interpose/CMakeLists.txt's list, and
    // no other: a function defined and not listed would be bound by no library, or by one by chance.
    void programExportsTheListedSymbols()
    {
        QProcess nm;
        // Only defined dynamic symbols: fontconfig functions that the program merely calls are
        // undefined in it and stay out.
        nm.start(QStringLiteral("nm"),
                 {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(GLYVANTA_PROGRAM)});
        QVERIFY(nm.waitForFinished(60000));
        QCOMPARE(nm.exitCode(), 0);
        QStringList exported;
        for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n')) {
            // The name is the last field of an nm line, after address and type.
            const QString name = line.section(u' ', -1);
            if (name.startsWith(QStringLiteral("Fc")))
                exported << name;
        }
        // Both lists are sorted, as neither order means anything.
        exported.sort();
        QStringList listed = QStringLiteral(GLYVANTA_EXPORTED_SYMBOLS).split(u',');
        listed.sort();
        QCOMPARE(exported, listed);
    }
#endif
};

GLYVANTA_TEST_MAIN(StartAnswersTest, QGuiApplication, UseFixtureFonts(Fonts()))
#include "tst_startanswers.moc"
