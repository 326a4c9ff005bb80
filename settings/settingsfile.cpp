#include "settings/settingsfile.h"

#include "core/filewrite.h"
#include "core/narrowtext.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QByteArray kSection = QByteArrayLiteral("TEXT");
const QByteArray kKey = QByteArrayLiteral("key1");

std::optional<QByteArray> ReadWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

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
    if (!ini)
        return DefaultSampleText();
    const std::optional<QByteArray> value = IniValue(*ini, kSection, kKey);
    return value ? FromNarrow(*value) : DefaultSampleText();
}

void EnsureSettingsFile(const QString &directory)
{
    CreateFileIfMissing(SettingsFilePath(directory), IniSectionLine(kSection));
}

void SaveSampleText(const QString &directory, const QString &text)
{
    const QString path = SettingsFilePath(directory);
    std::optional<QByteArray> ini = ReadWhole(path);
    // Something there that cannot be read is not ours to replace.
    if (!ini && QFileInfo::exists(path))
        return;
    try {
        WriteWholeFile(path, IniWithValue(ini.value_or(QByteArray()), kSection, kKey, ToNarrow(text)));
    } catch (const FileError &) {
        // The exit goes on whatever became of the save.
    }
}

QString CutSampleText(const QString &text)
{
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < kMaxSampleCharacters; ++characters) {
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size()
                          && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}
