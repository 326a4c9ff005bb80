// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/japanesefallback.h"

#include "fonts/freetypeface.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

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

namespace {

bool IsJapaneseFallback(const FontSource &source, const QString &name)
{
    if (!source.FilesNotInstalled(name).isEmpty())
        return false;
    // The catalogue's facts first: the rule of Japanese fonts reads the file.
    const QList<FaceFacts> faces = source.Faces(name);
    if (faces.isEmpty() || faces.front().weight != 400 || faces.front().italic || faces.front().width != 100)
        return false;
    return source.MeantForJapanese(name) && HasVerticalMetrics(FaceFile{faces.front().file, faces.front().index});
}

}  // namespace

QStringList JapaneseFallbackFamilies(const FontSource &source, int most, int block)
{
    // Each family with the kana has its file read: thousands of them (a library of families
    // that have the kana and are not meant for Japanese) took half a second on the window's
    // thread. They are read a block at a time on the pool's threads, and taken in order; the
    // blocks grow from a few, since the installed fonts mostly have their fallbacks first.
    QStringList withKana;
    for (int i = 0; i < source.FontCount(); ++i)
        if (const QString name = source.FontName(i); source.Details(name).japanese)
            withKana << name;
    QStringList families;
    const qsizetype largest = std::max(block, 1);
    for (qsizetype start = 0, size = std::min<qsizetype>(largest, 8); start < withKana.size() && families.size() < most;
         start += size, size = std::min(size * 2, largest)) {
        const QStringList candidates = withKana.mid(start, size);
        const QList<bool> fallback = QtConcurrent::blockingMapped(
            candidates, [&source](const QString &name) { return IsJapaneseFallback(source, name); });
        for (qsizetype c = 0; c < candidates.size() && families.size() < most; ++c)
            if (fallback[c])
                families << candidates[c];
    }
    return families;
}
