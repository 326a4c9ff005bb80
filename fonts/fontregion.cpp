// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontregion.h"

#include "fonts/charsets.h"
#include "fonts/coverageblanks.h"
#include "fonts/freetypeface.h"

#include <fontconfig/fontconfig.h>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Judges from a font's own data whether a face is meant for Japan. EvidenceOf gathers name
// languages, family names, design languages and code-page bits from an open FreeType face;
// SaidLanguage weighs the first three, and RegionOf and IsJapaneseFont turn to the bits only when
// those say nothing. IsJapaneseFont also asks for the kana first and falls back on the count of
// kanji, both collected by JapaneseFactsOf. BasicKanaCount and HasBasicKana need only a fontconfig
// character set.
constexpr quint32 kJapanBit = 1u << 17;
constexpr quint32 kChineseKoreanBits = (1u << 18) | (1u << 19) | (1u << 20) | (1u << 21);

enum class Language { Other, Japanese, ChineseKorean };

// Language numbers differ between platforms, so the platform is looked at first; a record of a
// platform other than these two says nothing.
Language NameLanguage(const FT_SfntName &name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        // The low ten bits are the language without its country: 0x0411 gives 0x11, while 0x0404
        // and 0x0804 both give 0x04.
        switch (name.language_id & 0x3FF) {
        case 0x11:
            return Language::Japanese;
        case 0x04:
        case 0x12:
            return Language::ChineseKorean;
        default:
            return Language::Other;
        }
    }
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        switch (name.language_id) {
        case TT_MAC_LANGID_JAPANESE:
            return Language::Japanese;
        case TT_MAC_LANGID_CHINESE_TRADITIONAL:
        case TT_MAC_LANGID_CHINESE_SIMPLIFIED:
        case TT_MAC_LANGID_KOREAN:
            return Language::ChineseKorean;
        default:
            return Language::Other;
        }
    }
    return Language::Other;
}

// The region a word of a family name stands for ("Noto Sans CJK SC", "AR PL UMing TW").
Language WordLanguage(const QString &word)
{
    static const QStringList japanese{QStringLiteral("JP"), QStringLiteral("JA"), QStringLiteral("Jpan")};
    static const QStringList other{QStringLiteral("SC"),  QStringLiteral("TC"),   QStringLiteral("HK"),
                                   QStringLiteral("KR"),  QStringLiteral("CN"),   QStringLiteral("TW"),
                                   QStringLiteral("MO"),  QStringLiteral("Hans"), QStringLiteral("Hant"),
                                   QStringLiteral("Kore")};
    // Whole words with their case are compared: "JP" counts, "jp" and "JPop" do not.
    if (japanese.contains(word))
        return Language::Japanese;
    if (other.contains(word))
        return Language::ChineseKorean;
    return Language::Other;
}

// An OpenType script tag of the meta table's design languages, "Jpan" or "zh-Hant".
Language DesignLanguage(const QString &tag)
{
    // The last part of the tag: "zh-Hant" gives "Hant", and "Jpan" without a hyphen stays whole. A
    // tag that ends in a country, such as "ja-JP", is still caught by its start.
    const QString script = tag.section(QLatin1Char('-'), -1);
    if (script == QLatin1String("Jpan") || script == QLatin1String("Hira") || script == QLatin1String("Kana")
        || tag.startsWith(QLatin1String("ja")))
        return Language::Japanese;
    if (script == QLatin1String("Hans") || script == QLatin1String("Hant") || script == QLatin1String("Kore")
        || script == QLatin1String("Hang") || script == QLatin1String("Bopo") || tag.startsWith(QLatin1String("zh"))
        || tag.startsWith(QLatin1String("ko")))
        return Language::ChineseKorean;
    return Language::Other;
}

// What the names and design languages together say: Japanese before the others.
Language SaidLanguage(const RegionEvidence &evidence)
{
    // Chinese or Korean signs are only noted while the search goes on, because a Japanese one
    // found later wins: "Hans" followed by "Jpan" gives Japanese.
    bool other = evidence.otherCjkName;
    if (evidence.japaneseName)
        return Language::Japanese;
    for (const QString &tag : evidence.designLanguages) {
        const Language language = DesignLanguage(tag.trimmed());
        if (language == Language::Japanese)
            return language;
        other |= language == Language::ChineseKorean;
    }
    for (const QString &name : evidence.familyNames) {
        for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const Language language = WordLanguage(word);
            if (language == Language::Japanese)
                return language;
            other |= language == Language::ChineseKorean;
        }
    }
    return other ? Language::ChineseKorean : Language::Other;
}

