// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/narrowtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

// Stateless: an unfinished sequence at the end is undecodable, not kept waiting for more input.

namespace {

// Qt reaches it through ICU, whose Shift_JIS is the Windows code page 932 (its ～ is U+FF5E, and
// the NEC and IBM extensions are there).
const char kJapaneseCodePage[] = "windows-31j";
const char kEucJp[] = "EUC-JP";

// A value's text may begin with U+FEFF: the file's own mark is the INI reader's to skip.
constexpr QStringConverter::Flags kDecoding = QStringConverter::Flag::Stateless
    | QStringConverter::Flag::ConvertInitialBom;

}  // namespace

QByteArray ToNarrow(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString FromNarrow(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System, kDecoding);
    return decoder.decode(bytes);
}

QByteArray NarrowEncodingName()
{
    return QByteArray(QStringConverter::nameForEncoding(QStringConverter::System));
}

namespace {

std::optional<QString> ReadIn(const char *encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding, kDecoding);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Kana, the iteration marks, the Japanese punctuation and the full-width forms: no Japanese
// sentence goes without them. EUC-JP's bytes for them read in CP932 as half-width katakana
// (あ, A4 A2, as "､｢").
int KanaAndPunctuation(const QString &text)
{
    int count = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        count += (u >= 0x3000 && u <= 0x30FF) || (u >= 0xFF01 && u <= 0xFF5E) ? 1 : 0;
    }
    return count;
}

}  // namespace

NarrowRead FromNarrowOrJapanese(const QByteArray &bytes)
{
    QStringDecoder system(QStringConverter::System, kDecoding);
    const QString text = system.decode(bytes);
    if (!system.hasError())
        return {text, NarrowEncoding::System};
    const std::optional<QString> cp932 = ReadIn(kJapaneseCodePage, bytes);
    std::optional<QString> euc = ReadIn(kEucJp, bytes);
    // ICU's EUC-JP takes the bytes 80 to 8D for the C1 controls: no text holds them.
    if (euc
        && std::any_of(euc->begin(), euc->end(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; }))
        euc.reset();
    if (cp932 && euc)
        return KanaAndPunctuation(*euc) > KanaAndPunctuation(*cp932) ? NarrowRead{*euc, NarrowEncoding::EucJp}
                                                                     : NarrowRead{*cp932, NarrowEncoding::Japanese};
    if (cp932)
        return {*cp932, NarrowEncoding::Japanese};
    if (euc)
        return {*euc, NarrowEncoding::EucJp};
    return {text, NarrowEncoding::System, true};
}

QByteArray ToNarrowIn(const QString &text, NarrowEncoding encoding)
{
    if (encoding != NarrowEncoding::System) {
        QStringEncoder encoder(encoding == NarrowEncoding::Japanese ? kJapaneseCodePage : kEucJp,
                               QStringConverter::Flag::Stateless);
        if (encoder.isValid()) {
            const QByteArray bytes = encoder.encode(text);
            // Half-width katakana pairs such as "ﾃｩ" are also UTF-8 ("é"), which is read first;
            // EUC-JP's kanji alone may read as CP932.
            if (!encoder.hasError()) {
                const NarrowRead read = FromNarrowOrJapanese(bytes);
                if (read.text == text && !read.faulty)
                    return bytes;
            }
        }
    }
    return ToNarrow(text);
}
