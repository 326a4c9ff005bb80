// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// "set.ini" in the given directory: the sample text kept between runs.
QString SettingsFilePath(const QString &directory);
QString DefaultSampleText();

// The saved sample text, or the default when there is none to read: no regular file, or one
// over 16 MiB, or one in UTF-16. A value that is not UTF-8 is read as CP932 or EUC-JP where it
// reads as that (FromNarrowOrJapanese). Never fails.
QString LoadSampleText(const QString &directory);
// At start-up: a file holding only the section line, unless anything, a dangling link
// included, is there already. A failure to create it throws FileError. Removes what cut writes
// left.
void EnsureSettingsFile(const QString &directory);
// Keeps everything else in the file as it was, and the value's bytes when the text is the one
// read from them; a changed text goes in the encoding the old one was read in where every
// character fits, else in UTF-8. A failed save is skipped silently, and so is a save over
// anything but a regular file the user may write (or nothing), over a file in UTF-16, and of an
// edited text that keeps the replacement characters of bytes no encoding read.
void SaveSampleText(const QString &directory, const QString &text);

// At most the 256 characters that a save keeps; a surrogate pair counts as one character and is
// never split.
constexpr int kMaxSampleCharacters = 256;
QString CutSampleText(const QString &text);
