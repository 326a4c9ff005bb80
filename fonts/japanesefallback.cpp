// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/japanesefallback.h"

#include "fonts/freetypeface.h"

bool HasVerticalMetrics(const FaceFile &face)
{
    const FreeTypeFace opened(face.file, face.index);
    FT_Face ft = opened.face();
    if (!ft || !FT_HAS_VERTICAL(ft))
        return false;
    const FT_UInt glyph = FT_Get_Char_Index(ft, 0x4E00);
    if (glyph == 0)
        return false;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_VERTICAL_LAYOUT) != 0)
        return false;
    return ft->glyph->metrics.vertAdvance > 0;
}

QStringList JapaneseFallbackFamilies(const FontSource &source, int most)
{
    QStringList families;
    const int count = source.FontCount();
    for (int i = 0; i < count && families.size() < most; ++i) {
        const QString name = source.FontName(i);
        if (!source.Details(name).japanese || !source.FilesNotInstalled(name).isEmpty()
            || !source.MeantForJapanese(name))
            continue;
        const QList<FaceFacts> faces = source.Faces(name);
        if (faces.isEmpty() || faces.front().weight != 400 || faces.front().italic || faces.front().width != 100)
            continue;
        if (HasVerticalMetrics(FaceFile{faces.front().file, faces.front().index}))
            families.append(name);
    }
    return families;
}
