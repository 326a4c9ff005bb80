// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <optional>

// INI text as bytes, so that lines in another encoding pass through a save untouched.
// Section and entry names match without regard to ASCII case; the first match counts. A line
// ends at CR LF, LF or a lone CR, and a UTF-8 byte-order mark before the first line is skipped.

// Whether the text is in an encoding of two or four bytes a character (a UTF-16 or UTF-32
// byte-order mark first): another program's file, which these functions do not read or change.
bool IniInWideEncoding(const QByteArray &ini);

// The bytes after the entry's first "=" up to its line end, or nothing when there is no entry.
std::optional<QByteArray> IniValue(const QByteArray &ini, const QByteArray &section, const QByteArray &key);

// The INI with the entry's value replaced, or the entry (and its section) added. Every other
// byte stays as it was, the mark included; added lines end as the file's first line does.
// Line breaks in the value are stored as spaces.
QByteArray IniWithValue(const QByteArray &ini, const QByteArray &section, const QByteArray &key,
                        const QByteArray &value);

// A section line on its own, without a line end.
QByteArray IniSectionLine(const QByteArray &section);
