// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontregion.h"

#include "fonts/freetypeface.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr quint32 kJapanBit = 1u << 17;
constexpr quint32 kChineseKoreanBits = (1u << 18) | (1u << 19) | (1u << 20) | (1u << 21);

enum class Language { Other, Japanese, ChineseKorean };

Language NameLanguage(const FT_SfntName &name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        switch (name.language_id & 0x3FF) {
        case 0x11: return Language::Japanese;
        case 0x04: case 0x12: return Language::ChineseKorean;
        default: return Language::Other;
        }
    }
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        switch (name.language_id) {
        case TT_MAC_LANGID_JAPANESE: return Language::Japanese;
        case TT_MAC_LANGID_CHINESE_TRADITIONAL: case TT_MAC_LANGID_CHINESE_SIMPLIFIED:
        case TT_MAC_LANGID_KOREAN: return Language::ChineseKorean;
        default: return Language::Other;
        }
    }
    return Language::Other;
}

} // namespace

CjkRegion RegionOf(const RegionEvidence &evidence)
{
    if (evidence.japaneseName)
        return CjkRegion::Japanese;
    if (evidence.otherCjkName)
        return CjkRegion::OtherRegion;
    if (evidence.hasCodePages && (evidence.codePages & kJapanBit))
        return CjkRegion::Japanese;
    if (evidence.hasCodePages && (evidence.codePages & kChineseKoreanBits))
        return CjkRegion::OtherRegion;
    return CjkRegion::Unknown;
}

RegionEvidence RegionEvidenceOf(const FaceFile &face)
{
    RegionEvidence evidence;
    const FreeTypeFace ft(face.file, face.index);
    if (!ft.face())
        return evidence;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(ft.face());
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(ft.face(), i, &name) != 0)
            continue;
        const Language language = NameLanguage(name);
        evidence.japaneseName |= language == Language::Japanese;
        evidence.otherCjkName |= language == Language::ChineseKorean;
    }
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft.face(), FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 1) {
        evidence.hasCodePages = true;
        evidence.codePages = static_cast<quint32>(os2->ulCodePageRange1);
    }
    return evidence;
}
