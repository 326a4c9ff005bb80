// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/variationsequences.h"

#include "fonts/coverageblanks.h"
#include "fonts/fontsource.h"
#include "fonts/freetypeface.h"

// Splits text into characters joined with their variation selectors, and finds those a font lacks.
// MissingCharactersOfFace asks a font file through FreeType, while MissingSequences asks a
// FontSource by font name; both rely on TextCharacters for the pairing.
bool IsVariationSelector(char32_t code)
{
    return (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
}

QStringList TextCharacters(const QString &text)
{
    QStringList characters;
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        char32_t pair[2] = {codes.at(i), 0};
        // A selector is never a base: of two selectors after one letter, the first joins the
        // letter and the second stands alone.
        const bool sequence = i + 1 < codes.size() && !IsVariationSelector(pair[0])
            && IsVariationSelector(codes.at(i + 1));
        if (sequence)
            pair[1] = codes.at(++i);
        characters.append(QString::fromUcs4(pair, sequence ? 2 : 1));
    }
    return characters;
}

QStringList MissingCharactersOfFace(const FaceFile &face, const QString &text)
{
    const FreeTypeFace ft(face.file, face.index);
    FT_Face f = ft.face();
    // A face without a Unicode charmap is treated like an unreadable one: with f null both
    // callbacks below say no.
    if (f && FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0)
        f = nullptr;
    const std::shared_ptr<const std::vector<char32_t>> blank = f ? BlankCharacters(face, f) : nullptr;
    // A character whose glyph is listed as blank counts as missing, though the cmap has it.
    return CharactersWithoutSequences(
        text, [&](char32_t code) { return f && FT_Get_Char_Index(f, code) != 0 && !IsBlank(blank.get(), code); },
        [f](char32_t base, char32_t selector) { return f && FT_Face_GetCharVariantIndex(f, base, selector) != 0; });
}

QHash<QString, QStringList> MissingSequences(const FontSource &fonts, const QStringList &names, const QString &text)
{
    QString sequences;
    for (const QString &character : TextCharacters(text))
        if (character.toUcs4().size() == 2 && !sequences.contains(character))
            sequences += character;
    QHash<QString, QStringList> missing;
    if (sequences.isEmpty())
        return missing;
    for (const QString &name : names) {
        // Saves asking again for a repeated name already found lacking.
        if (name.isEmpty() || missing.contains(name))
            continue;
        QStringList lacked;
        // The answer is split again and only pairs are kept, so single characters in it are passed
        // over.
        for (const QString &character : TextCharacters(fonts.MissingCharacters(name, sequences)))
            if (character.toUcs4().size() == 2)
                lacked.append(character);
        if (!lacked.isEmpty())
            missing.insert(name, lacked);
    }
    return missing;
}
