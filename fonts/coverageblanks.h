// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <algorithm>
#include <memory>
#include <vector>

struct FT_FaceRec_;

// Whether a character draws nothing by its nature (spaces, format controls, fillers): an empty
// glyph is the right glyph for it.
bool BlankByNature(char32_t code);

// The characters that the face maps to a glyph that draws nothing (no TrueType contour, no ink
// in its CFF charstring, no bitmap or colour layer), those blank by nature left out; ascending.
// Only the glyphs that may be empty are loaded: TrueType's empty glyphs are told by the loca
// table, CFF's by the length of their charstrings.
std::vector<char32_t> BlankCharactersOf(FT_FaceRec_ *face);

// The same for a face of a file, kept per face (file, index, size and modification time): none
// when the file cannot be read. May be asked from several threads at once.
// `opened`, where given, is that face opened already.
std::shared_ptr<const std::vector<char32_t>> BlankCharacters(const FaceFile &face, FT_FaceRec_ *opened = nullptr);

// Whether the character is among those blank characters (null: none known).
inline bool IsBlank(const std::vector<char32_t> *blank, char32_t code)
{
    return blank && std::binary_search(blank->begin(), blank->end(), code);
}
