// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/pageoptionsfile.h"

#include "core/filewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

namespace {

const QByteArray kHeader = QByteArrayLiteral("[glyvanta page options 1]");
constexpr qint64 kMaxBytes = 64 * 1024;

QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

std::optional<bool> ReadFlag(const QByteArray &value)
{
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return std::nullopt;
}

std::optional<int> ReadNumber(const QByteArray &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // Written as the program writes it: no sign but a minus, no spaces, no leading zeros.
    if (!ok || QByteArray::number(number) != value)
        return std::nullopt;
    return number;
}

} // namespace

QString PageOptionsFilePath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QStandardPaths::isTestModeEnabled() && !xdg.isEmpty() && !QDir::isAbsolutePath(xdg))
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("glyvanta/page.conf"));
}

QByteArray PageOptionsText(const PageOptions &options)
{
    QByteArray text = kHeader + '\n';
    text += "vertical=" + Flag(options.vertical) + '\n';
    text += "features=" + options.features.join(QLatin1Char(' ')).toLatin1() + '\n';
    text += "line-height=" + QByteArray::number(options.lineHeightPercent) + '\n';
    text += "letter-spacing=" + QByteArray::number(options.letterSpacingPercent) + '\n';
    text += "white-on-black=" + Flag(options.whiteOnBlack) + '\n';
    text += "box-missing=" + Flag(options.boxMissing) + '\n';
    return text;
}

std::optional<PageOptions> ParsePageOptions(const QByteArray &text)
{
    if (!text.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    const QList<QByteArray> keys{"vertical", "features", "line-height", "letter-spacing",
                                 "white-on-black", "box-missing"};
    if (lines.size() != keys.size() + 1 || lines[0] != kHeader)
        return std::nullopt;
    QList<QByteArray> values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArray &line = lines[i + 1];
        if (!line.startsWith(keys[i] + '='))
            return std::nullopt;
        values << line.mid(keys[i].size() + 1);
    }
    PageOptions options;
    const auto vertical = ReadFlag(values[0]);
    const auto lineHeight = ReadNumber(values[2]);
    const auto letterSpacing = ReadNumber(values[3]);
    const auto whiteOnBlack = ReadFlag(values[4]);
    const auto boxMissing = ReadFlag(values[5]);
    if (!vertical || !lineHeight || !letterSpacing || !whiteOnBlack || !boxMissing)
        return std::nullopt;
    options.vertical = *vertical;
    if (!values[1].isEmpty())
        for (const QByteArray &tag : values[1].split(' '))
            options.features << QString::fromLatin1(tag);
    options.lineHeightPercent = *lineHeight;
    options.letterSpacingPercent = *letterSpacing;
    options.whiteOnBlack = *whiteOnBlack;
    options.boxMissing = *boxMissing;
    if (!IsValid(options))
        return std::nullopt;
    return options;
}

PageOptions LoadPageOptions(const QString &path)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, kMaxBytes);
    if (!text)
        return {};
    return ParsePageOptions(*text).value_or(PageOptions{});
}

bool SavePageOptions(const QString &path, const PageOptions &options)
{
    const FileKind kind = KindOfFile(path);
    if (kind != FileKind::Regular && kind != FileKind::Missing)
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    try {
        WriteWholeFile(path, PageOptionsText(options));
    } catch (const FileError &) {
        return false;
    }
    return true;
}
