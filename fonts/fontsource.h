// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

// One face of a row: the file that holds it, and what it is.
struct FaceFacts
{
    QString file;
    int index = 0;  // of the face in the file: a collection holds several
    QString family;  // its typographic family where its legacy one differs; else empty
    QString legacyFamily;  // the family of its four-style group, as its own row is named; empty where unknown
    QString style;  // its own style name, "Light", "Bold"
    QString fullName;
    QString postscriptName;
    int weight = 400;  // as CSS numbers it
    int width = 100;  // as CSS font-stretch, per cent
    bool italic = false;
    QString format;  // "TrueType", "CFF"
    QString version;  // "1.000"
    bool variable = false;  // a named instance, or the default, of a variable font
    QString variationSettings;  // its coordinates as CSS takes them ("\"wght\" 100"); empty for a static face
    // An opened file read again: the family and file of the program's own copy of the version
    // read, which the page and the preview draw (the engine keeps fonts by name and path).
    QString drawnFamily;
    QString drawnFile;
    bool fromFile = false;  // of a file opened, not installed: the engine knows its instances by no name
};

// What the window shows of a row besides its name. Every face is a row: the regular face of a
// family in the sense of the four styles under the family's name ("Noto Serif CJK JP", "Noto
// Serif CJK JP Light"), its other faces under their full names ("Noto Serif CJK JP Bold").
struct FamilyDetails
{
    QString name;
    QStringList otherNames;  // every other name the family goes by, in any language
    QStringList styles;  // the styles of its faces, the regular one first
    bool japanese = false;  // whether it has the kana: then MeantForJapanese decides
};

// Where the font names and what is known of each family come from. Names are by a zero-based
// index; the rest by the family's name.
class FontSource
{
public:
    virtual ~FontSource() = default;
    virtual int FontCount() const = 0;
    virtual QString FontName(int index) const = 0;
    // For a family not in the source: its name and nothing else.
    virtual FamilyDetails Details(const QString &family) const = 0;
    // The row's faces, in the order of its styles; none for a family not in the source. Asked
    // for one row at a time, when its facts are shown.
    virtual QList<FaceFacts> Faces(const QString &) const { return {}; }
    // The characters of the text that the family's regular face has no glyph for, each once, in
    // the order they first come; control characters are not counted. For a family not in the
    // source, every character.
    virtual QString MissingCharacters(const QString &family, const QString &text) const = 0;
    // Whether nothing is missing: asked of every family at once, so a source may answer faster.
    virtual bool HasAllCharacters(const QString &family, const QString &text) const
    {
        return MissingCharacters(family, text).isEmpty();
    }
    // The family that stands in for a family for Japanese text, as the system would choose it;
    // the family itself where there is no other.
    virtual QString JapaneseStandIn(const QString &family) const = 0;
    // The OpenType layout features of the family's regular face, sorted; none where unknown.
    virtual QStringList LayoutFeatures(const QString &family) const
    {
        (void)family;
        return {};
    }
    // What the row's regular face covers of the Japanese character sets; none where unknown.
    // May be asked from several threads at once.
    virtual std::optional<FaceCoverage> Coverage(const QString &family) const;
    // The same without the variation sequences (left at 0): faster, for every row at once.
    virtual std::optional<FaceCoverage> SetCoverage(const QString &family) const;
    // Whether a family that supports Japanese is meant for it, not for another CJK region's
    // forms of the shared kanji, by what its regular face says of itself.
    virtual bool MeantForJapanese(const QString &family) const;
    // The characters the row's regular face maps to glyphs that draw nothing, ascending.
    QList<char32_t> BlankCharacters(const QString &family) const;
    // The files of a family opened from files that are not installed; none for an installed one.
    virtual QStringList FilesNotInstalled(const QString &family) const
    {
        (void)family;
        return {};
    }
    // Whether a font file's embedding bits say it may be installed only with the owner's leave.
    virtual bool InstallRestricted(const QString &family) const
    {
        (void)family;
        return false;
    }
    // A row opened from a file that went, or holds another font, since it was read: nothing of
    // it is drawn, counted or installed.
    struct LostFile
    {
        QString path;
        bool changed = false;  // the file is there, with other fonts (rows of their own)
    };
    virtual std::optional<LostFile> Lost(const QString &family) const
    {
        (void)family;
        return std::nullopt;
    }
    // When a row opened from a file was last read whole, and what the file held when it was last
    // looked at, if that was no font: the row keeps the version read.
    enum class FileNow { Read, Incomplete, NotAFont };
    struct FileRead
    {
        QDateTime read;
        FileNow now = FileNow::Read;
    };
    virtual std::optional<FileRead> LastRead(const QString &family) const
    {
        (void)family;
        return std::nullopt;
    }
};

// Whether 日本語フォントのみ keeps the row: the one rule, for the list and for --list alike.
bool KeptAsJapanese(const FontSource &fonts, const FamilyDetails &row);

// A family given in full, for a source made of a list.
struct ListedFamily
{
    FamilyDetails details;
    QString characters;  // the characters it has glyphs for
    QList<FaceFacts> faces{};
    std::optional<FaceCoverage> coverage{};  // none: read from the first face's file
};

// Fonts given by the caller. Families given by name alone have every character.
class ListFontSource : public FontSource
{
public:
    explicit ListFontSource(QStringList names);
    explicit ListFontSource(QList<ListedFamily> families);
    int FontCount() const override;
    QString FontName(int index) const override;
    FamilyDetails Details(const QString &family) const override;
    QList<FaceFacts> Faces(const QString &family) const override;
    QString MissingCharacters(const QString &family, const QString &text) const override;
    QString JapaneseStandIn(const QString &family) const override;
    std::optional<FaceCoverage> Coverage(const QString &family) const override;
    std::optional<FaceCoverage> SetCoverage(const QString &family) const override;

private:
    void Index();
    const ListedFamily *Find(const QString &family) const;
    QList<ListedFamily> m_families;
    QHash<QString, qsizetype> m_byName;
    bool m_everyCharacter = false;
};

// Control characters (C0, DEL and C1) have no glyph and are never counted as missing.
constexpr bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Whether the text has a variation selector (U+FE00 ... U+FE0F, U+E0100 ... U+E01EF): then a
// character followed by one is missing where the font lacks the sequence.
bool HasVariationSelector(const QString &text);

// The characters of the text that `has` says no to, each once, in order; control characters
// are left out.
template <typename Has>
QString CharactersWithout(const QString &text, Has has)
{
    QList<char32_t> missing;
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        if (!IsControlCharacter(c) && !missing.contains(c) && !has(c))
            missing.append(c);
    }
    return QString::fromUcs4(missing.constData(), missing.size());
}
