// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

// One face of a font file opened with FreeType, closed at the end. Each thread has one FreeType
// library for its faces, made on its first face: thousands of faces are opened at once on the
// pool's threads, and a library is slower to make than a small face. A small file is read whole
// rather than mapped: mapping and unmapping thousands of files from many threads at once waits on
// the process's memory map.
class FreeTypeFace
{
public:
    FreeTypeFace(const QString &file, int index);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;
    FT_Face face() const { return m_face; }  // null when the file could not be read

private:
    FT_Face m_face = nullptr;
    QByteArray m_data;  // a small file, read whole
};
