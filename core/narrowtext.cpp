// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/narrowtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Stateless: an unfinished sequence at the end is undecodable, not kept waiting for more input.

namespace {

// Qt reaches it through ICU, whose Shift_JIS is the Windows code page 932 (its ～ is U+FF5E, and
// the NEC and IBM extensions are there).
const char kJapaneseCodePage[] = "windows-31j";

// A value's text may begin with U+FEFF: the file's own mark is the INI reader's to skip.
constexpr QStringConverter::Flags kDecoding = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

} // namespace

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

NarrowRead FromNarrowOrJapanese(const QByteArray &bytes)
{
    QStringDecoder system(QStringConverter::System, kDecoding);
    const QString text = system.decode(bytes);
    if (!system.hasError())
        return {text, NarrowEncoding::System};
    QStringDecoder japanese(kJapaneseCodePage, kDecoding);
    if (japanese.isValid()) {
        const QString read = japanese.decode(bytes);
        if (!japanese.hasError())
            return {read, NarrowEncoding::Japanese};
    }
    return {text, NarrowEncoding::System};
}

QByteArray ToNarrowIn(const QString &text, NarrowEncoding encoding)
{
    if (encoding == NarrowEncoding::Japanese) {
        QStringEncoder japanese(kJapaneseCodePage, QStringConverter::Flag::Stateless);
        if (japanese.isValid()) {
            const QByteArray bytes = japanese.encode(text);
            // Half-width katakana pairs such as "ﾃｩ" are also UTF-8 ("é"), which is read first.
            if (!japanese.hasError() && FromNarrowOrJapanese(bytes).text == text)
                return bytes;
        }
    }
    return ToNarrow(text);
}
