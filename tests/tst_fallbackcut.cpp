// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/verified.h"
#include "core/logging.h"
#include "fixturefonts.h"
#ifdef GLYVANTA_PROGRAM
#include "programcopy.h"
#endif
#include "testmain.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTextLayout>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>

#include <unistd.h>

namespace {

constexpr int kManyFamilies = 1500;

// Names of letters only, as a designer's library would have them.
QString LetterName(int number)
{
    QString letters;
    for (int i = 0; i < 3; ++i, number /= 26)
        letters.prepend(QChar(u'a' + number % 26));
    letters[0] = letters[0].toUpper();
    return QStringLiteral("Library ") + letters;
}

QList<FixtureFamily> ManyFamilies()
{
    QList<FixtureFamily> families = StandardFixtureFonts();
    // The only font with this character, after many that lack it.
    families << FixtureFamily{QStringLiteral("Fixture Rare"),
                              {},
                              {QStringLiteral("latin")},
                              {QStringLiteral("Regular")},
                              QStringLiteral("\U00020BB7")};
    for (int i = 0; i < kManyFamilies; ++i)
        families << FixtureFamily{LetterName(i), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
    // Japanese with the rare character too, made but not served: added to fontconfig behind Qt's
    // back, it sorts before the rare font for a kanji, and Qt's database does not hold it.
    FixtureFamily unlisted{QStringLiteral("Fixture Unlisted"),
                           {},
                           {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
                           {QStringLiteral("Regular")},
                           QStringLiteral("\U00020BB7")};
    unlisted.installed = false;
    families << unlisted;
    return families;
}

// A face for a made-up sorted list: its family and the characters it draws.
FcPattern *Face(const QString &family, const QString &characters, bool withCharacters = true)
{
    FcPattern *face = FcPatternCreate();
    FcPatternAddString(face, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    if (!withCharacters)
        return face;
    FcCharSet *chars = FcCharSetCreate();
    for (const uint code : characters.toUcs4())
        FcCharSetAddChar(chars, code);
    FcPatternAddCharSet(face, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    return face;
}

QStringList Families(const FcFontSet *set)
{
    QStringList names;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8 *name = nullptr;
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name);
        names << QString::fromUtf8(reinterpret_cast<const char *>(name));
    }
    return names;
}

using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

const QList<QFont::StyleHint> kStyleHints{QFont::AnyStyle,   QFont::SansSerif, QFont::Serif,
                                          QFont::TypeWriter, QFont::Cursive,   QFont::Fantasy};

// Texts that need fonts other than the one asked for: kana and kanji missing from a Latin font,
// a character only one font has, and one that no font has.
const QStringList kFamilies{QStringLiteral("Fixture Latin"), QStringLiteral("Fixture Kana"),
                            QStringLiteral("Library Bcd"), QStringLiteral("No Such Family")};
const QString kText = QStringLiteral("Aaあア漢字\U00020BB7z\u0E01");

// What Qt resolves: the default family for each style hint, and which family draws each run of
// the text in each of the fonts, with a picture of the text.
struct Resolved
{
    QStringList defaults;
    QStringList runs;
    QList<QImage> pictures;
};

Resolved Resolve()
{
    Resolved resolved;
    for (const QFont::StyleHint hint : kStyleHints) {
        QFont font;
        font.setStyleHint(hint);
        resolved.defaults << font.defaultFamily();
    }
    for (const QString &family : kFamilies) {
        for (const bool bold : {false, true}) {
            QFont font(family, 24);
            font.setBold(bold);
            QTextLayout layout(kText, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QStringList runs;  // in no set order
            for (const QGlyphRun &run : layout.glyphRuns())
                runs << QStringLiteral("%1 %2: %3 x%4")
                            .arg(family)
                            .arg(bold)
                            .arg(run.rawFont().familyName())
                            .arg(run.glyphIndexes().size());
            runs.sort();
            resolved.runs << runs;
            QImage picture(400, 48, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setFont(font);
            painter.drawText(4, 36, kText);
            resolved.pictures << picture;
        }
    }
    return resolved;
}

// Qt keeps what it has resolved until its font database changes; adding and removing a font of
// the application's own makes it ask fontconfig again.
bool ForgetResolvedFonts()
{
    const QString file = QDir(FixtureFontsDirectory()).filePath(QStringLiteral("fixture000-0.ttf"));
    return QFontDatabase::addApplicationFont(file) >= 0 && QFontDatabase::removeAllApplicationFonts();
}

}  // namespace

class FallbackCutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PrintOwnLinesPlain(); }  // as the program does, for the lines checked on standard error

    void keepsEachFamilyThatAddsCharacters_data()
    {
        // "family=characters", in fontconfig's order; a face without "=" has no character set
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("unknown");  // families Qt's database does not hold
        QTest::newRow("later families that add nothing go")
            << QStringList{"A=abc", "B=ab", "C=abcd", "D=d", "E=x"} << QStringList{"A", "C", "E"} << QStringList{};
        QTest::newRow("the first family stays without characters")
            << QStringList{"Empty=", "A=a", "B=a"} << QStringList{"Empty", "A"} << QStringList{};
        QTest::newRow("a family stays when any of its faces adds")
            << QStringList{"A=ab", "B=a", "C=b", "B=ac"} << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("a character in one face only does not cover later families")
            << QStringList{"A=a", "B=ab", "B=a", "C=b", "D=b"} << QStringList{"A", "B", "C"} << QStringList{};
        QTest::newRow("families differing in case are one")
            << QStringList{"Sans=a", "Other=a", "SANS=b"} << QStringList{"Sans", "Other"} << QStringList{};
        QTest::newRow("faces without a family are passed over")
            << QStringList{"=xyz", "A=a", "B=x"} << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("a face without a character set is kept")
            << QStringList{"A=abc", "B"} << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("a face without a character set keeps its family")
            << QStringList{"A=abc", "B=a", "B"} << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("a family Qt does not know covers nothing")
            << QStringList{"A=a", "U=abc", "B=b", "C=c"} << QStringList{"A", "U", "B", "C"} << QStringList{"U"};
        QTest::newRow("a first family Qt does not know covers nothing")
            << QStringList{"U=abc", "A=a", "B=a"} << QStringList{"U", "A"} << QStringList{"U"};
    }

    void keepsEachFamilyThatAddsCharacters()
    {
        QFETCH(QStringList, faces);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, unknown);
        FontSet sorted(FcFontSetCreate(), &FcFontSetDestroy);
        std::unordered_set<std::string> known;
        for (const QString &face : faces) {
            const QString family = face.section(QLatin1Char('='), 0, 0);
            FcPattern *pattern = Face(family, face.section(QLatin1Char('='), 1), face.contains(QLatin1Char('=')));
            if (family.isEmpty())
                FcPatternDel(pattern, FC_FAMILY);
            FcFontSetAdd(sorted.get(), pattern);
            if (!unknown.contains(family))
                known.insert(FoldedFamilyName(family.toUtf8().constData()));
        }
        const FontSet kept(KeepCoveringFamilies(sorted.get(), known), &FcFontSetDestroy);
        QCOMPARE(Families(kept.get()), expected);
        QCOMPARE(Families(sorted.get()).size(), faces.size());  // the sorted list is left whole
    }

    void cutsTheListOfManyFonts()
    {
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif:lang=ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        // Called from here, not from Qt's GUI library: fontconfig's own answer, whole.
        const int before = QtFallbackQueries();
        const FontSet sorted(FcFontSort(nullptr, pattern, FcFalse, nullptr, &result), &FcFontSetDestroy);
        FcPatternDestroy(pattern);
        QVERIFY(sorted);
        QCOMPARE(QtFallbackQueries(), before);
        QVERIFY(sorted->nfont > kManyFamilies);
        std::unordered_set<std::string> known;
        for (const QString &family : QFontDatabase::families())
            known.insert(FoldedFamilyName(family.toUtf8().constData()));
        const FontSet kept(KeepCoveringFamilies(sorted.get(), known), &FcFontSetDestroy);
        QVERIFY2(kept->nfont < 10, qPrintable(Families(kept.get()).join(u',')));
        QVERIFY(Families(kept.get()).contains(QStringLiteral("Fixture Rare")));
    }

    // Qt resolves the same default families and fallback fonts, and draws the same pixels, with
    // the cut lists as with fontconfig's whole ones.
    void qtResolvesTheSameFontsWithAndWithoutTheCut()
    {
        const int trimmedBefore = CutFallbackQueries();
        const Resolved cut = Resolve();
        QVERIFY(FallbackCutActive());
        QVERIFY(CutFallbackQueries() > trimmedBefore);

        QVERIFY(ForgetResolvedFonts());
        SetFallbackCut(false);
        const int queriesBefore = QtFallbackQueries();
        const int trimmedAfter = CutFallbackQueries();
        const Resolved whole = Resolve();
        SetFallbackCut(true);
        QVERIFY(QtFallbackQueries() > queriesBefore);  // Qt asked again, and got whole lists
        QCOMPARE(CutFallbackQueries(), trimmedAfter);

        QCOMPARE(cut.defaults, whole.defaults);
        QCOMPARE(cut.runs, whole.runs);
        QVERIFY(cut.runs.join(u'\n').contains(QStringLiteral("Fixture Rare")));
        QCOMPARE(cut.pictures.size(), whole.pictures.size());
        for (int i = 0; i < cut.pictures.size(); ++i)
            QVERIFY2(cut.pictures[i] == whole.pictures[i], qPrintable(QString::number(i)));
    }

    // A family that fontconfig lists and Qt's database does not hold is dropped by Qt: what it
    // draws must not cut the family that Qt then draws with.
    void aFamilyQtDoesNotHoldCutsNothing()
    {
        QVERIFY(ForgetResolvedFonts());
        std::unordered_set<std::string> known;
        for (const QString &family : QFontDatabase::families())
            known.insert(FoldedFamilyName(family.toUtf8().constData()));
        const QStringList unserved = QDir(FixtureFilesDirectory()).entryList({QStringLiteral("*.ttf")});
        QCOMPARE(unserved.size(), 1);
        const QByteArray file = QFile::encodeName(QDir(FixtureFilesDirectory()).filePath(unserved.first()));
        QVERIFY(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.constData())));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Fixture Unlisted")));

        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Fixture Latin:lang=ja"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        const FontSet sorted(FcFontSort(nullptr, pattern, FcFalse, nullptr, &result), &FcFontSetDestroy);
        FcPatternDestroy(pattern);
        FcConfigAppFontClear(nullptr);
        QVERIFY(sorted);
        const QStringList whole = Families(sorted.get());
        QVERIFY(whole.indexOf(QStringLiteral("Fixture Unlisted")) < whole.indexOf(QStringLiteral("Fixture Rare")));

