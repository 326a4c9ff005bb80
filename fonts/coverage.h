// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <optional>

// One face of a font file: the file and the face's number in it (a collection has several).
struct FaceFile
{
    QString file;
    int index = 0;
    bool operator==(const FaceFile &other) const { return file == other.file && index == other.index; }
};

struct SetCoverage
{
    QString id;  // as in JapaneseCharacterSets()
    int covered = 0;
    int size = 0;
    bool complete() const { return covered == size; }
};

struct FaceCoverage
{
    QString name;  // the face's full name, in English where it has one
    QList<SetCoverage> sets;  // in the order of JapaneseCharacterSets()
    int ideographicSequences = 0;  // variation sequences with U+E0100 ... U+E01EF
    int standardizedSequences = 0;  // with U+FE00 ... U+FE0F
    // The 常用漢字 the face lacks in the official form (剝) but has in the permitted one (剥).
    int permittedForms = 0;
    // Of the 169 kana of JIS X 0208 (ぁ … ん, ァ … ヶ), how many it draws.
    int basicKana = 0;
    // The face's sequences cannot be told apart by collection (Adobe-Japan1, Hanyo-Denshi,
    // Moji_Joho): that needs the Ideographic Variation Database, which Debian does not ship.
    const SetCoverage *set(const QString &id) const;
};

// What the face covers of each set, from fontconfig's character set of the face (the installed
// font's cached one, else read from the file) without the characters mapped to empty glyphs,
// and the variation sequences of its cmap. A JIS X 0208 cell is covered by its character under
// EUC-JP's mapping or under code page 932's (〜 or ～). None when the file is not a font that
// fontconfig and FreeType read.
std::optional<FaceCoverage> CoverageOfFace(const FaceFile &face);

// The same without the variation sequences, which need the file opened: from the installed
// face's cached character set alone.
std::optional<FaceCoverage> CoverageOfFaceSets(const FaceFile &face);

// The characters of the set that the face lacks (or maps to an empty glyph), ascending, as they
// are counted above; empty for an unknown set.
QList<char32_t> MissingFromSet(const FaceFile &face, const QString &setId);

// Every face of a font file, installed or not; empty when it is not a font.
QList<FaceFile> FacesOfFile(const QString &path);

// The installed faces of a family, by any of its names, in file and index order; scalable ones
// only, as the window lists them.
QList<FaceFile> InstalledFacesOfFamily(const QString &family);
