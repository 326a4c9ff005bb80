// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/namedecoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

namespace {

// Turns the bytes and misread strings of font names into readable text. NameRecordText picks a
// decoding by platform and encoding, and gives empty text for what it does not read. EnglishNameOf
// walks a face's name records through it, so empty text there means trying the next record.
// FontconfigNameText goes the other way round: it encodes a name back to bytes and decodes them as
// Japanese.
constexpr int kUnicodePlatform = 0;
constexpr int kMacintoshPlatform = 1;
constexpr int kWindowsPlatform = 3;
constexpr int kMacRoman = 0;
constexpr int kMacJapanese = 1;

QString CutAtNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString Decoded(const char *encoding, const QByteArray &bytes, bool *failed = nullptr)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // Qt's build decides which encodings it knows beyond its own; an unknown one counts as a
    // failure.
    if (!decoder.isValid()) {
        if (failed)
            *failed = true;
        return {};
    }
    QString text = decoder.decode(bytes);
    if (failed)
        *failed = decoder.hasError();
    return text;
}

bool HasJapanese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

}  // namespace

QString NameRecordText(int platform, int encoding, const QByteArray &bytes)
{
    if (platform == kWindowsPlatform || platform == kUnicodePlatform) {
        QString text;
        text.reserve(bytes.size() / 2);
        // Big-endian pairs: 0x30 and 0xE2 give U+30E2, モ. An odd last byte is dropped.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t(quint8(bytes.at(i)) << 8 | quint8(bytes.at(i + 1)))));
        return CutAtNul(text);
    }
    if (platform == kMacintoshPlatform && encoding == kMacRoman)
        return CutAtNul(Decoded("macintosh", bytes));
    if (platform == kMacintoshPlatform && encoding == kMacJapanese) {
        bool failed = false;
        const QString text = Decoded("Shift_JIS", bytes, &failed);
        return failed ? QString() : CutAtNul(text);
    }
    return {};
}

QString FontconfigNameText(const QString &name, const QString &language)
{
    if (!language.startsWith(QLatin1String("ja"), Qt::CaseInsensitive))
        return name;
    bool wide = false;
    for (const QChar c : name)
        wide |= c.unicode() >= 0x80;
    if (!wide)
        return name;
    QStringEncoder encoder("macintosh", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.isValid() ? encoder.encode(name) : QByteArray();
    // A name with characters outside Mac Roman, such as one in kanji already, cannot be a misread
    // one.
    if (!encoder.isValid() || encoder.hasError())
        return name;
    bool failed = false;
    const QString japanese = Decoded("Shift_JIS", bytes, &failed);
    // Taken only when it turns a name without Japanese into one with it, so accented Latin names
    // mostly stay.
    return !failed && HasJapanese(japanese) && !HasJapanese(name) ? japanese : name;
}

QString EnglishNameOf(FT_Face face, FT_UShort id)
{
    QString first;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id)
            continue;
        // The record's string has no closing NUL, so its length goes with it.
        const QString text = NameRecordText(
            name.platform_id, name.encoding_id,
            QByteArray(reinterpret_cast<const char *>(name.string), qsizetype(name.string_len)));
        if (text.isEmpty())
            continue;
        if ((name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            || (name.platform_id == TT_PLATFORM_MACINTOSH && name.language_id == TT_MAC_LANGID_ENGLISH))
            return text;
        // Kept as the fallback while the search for an English record goes on.
        if (first.isEmpty())
            first = text;
    }
    return first;
}