        // As Qt takes a list: the first family it holds whose face draws the character.
        const auto drawnBy = [&](const FcFontSet *set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8 *name = nullptr;
                FcCharSet *chars = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch
                    && known.count(FoldedFamilyName(reinterpret_cast<const char *>(name)))
                    && FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch
                    && FcCharSetHasChar(chars, 0x20BB7))
                    return QString::fromUtf8(reinterpret_cast<const char *>(name));
            }
            return QString();
        };
        const FontSet kept(KeepCoveringFamilies(sorted.get(), known), &FcFontSetDestroy);
        QCOMPARE(drawnBy(sorted.get()), QStringLiteral("Fixture Rare"));
        QCOMPARE(drawnBy(kept.get()), QStringLiteral("Fixture Rare"));
    }

    // Off, and said so once on standard error, where it cannot be sure to keep the rendering.
    void saysWhenItIsOff_data()
    {
        QTest::addColumn<QString>("qtVersion");
        QTest::addColumn<int>("fontconfigVersion");
        QTest::addColumn<bool>("fontconfigFound");
        QTest::addColumn<QString>("said");  // empty: on, without a word
        QTest::newRow("the Qt and fontconfig it was verified with") << "6.4.2" << 21401 << true << "";
        QTest::newRow("a later Qt 6") << "6.5.0" << 21401 << true
                                      << "Glyvanta: the cut of Qt's fallback search is off: it was verified with Qt "
                                         "6.4.2, this is Qt 6.5.0\n";
        QTest::newRow("Qt 7") << "7.0.0" << 21401 << true
                              << "Glyvanta: the cut of Qt's fallback search is off: it was verified with Qt 6.4.2, "
                                 "this is Qt 7.0.0\n";
        QTest::newRow("another fontconfig") << "6.4.2" << 21500 << true
                                            << "Glyvanta: the cut of Qt's fallback search is off: it was verified with "
                                               "fontconfig 2.14.1, this is fontconfig 2.15.0\n";
        QTest::newRow("no FcFontSort of fontconfig's")
            << "6.4.2" << 21401 << false
            << "Glyvanta: the cut of Qt's fallback search is off: fontconfig's FcFontSort was not found\n";
    }

    void saysWhenItIsOff()
    {
        QFETCH(QString, qtVersion);
        QFETCH(int, fontconfigVersion);
        QFETCH(bool, fontconfigFound);
        QFETCH(QString, said);
        QTemporaryFile captured;
        QVERIFY(captured.open());
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(captured.handle(), STDERR_FILENO);
        const bool on = DecideFallbackCut(qtVersion.toLatin1().constData(), fontconfigVersion, fontconfigFound);
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        const bool active = FallbackCutActive();
        SetFallbackCut(true);
        QCOMPARE(on, said.isEmpty());
        QCOMPARE(active, on);
        QFile file(captured.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), said);
    }

    // A Qt or fontconfig not on the list turns the interposers off: after an upgrade this says
    // which checklist to go through rather than leaving the other tests to fail one by one.
    void theseVersionsWereVerified()
    {
        QVERIFY2(QtVerified(qVersion()),
                 qPrintable(QStringLiteral("Qt %1 is not in fonts/interpose/verified.h: see "
                                           "the upgrade checklist in docs/DESIGN.md")
                                .arg(QString::fromLatin1(qVersion()))));
        QVERIFY2(FontconfigVerified(FcGetVersion()),
                 qPrintable(QStringLiteral("fontconfig %1 is not in fonts/interpose/verified.h: see the upgrade "
                                           "checklist in docs/DESIGN.md")
                                .arg(QString::fromStdString(FontconfigVersionText(FcGetVersion())))));
    }

    // In the program itself, Qt's GUI library binds FcFontSort to the program's own.
    void programHoldsTheCut()
    {
#ifndef GLYVANTA_PROGRAM
        QSKIP("built without the program");
#else
        QTemporaryDir dir;
        ProgramCopy copy(dir);
        QVERIFY(copy.copied);
        QVERIFY(LibraryBindsToProgram(copy, dir, QStringLiteral("libQt6Gui.so.6"), QStringLiteral("FcFontSort")));
#endif
    }
};

GLYVANTA_TEST_MAIN(FallbackCutTest, QGuiApplication, UseFixtureFonts(ManyFamilies()))
#include "tst_fallbackcut.moc"
