// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QtGlobal>

// For which region's forms of the shared kanji a face is designed, from what the font says of
// itself: the languages of its name records, then its OS/2 code-page bits.
enum class CjkRegion { Unknown, Japanese, OtherRegion };

struct RegionEvidence
{
    bool japaneseName = false;  // a name record in Japanese
    bool otherCjkName = false;  // a name record in Chinese or Korean
    bool hasCodePages = false;  // an OS/2 table new enough to carry the code-page bits
    quint32 codePages = 0;  // ulCodePageRange1
};

// A Japanese name record says Japanese; else a Chinese or Korean one says another region (a
// pan-CJK collection names each face in its own region's language). Without either, the
// code-page bit of JIS/Japan (17) says Japanese, and those of Chinese or Korean alone (18-21)
// another region. Nothing said: unknown.
CjkRegion RegionOf(const RegionEvidence &evidence);

// Read with FreeType; nothing when the file cannot be read.
RegionEvidence RegionEvidenceOf(const FaceFile &face);

// Whether a face that supports Japanese text is meant for it: not one for another region.
inline bool MeantForJapanese(const FaceFile &face)
{
    return RegionOf(RegionEvidenceOf(face)) != CjkRegion::OtherRegion;
}
