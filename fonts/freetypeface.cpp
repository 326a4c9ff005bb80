// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/freetypeface.h"

#include <QFile>

FreeTypeFace::FreeTypeFace(const QString &file, int index)
{
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return;
    }
    if (FT_New_Face(m_library, QFile::encodeName(file).constData(), index, &m_face) != 0)
        m_face = nullptr;
}

FreeTypeFace::~FreeTypeFace()
{
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}
