// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QStringList>
#include <QtGlobal>

struct _FcCharSet;

// For which region's forms of the shared kanji a face is designed, from what the font says of
// itself: the languages of its name records, then its OS/2 code-page bits.
enum class CjkRegion { Unknown, Japanese, OtherRegion };

struct RegionEvidence
{
    bool japaneseName = false;  // a name record in Japanese
    bool otherCjkName = false;  // a name record in Chinese or Korean
    bool hasCodePages = false;  // an OS/2 table new enough to carry the code-page bits
    quint32 codePages = 0;  // ulCodePageRange1
    QStringList familyNames{};  // the English (or first) family names, legacy and typographic
    QStringList designLanguages{};  // the meta table's dlng: "Jpan", "Hans"
};

// A Japanese name record, a region word in a family name ("JP") or Japanese design languages
// say Japanese; else a Chinese or Korean record, word ("SC", "TC", "HK", "KR", "CN", "TW") or
// design language another region (a pan-CJK collection names each face in its own region's
// language). Without any, the code-page bit of JIS/Japan (17) says Japanese, and those of
// Chinese or Korean alone (18-21) another region. Nothing said: unknown.
CjkRegion RegionOf(const RegionEvidence &evidence);

// Read with FreeType; nothing when the file cannot be read.
RegionEvidence RegionEvidenceOf(const FaceFile &face);

// What decides whether a face is a Japanese font.
struct JapaneseFacts
{
    RegionEvidence region;
    int kana = 0;  // of the 169 kana of JIS X 0208 (ぁ … ん, ァ … ヶ) the face draws
    int joyo = 0;  // of the 2,136 常用漢字 it draws
};

constexpr int kBasicKana = 169;
constexpr int kJoyoKanji = 2136;

// A face is a Japanese font when it draws nearly all the kana and either something says Japan
// (a Japanese name or design language, the JIS code-page bit) or it draws nine in ten 常用漢字,
// unless its names or design languages say Chinese or Korean (with nothing saying Japanese).
bool IsJapaneseFont(const JapaneseFacts &facts);

// The facts of a face of a file: its names and tables read with FreeType, its characters as
// the coverage counts them (empty glyphs are not drawn).
JapaneseFacts JapaneseFactsOf(const FaceFile &face);

// Whether a face is a Japanese font, by the rule above.
bool IsJapaneseFace(const FaceFile &face);

// Whether a character set has nearly all the kana: a face without them is no Japanese font, and
// no file need be read to say so.
bool HasBasicKana(const _FcCharSet *characters);

// How many of the 169 kana the character set has.
int BasicKanaCount(const _FcCharSet *characters);

// The older name of the question, for a face that supports Japanese text.
inline bool MeantForJapanese(const FaceFile &face)
{
    return IsJapaneseFace(face);
}
