// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fixturefonts.h"
#include "fonts/charsets.h"

#include <QList>

// Fixture fonts of known coverage of the Japanese character sets.

// What "Fixture Joyo" leaves out of the 常用漢字: 亜 (level 1), 鬱 (level 2), 𠮟 (level 3).
inline constexpr char32_t kJoyoLeftOut[] = {0x4E9C, 0x9B31, 0x20B9F};

// The characters of a set, by its id.
inline QList<char32_t> Codes(const char *id)
{
    const CharacterSet *set = FindCharacterSet(id);
    return set ? QList<char32_t>(set->codes, set->codes + set->size) : QList<char32_t>();
}

// The 常用漢字 without the three above.
inline FixtureFamily JoyoFixture()
{
    FixtureFamily joyo{QStringLiteral("Fixture Joyo"), {}, {}, {QStringLiteral("Regular")}, {}};
    joyo.codepoints = Codes("joyo");
    for (const char32_t code : kJoyoLeftOut)
        joyo.codepoints.removeOne(code);
    return joyo;
}

// The kana and nothing else.
inline FixtureFamily KanaOnlyFixture()
{
    FixtureFamily kana{QStringLiteral("Fixture Kana Only"), {}, {}, {QStringLiteral("Regular")}, {}};
    kana.codepoints = Codes("kana");
    return kana;
}
