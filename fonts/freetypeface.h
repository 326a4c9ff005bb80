// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

// One face of a font file opened with FreeType, with a library of its own, closed at the end.
class FreeTypeFace
{
public:
    FreeTypeFace(const QString &file, int index);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;
    FT_Face face() const { return m_face; }  // null when the file could not be read

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};
