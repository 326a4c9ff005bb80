// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/pageoptionsfile.h"

#include "core/filewrite.h"
#include "core/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <utility>

namespace {

// Keeps the page options in a small text file: a header line, then one key=value line for each
// option in a fixed order. PageOptionsText writes that form, and ParsePageOptions accepts a text
// whole or not at all. SavePageOptions reads the file again and merges the changed lines into it
// before writing; PageOptionsStore remembers the options last loaded or given to Save as the base
// for that merge. Writer, key list and value positions depend on the same order and must change
// together.
const QByteArray kHeader = QByteArrayLiteral("[glyvanta page options 1]");
constexpr qint64 kMaxBytes = 64 * 1024;

QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

// Nothing but "1" and "0" is taken; an empty value or "true" gives none, which makes
// ParsePageOptions refuse the whole text.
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
    // toInt alone would take "+5" and "05"; written back, both give "5", which differs from the
    // value, so they are refused.
    const int number = value.toInt(&ok);
    // Written as the program writes it: no sign but a minus, no spaces, no leading zeros.
    if (!ok || QByteArray::number(number) != value)
        return std::nullopt;
    return number;
}

}  // namespace

QString PageOptionsFilePath()
{
    return QDir(UserFolder(UserFolderKind::Config))
        .filePath(QLatin1String(kProgramFolderName) + QStringLiteral("/page.conf"));
}

QByteArray PageOptionsText(const PageOptions &options)
{
    QByteArray text = kHeader + '\n';
    text += "vertical=" + Flag(options.vertical) + '\n';
    // Tags are separated by single spaces, and an empty list still writes its line, as the parser
    // expects every key.
    text += "features=" + options.features.join(QLatin1Char(' ')).toLatin1() + '\n';
    text += "line-height=" + QByteArray::number(options.lineHeightPercent) + '\n';
    text += "letter-spacing=" + QByteArray::number(options.letterSpacingPercent) + '\n';
    text += "white-on-black=" + Flag(options.whiteOnBlack) + '\n';
    text += "box-missing=" + Flag(options.boxMissing) + '\n';
    text += "waterfall=" + Flag(options.waterfall) + '\n';
    text += "tate-chu-yoko=" + QByteArray::number(options.tateChuYoko) + '\n';
    text += "column-length=" + QByteArray::number(options.columnLength) + '\n';
    return text;
}

std::optional<PageOptions> ParsePageOptions(const QByteArray &written)
{
    // As an editor on Windows saves it.
    const QByteArray text = QByteArray(written).replace("\r\n", "\n");
    // A text cut short inside its last line could still hold a readable but wrong number, such as
    // 1 from 12; the missing line end gives it away.
    if (!text.endsWith('\n'))
        return std::nullopt;
    // The final line end is taken off first, else split would add an empty line and the count
    // below would be wrong.
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    const QList<QByteArray> keys{"vertical",    "features",  "line-height",   "letter-spacing", "white-on-black",
                                 "box-missing", "waterfall", "tate-chu-yoko", "column-length"};
    // A file of an earlier version ends after box-missing: the later options are off there.
    constexpr qsizetype kEarlierKeys = 6;
    // Only 10 lines (header and nine keys) or 7 (header and six) pass, so keys[i] below stays
    // within the list.
    if ((lines.size() != keys.size() + 1 && lines.size() != kEarlierKeys + 1) || lines[0] != kHeader)
        return std::nullopt;
    QList<QByteArray> values;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i + 1];
        // Each key must stand at its own place; the values are then picked by number, values[2]
        // being the line height.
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
    // Splitting an empty value would give one empty tag instead of none.
    if (!values[1].isEmpty())
        for (const QByteArray &tag : values[1].split(' '))
            options.features << QString::fromLatin1(tag);
    options.lineHeightPercent = *lineHeight;
    options.letterSpacingPercent = *letterSpacing;
    options.whiteOnBlack = *whiteOnBlack;
    options.boxMissing = *boxMissing;
    // With the shorter form these three keep the values a new PageOptions has.
    if (values.size() == keys.size()) {
        const auto waterfall = ReadFlag(values[6]);
        const auto tateChuYoko = ReadNumber(values[7]);
        const auto columnLength = ReadNumber(values[8]);
        if (!waterfall || !tateChuYoko || !columnLength)
            return std::nullopt;
        options.waterfall = *waterfall;
        options.tateChuYoko = *tateChuYoko;
        options.columnLength = *columnLength;
    }
    // The checks so far cover only the form of each value; this one judges the options as a whole.
    if (!IsValid(options))
        return std::nullopt;
    return options;
}

