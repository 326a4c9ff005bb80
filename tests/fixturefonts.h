// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

struct FixtureSequence
{
    char32_t base;
    char32_t selector;
    bool isDefault;  // drawn as the base character
};

// A family of the tests' own fonts. Each covered character draws a rectangle of the family's own
// size, so a rendering shows which font drew it.
struct FixtureFamily
{
    QString family;
    QString japaneseName;  // empty: the family has an English name only
    QStringList coverage{QStringLiteral("latin")};  // of "latin", "kana", "kanji"
    QStringList styles{QStringLiteral("Regular")};
    QString extra;  // single characters covered besides, each with a glyph of its own
    QString secondJapaneseName{};  // as some fonts carry, in a Mac Roman record marked Japanese
    bool bitmap = false;  // a bitmap face with the Latin letters, not an outline font
    QList<char32_t> codepoints{};  // characters covered besides, drawn as the family's rectangle
    QList<FixtureSequence> sequences{};  // variation sequences of a cmap format-14 subtable
    QStringList languages{};  // the family's name also in these languages ("zh", "ko", "ja" ...)
    QList<int> codepages{};  // OS/2 code-page bits set (17 JIS/Japan, 18 Chinese Simplified ...)
    // GPOS features that set each advance to a share of its own, as {"palt": 0.5}
    QJsonObject features{};
    bool collection = false;  // all its styles in one collection file (.ttc)
    QString flavor{};  // "woff" or "woff2" for a web font file
    int fsType = -1;  // the embedding bits; -1: the builder's default
    QString version{};  // the font's version, as "2.5"
    QJsonObject names{};  // name table entries besides, as fontTools names them ("designer" ...)
    bool installed = true;  // false: in FixtureFilesDirectory(), which fontconfig is not told of
    // Faces named as large families name them: typographic family and style on every face, and a
    // legacy family of its own ("Family Light") for a face outside the four styles. Each face
    // draws rectangles of its own size.
    bool typographic = false;
    bool linked = false;  // each face's file also reached through a link, as Debian's alternatives do
    // One variable font of the first style's names: {"axes": [["wght", 100, 400, 900, "Weight"]],
    // "instances": [["Thin", {"wght": 100}]]}; its rectangle is 200 units wide at the defaults
    // and widens by half a unit for each unit of every axis.
    QJsonObject variable{};
    // A fault of the font's own: "nofamily" (no family names), "languages" (the family name in
    // nine more Windows languages: ten family values), "collection" (its faces in one TTC file).
    QString badInput{};
    QList<char32_t> blanks{};  // characters mapped to a glyph without outline
    bool cff = false;  // CFF outlines (an OpenType .otf file) instead of TrueType ones
    // Rectangles of known sizes for the kanji and the kana, a BASE table, names and heights: the
    // "measures" of tests/make_fixture_fonts.py.
    QJsonObject measures{};
    int verticalAdvance = -1;  // of every glyph, in vhea and vmtx; -1: no vertical metrics
};

