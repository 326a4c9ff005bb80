// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Japanese character sets a font is measured against, made at build time: the kanji of
// JIS X 0208 levels 1 and 2, of JIS X 0213 levels 3 and 4, the 常用漢字 and 人名用漢字, the kana,
// the other non-kanji of JIS X 0208, and the vendor characters of Windows' code page 932.
struct CharacterSet
{
    const char *id;  // jisx0208-1 jisx0208-2 jisx0213-3 jisx0213-4 joyo jinmeiyo kana symbols vendor
    const char32_t *codes;  // ascending
    int size;
};

struct CharacterSets
{
    const CharacterSet *first;
    int count;
    const CharacterSet *begin() const { return first; }
    const CharacterSet *end() const { return first + count; }
};

// The sets in that order.
CharacterSets JapaneseCharacterSets();

// The set of that id, or none.
const CharacterSet *FindCharacterSet(const char *id);

// A character that stands in another's place: the same JIS cell under another mapping, or a
// permitted form of a 常用漢字.
struct CharacterAlternate
{
    char32_t official;
    char32_t alternate;
};

struct CharacterAlternates
{
    const CharacterAlternate *first;
    int count;
    const CharacterAlternate *begin() const { return first; }
    const CharacterAlternate *end() const { return first + count; }
};

// The cells of JIS X 0208 that code page 932 maps to another character than EUC-JP does
// (〜 U+301C and ～ U+FF5E): official is the EUC-JP one, as in the sets.
CharacterAlternates JisCp932Alternates();

// The 常用漢字 whose table permits another form (剝 and 剥): official is the one in the set.
CharacterAlternates JoyoPermittedForms();
