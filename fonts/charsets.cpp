// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/charsets.h"

#include <cstring>

// Compares ids by their text, case included, in list order; an unknown id gives null.
const CharacterSet *FindCharacterSet(const char *id)
{
    for (const CharacterSet &set : JapaneseCharacterSets())
        if (std::strcmp(set.id, id) == 0)
            return &set;
    return nullptr;
}