PageOptions LoadPageOptions(const QString &path)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, kMaxBytes);
    if (!text)
        return {};
    // A text that does not parse gives the defaults, as does a file that could not be read, so the
    // caller cannot tell these cases apart.
    return ParsePageOptions(*text).value_or(PageOptions{});
}

namespace {

// The file's first line is the program's: a file of its own, whatever became of the rest.
bool HasOwnHeader(const QByteArray &text)
{
    const qsizetype end = text.indexOf('\n');
    // The bytes are as read here, without the line end replacement of ParsePageOptions, so the CR
    // of a file saved on Windows is taken off.
    QByteArray first = end < 0 ? text : text.left(end);
    if (first.endsWith('\r'))
        first.chop(1);
    return first == kHeader;
}

// The lines of `after` that differ from `before`, put in place of the same keys' lines in
// `current`: an option another copy changed meanwhile stays as it set it.
PageOptions WithChanges(const PageOptions &current, const PageOptions &before, const PageOptions &after)
{
    // Lines are compared by position, which works because all three texts come from
    // PageOptionsText. If the file now has line-height=180 while before and after both say 150,
    // 180 stays; a waterfall that went from 0 to 1 is written.
    const QList<QByteArray> was = PageOptionsText(before).split('\n');
    const QList<QByteArray> now = PageOptionsText(after).split('\n');
    QList<QByteArray> merged = PageOptionsText(current).split('\n');
    // Guards the indexing below: a line break inside a feature would give one text more lines than
    // another.
    if (was.size() != now.size() || merged.size() != now.size())
        return after;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (was[i] != now[i])
            merged[i] = now[i];
    // Options valid on each side may be refused once mixed; the caller's own are then used in
    // full.
    return ParsePageOptions(merged.join('\n')).value_or(after);
}

PageOptionsSaving NotSaved(const QString &reason)
{
    // The first value says not saved; the second is true only where SavePageOptions leaves a file
    // alone without a reason text.
    return {false, false, reason};
}

}  // namespace

PageOptionsSaving SavePageOptions(const QString &path, const PageOptions &before, const PageOptions &after)
{
    PageOptions options = after;
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::Regular) {
        const std::optional<QByteArray> text = ReadRegularFile(path, kMaxBytes);
        if (!text) {
            const QFileInfo info(path);
            // Tells a file without read permission, which gets a reason, from one that may be read
            // but still gave no text.
            if (!info.isReadable())
                return NotSaved(QStringLiteral("読めません"));
            return {false, true, {}};
        }
        // An empty file is free to be written; one with other content and no header of the program
        // is left untouched.
        if (!text->isEmpty() && !HasOwnHeader(*text))
            return {false, true, {}};
        // With the right header but unreadable options there is nothing to merge, and `after`
        // replaces the file's content.
        if (const std::optional<PageOptions> current = ParsePageOptions(*text))
            options = WithChanges(*current, before, after);
    }
    // Only a missing file can need its folder made; mkpath makes the parents too and succeeds if
    // the folder already exists.
    if (kind == FileKind::Missing && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return NotSaved(QStringLiteral("フォルダー %1 を作れません").arg(QFileInfo(path).absolutePath()));
    try {
        // The writer refuses a folder, a FIFO, a dangling link ... with its reason.
        WriteWholeFile(path, PageOptionsText(options));
    } catch (const FileError &error) {
        return NotSaved(error.reason);
    }
    return {};
}

bool SavePageOptions(const QString &path, const PageOptions &options)
{
    const std::optional<QByteArray> text = ReadRegularFile(path, kMaxBytes);
    // Taking the file's own options as the base makes every line that differs from `options` count
    // as changed, so the file ends up with `options` in full.
    const PageOptions current = text ? ParsePageOptions(*text).value_or(PageOptions{}) : PageOptions{};
    return SavePageOptions(path, current, options).saved;
}

PageOptionsStore::PageOptionsStore(QString path) : m_path(std::move(path))
{
}

// Should run before the first Save: the options loaded here are what Save compares with to tell
// which ones changed.
PageOptions PageOptionsStore::Load()
{
    m_options = LoadPageOptions(m_path);
    return m_options;
}

// Gives a result only for the first failure in a row; m_told silences the next ones until a save
// succeeds. No result therefore means nothing new to tell, not that the file was written.
std::optional<PageOptionsSaving> PageOptionsStore::Save(const PageOptions &options)
{
    const PageOptionsSaving saving = SavePageOptions(m_path, m_options, options);
    m_options = options;
    if (saving.saved) {
        m_told = false;
        return std::nullopt;
    }
    if (m_told)
        return std::nullopt;
    m_told = true;
    return saving;
}
