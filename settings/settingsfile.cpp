// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settingsfile.h"

#include "core/filewrite.h"
#include "core/narrowtext.h"
#include "settings/inifile.h"

#include <QDir>

#include <optional>

namespace {

const QByteArray kSection = QByteArrayLiteral("TEXT");
const QByteArray kKey = QByteArrayLiteral("key1");

// Far above any file the program writes; what is larger is not read, nor replaced.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

std::optional<QByteArray> ReadWhole(const QString &path)
{
    return ReadRegularFile(path, kMaxSettingsBytes);
}

}  // namespace

QString SettingsFilePath(const QString &directory)
{
    return QDir(directory).filePath(QStringLiteral("set.ini"));
}

QString DefaultSampleText()
{
    return QStringLiteral("あいうえおABC");
}

QString LoadSampleText(const QString &directory)
{
    const std::optional<QByteArray> ini = ReadWhole(SettingsFilePath(directory));
    if (!ini || IniInWideEncoding(*ini))
        return DefaultSampleText();
    const std::optional<QByteArray> value = IniValue(*ini, kSection, kKey);
    return value ? FromNarrowOrJapanese(*value).text : DefaultSampleText();
}

void EnsureSettingsFile(const QString &directory)
{
    RemoveLeftoverTemporaryFiles(SettingsFilePath(directory));
    CreateFileIfMissing(SettingsFilePath(directory), IniSectionLine(kSection));
}

void SaveSampleText(const QString &directory, const QString &text)
{
    const QString path = SettingsFilePath(directory);
    const FileKind kind = KindOfFile(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return;
    std::optional<QByteArray> ini = kind == FileKind::Missing ? QByteArray() : ReadWhole(path);
    // Another program's file, left byte for byte.
    if (!ini || IniInWideEncoding(*ini))
        return;
    // The text goes back in the encoding it was read in, and unchanged, as the very bytes it was
    // read from: two CP932 codes may stand for one character.
    QByteArray value = ToNarrow(text);
    if (const std::optional<QByteArray> old = IniValue(*ini, kSection, kKey)) {
        const NarrowRead read = FromNarrowOrJapanese(*old);
        // The replacement characters stand for bytes that no encoding read: an edit that keeps
        // them would write U+FFFD over those bytes, so the old value stays.
        if (read.faulty && read.text != text && text.contains(QChar::ReplacementCharacter))
            return;
        value = read.text == text ? *old : ToNarrowIn(text, read.encoding);
    }
    const QByteArray saved = IniWithValue(*ini, kSection, kKey, value);
    if (kind == FileKind::Regular && saved == *ini)
        return;
    try {
        // A file the user made read-only is refused there, and left as it is.
        WriteWholeFile(path, saved);
    } catch (const FileError &) {
        // The exit goes on whatever became of the save.
    }
}

QString CutSampleText(const QString &text)
{
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < kMaxSampleCharacters; ++characters) {
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}
