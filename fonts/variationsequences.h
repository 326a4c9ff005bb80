// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QHash>
#include <QString>
#include <QStringList>

class FontSource;

// Whether the code point is a variation selector (U+FE00 ... U+FE0F, U+E0100 ... U+E01EF).
bool IsVariationSelector(char32_t code);

// The characters of the text, each with the variation selector that follows it: 葛 followed by
// U+E0100 is one. A selector with no character before it stands alone.
QStringList TextCharacters(const QString &text);

// The characters and sequences of the text that `hasCharacter(code)` or
// `hasSequence(base, selector)` says no to, each once, in the order they first come; control
// characters are left out. A sequence whose base is missing counts as that sequence.
template <typename HasCharacter, typename HasSequence>
QStringList CharactersWithoutSequences(const QString &text, HasCharacter hasCharacter, HasSequence hasSequence)
{
    QStringList missing;
    for (const QString &character : TextCharacters(text)) {
        const QList<uint> codes = character.toUcs4();
        const char32_t base = codes.at(0);
        if (base < 0x20 || base == 0x7F || missing.contains(character))
            continue;
        const bool has = codes.size() == 1 ? hasCharacter(base)
                                           : hasCharacter(base) && hasSequence(base, char32_t{codes.at(1)});
        if (!has)
            missing.append(character);
    }
    return missing;
}

// The same for a face of a font file, read with FreeType: its cmap for single characters and
// its variation sequences (cmap format 14, default ones included). Every character when the
// file cannot be read.
QStringList MissingCharactersOfFace(const FaceFile &face, const QString &text);

// The variation sequences of the text that each of the fonts lacks (a sequence whose base it
// lacks among them), each once, by font; a font that has them all is left out.
QHash<QString, QStringList> MissingSequences(const FontSource &fonts, const QStringList &names, const QString &text);
