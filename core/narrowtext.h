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
// (CP932, Shift_JIS with its extensions), and which encoding it was read in.
enum class NarrowEncoding { System, Japanese };
struct NarrowRead
{
    QString text;
    NarrowEncoding encoding;
};
// The system's encoding where it reads the bytes without a fault, else CP932 where that does,
// else the system's with replacement characters.
NarrowRead FromNarrowOrJapanese(const QByteArray &bytes);
// In the given encoding where every character fits and FromNarrowOrJapanese reads it back as
// the same text, else in the system's.
QByteArray ToNarrowIn(const QString &text, NarrowEncoding encoding);