// Big-endian, as font tables store numbers: the bytes 00 00 01 02 give 258. Nothing is checked
// here, so the caller must know that at + size lies within the data.
quint32 Read(const FT_Byte *data, FT_ULong at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | data[at + FT_ULong(i)];
    return value;
}

// The design languages of the meta table ('dlng'), comma-separated tags.
QStringList DesignLanguages(FT_Face face)
{
    const FT_ULong tag = FT_MAKE_TAG('m', 'e', 't', 'a');
    FT_ULong length = 0;
    // Without a buffer the call only tells the length. The first 16 bytes are the header, whose
    // last four hold the number of maps read below.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < 16)
        return {};
    QByteArray table(qsizetype(length), Qt::Uninitialized);
    auto *data = reinterpret_cast<FT_Byte *>(table.data());
    if (FT_Load_Sfnt_Table(face, tag, 0, data, &length) != 0)
        return {};
    const quint32 maps = Read(data, 12, 4);
    QStringList languages;
    // The table's length limits the loop as well as its own count: 40 bytes have room for two
    // entries of 12, whatever maps says.
    for (quint32 i = 0; i < maps && 16 + (i + 1) * 12 <= length; ++i) {
        const FT_ULong at = 16 + i * 12;
        const quint32 offset = Read(data, at + 4, 4);
        const quint32 size = Read(data, at + 8, 4);
        // The size is compared with what is left after the offset, since offset + size could wrap
        // around in 32 bits. With a length of 100 and an offset of 90, a size of 20 is skipped.
        // The offset must be tested first, or the subtraction itself would wrap.
        if (Read(data, at, 4) != FT_MAKE_TAG('d', 'l', 'n', 'g') || offset > length || size > length - offset)
            continue;
        languages += QString::fromLatin1(table.mid(qsizetype(offset), qsizetype(size)))
                         .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return languages;
}

// The family names (IDs 1 and 16) of the face in English, or in no language a name record knows.
QStringList FamilyNames(FT_Face face)
{
    QStringList names;
    if (face->family_name)
        names.append(QString::fromUtf8(face->family_name));
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || (name.name_id != 1 && name.name_id != 16)
            || name.platform_id != TT_PLATFORM_MICROSOFT || name.language_id != TT_MS_LANGID_ENGLISH_UNITED_STATES)
            continue;
        QString text;
        // Microsoft names are UTF-16, high byte first: 00 4E gives "N". An odd byte at the end is
        // left out.
        for (FT_UInt at = 0; at + 1 < name.string_len; at += 2)
            text.append(QChar(char16_t(name.string[at] << 8 | name.string[at + 1])));
        if (!names.contains(text))
            names.append(text);
    }
    return names;
}

// 83 hiragana and 86 katakana, together the 169 of kBasicKana; a change to these ranges must
// change that constant too.
bool IsBasicKana(char32_t c)
{
    return (c >= 0x3041 && c <= 0x3093) || (c >= 0x30A1 && c <= 0x30F6);
}

}  // namespace

CjkRegion RegionOf(const RegionEvidence &evidence)
{
    const Language said = SaidLanguage(evidence);
    if (said == Language::Japanese)
        return CjkRegion::Japanese;
    if (said == Language::ChineseKorean)
        return CjkRegion::OtherRegion;
    // Japan is asked first, so a font with both bit 17 and bit 18 set counts as Japanese.
    if (evidence.hasCodePages && (evidence.codePages & kJapanBit))
        return CjkRegion::Japanese;
    if (evidence.hasCodePages && (evidence.codePages & kChineseKoreanBits))
        return CjkRegion::OtherRegion;
    return CjkRegion::Unknown;
}