// Japanese families with and without a Japanese name, one without kana, and names that a CSS
// font-family list would not take as they stand.
inline QList<FixtureFamily> StandardFixtureFonts()
{
    const QStringList japanese{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    return {
        {QStringLiteral("Fixture Mincho"),
         QStringLiteral("フィクスチャ明朝"),
         japanese,
         {QStringLiteral("Regular"), QStringLiteral("Bold")},
         {}},
        {QStringLiteral("Fixture Gothic"),
         QStringLiteral("フィクスチャゴシック"),
         japanese,
         {QStringLiteral("Regular")},
         {}},
        {QStringLiteral("Fixture Latin"),
         {},
         {QStringLiteral("latin")},
         {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Light")},
         {}},
        {QStringLiteral("Fixture Kana"),
         {},
         {QStringLiteral("latin"), QStringLiteral("kana")},
         {QStringLiteral("Regular")},
         {}},
        {QStringLiteral("07Script"),
         {},
         {QStringLiteral("latin"), QStringLiteral("kana")},
         {QStringLiteral("Regular")},
         {}},
        {QStringLiteral("Fixture PLUS 1"), {}, japanese, {QStringLiteral("Regular")}, {}},
    };
}

// The folder of the fonts made by UseFixtureFonts, empty before.
inline QString &FixtureFontsDirectory()
{
    static QString directory;
    return directory;
}

// The folder of the fixture files that are not installed (FixtureFamily::installed false).
inline QString &FixtureFilesDirectory()
{
    static QString directory;
    return directory;
}

// The font configuration the process was started with, before UseFixtureFonts (empty: fontconfig's
// default), for a test of the installed fonts.
inline QByteArray &InstalledFontconfigFile()
{
    static QByteArray file;
    return file;
}

// Makes the fonts and has fontconfig serve them and nothing else, for this process and the
// processes it starts (the HTML view's among them). Call it before the application object exists:
// Qt reads the font configuration once.
inline bool UseFixtureFonts(const QList<FixtureFamily> &families = StandardFixtureFonts())
{
    static QTemporaryDir root;
    if (!root.isValid())
        return false;
    QJsonArray list;
    for (const FixtureFamily &f : families) {
        QJsonObject object{{QStringLiteral("family"), f.family},
                           {QStringLiteral("japanese"), f.japaneseName},
                           {QStringLiteral("coverage"), QJsonArray::fromStringList(f.coverage)},
                           {QStringLiteral("styles"), QJsonArray::fromStringList(f.styles)},
                           {QStringLiteral("extra"), f.extra},
                           {QStringLiteral("japanese2"), f.secondJapaneseName},
                           {QStringLiteral("bitmap"), f.bitmap},
                           {QStringLiteral("features"), f.features},
                           {QStringLiteral("collection"), f.collection},
                           {QStringLiteral("flavor"), f.flavor},
                           {QStringLiteral("version"), f.version},
                           {QStringLiteral("names"), f.names},
                           {QStringLiteral("installed"), f.installed},
                           {QStringLiteral("typographic"), f.typographic},
                           {QStringLiteral("linked"), f.linked}};
        QJsonArray codepoints, sequences, codepages;
        for (const char32_t code : f.codepoints)
            codepoints.append(static_cast<qint64>(code));
        for (const FixtureSequence &s : f.sequences)
            sequences.append(QJsonArray{static_cast<qint64>(s.base), static_cast<qint64>(s.selector), s.isDefault});
        for (const int bit : f.codepages)
            codepages.append(bit);
        object.insert(QStringLiteral("codepoints"), codepoints);
        object.insert(QStringLiteral("sequences"), sequences);
        object.insert(QStringLiteral("languages"), QJsonArray::fromStringList(f.languages));
        object.insert(QStringLiteral("codepages"), codepages);
        QJsonArray blanks;
        for (const char32_t code : f.blanks)
            blanks.append(static_cast<qint64>(code));
        object.insert(QStringLiteral("blanks"), blanks);
        object.insert(QStringLiteral("cff"), f.cff);
        if (f.verticalAdvance >= 0)
            object.insert(QStringLiteral("vertical"), f.verticalAdvance);
        if (f.fsType >= 0)
            object.insert(QStringLiteral("fsType"), f.fsType);
        if (!f.measures.isEmpty())
            object.insert(QStringLiteral("measures"), f.measures);
        if (!f.variable.isEmpty())
            object.insert(QStringLiteral("variable"), f.variable);
        if (f.badInput == QLatin1String("languages"))
            object.insert(QStringLiteral("languageIds"),
                          QJsonArray{1031, 1036, 1040, 1042, 2052, 1028, 1049, 1034, 1043});
        else if (!f.badInput.isEmpty())
            object.insert(f.badInput, true);
        list.append(object);
    }
    const QString familiesFile = root.filePath(QStringLiteral("families.json"));
    QFile file(familiesFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(list).toJson()) < 0)
        return false;
    file.close();

    const QByteArray script = GLYVANTA_FIXTURE_FONTS_SCRIPT;
    const QByteArray out = QFile::encodeName(root.path());
    const QByteArray json = QFile::encodeName(familiesFile);
    const char *argv[] = {"/usr/bin/python3", script.constData(), out.constData(), json.constData(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char **>(argv), environ) != 0
        || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not make the fixture fonts with %s\n", script.constData());
        return false;
    }
    InstalledFontconfigFile() = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", QFile::encodeName(root.filePath(QStringLiteral("fonts.conf"))));
    FixtureFontsDirectory() = root.filePath(QStringLiteral("fonts"));
    FixtureFilesDirectory() = root.filePath(QStringLiteral("files"));
    return true;
}
