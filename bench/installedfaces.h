// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QFile>
#include <QList>

#include <fontconfig/fontconfig.h>

// Every face fontconfig serves, FONTCONFIG_FILE's generated ones included.
inline QList<FaceFile> AllInstalledFaces()
{
    // The list owns its entries: each path is decoded into a QString while the pattern still holds
    // the bytes, so the faces outlive the font set destroyed below.
    QList<FaceFile> faces;
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    // An empty pattern matches every font, and a null config means fontconfig's current one.
    FcFontSet *set = FcFontList(nullptr, all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch)
            faces.append({QFile::decodeName(reinterpret_cast<const char *>(file)), index});
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return faces;
}
