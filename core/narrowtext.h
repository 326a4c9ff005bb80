// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Both files are narrow text in the system's 8-bit encoding, never with a byte-order mark.
QByteArray ToNarrow(const QString &text);
QString FromNarrow(const QByteArray &bytes);
// The encoding's name, for telling the HTML view how to read a page that declares none.
QByteArray NarrowEncodingName();

// A text that another program may have written in the code page of a Japanese Windows system
// (CP932, Shift_JIS with its extensions) or in EUC-JP, as older Unix systems did, and which
// encoding it was read in.
enum class NarrowEncoding { System, Japanese, EucJp };
struct NarrowRead
{
    QString text;
    NarrowEncoding encoding;
    bool faulty = false;  // read with replacement characters: no encoding reads every byte
};
// The system's encoding where it reads the bytes without a fault, else CP932 or EUC-JP where
// one of them does. Where both do, EUC-JP only when it reads more kana, Japanese punctuation and
// full-width forms than CP932 does (those bytes are half-width katakana in CP932), else CP932, as before EUC-JP
// was read. Else the system's with replacement characters.
NarrowRead FromNarrowOrJapanese(const QByteArray &bytes);
// In the given encoding where every character fits and FromNarrowOrJapanese reads it back as
// the same text, else in the system's.
QByteArray ToNarrowIn(const QString &text, NarrowEncoding encoding);