namespace {

RegionEvidence EvidenceOf(FT_Face face)
{
    RegionEvidence evidence;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0)
            continue;
        const Language language = NameLanguage(name);
        evidence.japaneseName |= language == Language::Japanese;
        evidence.otherCjkName |= language == Language::ChineseKorean;
    }
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF, and version 0 has no code-page
    // fields.
    if (os2 && os2->version != 0xFFFF && os2->version >= 1) {
        evidence.hasCodePages = true;
        evidence.codePages = static_cast<quint32>(os2->ulCodePageRange1);
    }
    evidence.familyNames = FamilyNames(face);
    evidence.designLanguages = DesignLanguages(face);
    return evidence;
}

}  // namespace

RegionEvidence RegionEvidenceOf(const FaceFile &face)
{
    const FreeTypeFace ft(face.file, face.index);
    return ft.face() ? EvidenceOf(ft.face()) : RegionEvidence();
}

bool IsJapaneseFont(const JapaneseFacts &facts)
{
    // Nearly: some older fonts lack a small kana or two.
    if (facts.kana < kBasicKana - 9)
        return false;
    const RegionEvidence &region = facts.region;
    switch (SaidLanguage(region)) {
    case Language::Japanese:
        return true;
    case Language::ChineseKorean:
        return false;
    case Language::Other:
        break;
    }
    if (region.hasCodePages && (region.codePages & kJapanBit))
        return true;
    // Refused before the kanji are counted, because a Chinese or Korean font can draw most of them
    // as well.
    if (region.hasCodePages && (region.codePages & kChineseKoreanBits))
        return false;
    // Nine in ten without fractions: 1923 kanji give 19230, which reaches 19224; 1922 give 19220,
    // which does not.
    return facts.joyo * 10 >= kJoyoKanji * 9;
}

JapaneseFacts JapaneseFactsOf(const FaceFile &face)
{
    JapaneseFacts facts;
    {
        // One opening for the names and the empty glyphs, which the counts below keep.
        const FreeTypeFace ft(face.file, face.index);
        // The kana then stay at 0, so IsJapaneseFont says no for a face that could not be opened.
        if (!ft.face())
            return facts;
        facts.region = EvidenceOf(ft.face());
        BlankCharacters(face, ft.face());
    }
    // Must come after the block above, which has the empty glyphs found while the face is open.
    const std::optional<FaceCoverage> coverage = CoverageOfFaceSets(face);
    if (!coverage)
        return facts;
    if (const SetCoverage *joyo = coverage->set(QStringLiteral("joyo")))
        facts.joyo = joyo->covered;
    facts.kana = coverage->basicKana;
    return facts;
}

bool IsJapaneseFace(const FaceFile &face)
{
    return IsJapaneseFont(JapaneseFactsOf(face));
}

int BasicKanaCount(const FcCharSet *characters)
{
    // The kana all lie in the page of 256 from U+3000: its bits, with nothing made (a set made
    // once and kept would count as a leak to the fuzzers' checker). fontconfig gives the next
    // page it has where it lacks that one: then its first character is not in the set's page.
    FcChar32 page[8] = {};
    if (!characters)
        return 0;
    FcCharSetCoverage(characters, 0x3000, page);
    int first = -1;
    // Each word of the page holds 32 characters: U+3041 is bit 65, so bit 1 of word 2.
    for (int bit = 0; bit < 256 && first < 0; ++bit)
        if (page[bit >> 5] >> (bit & 31) & 1)
            first = bit;
    // If the set has nothing from U+3000 up to U+4E00, the page delivered is that of U+4E00 and
    // its first bit is 0; U+3000 is not in the set, so the count is 0.
    if (first < 0 || !FcCharSetHasChar(characters, 0x3000 + FcChar32(first)))
        return 0;
    int count = 0;
    for (char32_t c = 0x3041; c <= 0x30F6; ++c)
        if (IsBasicKana(c) && (page[(c & 0xFF) >> 5] >> (c & 31) & 1))
            ++count;
    return count;
}

// The same limit as in IsJapaneseFont, 160 kana; a stricter one here would turn away faces that
// the full test accepts. A null set gives false.
bool HasBasicKana(const FcCharSet *characters)
{
    return BasicKanaCount(characters) >= kBasicKana - 9;
}
