// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonset.h"

#include "core/filewrite.h"
#include "core/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

// Turns comparison sets (fonts, sample, size and page options) into JSON and back, and keeps the
// short list of recent set files. Reading goes from the file's kind and size through the JSON
// parse to a typed check of each known key, and stops at the first value that does not fit, naming
// its key. The objects read are carried along in the kept fields and writing starts from them, so
// keys the code does not know survive a load and a save. A set that cannot be read comes back with
// its problem, whereas an unusable recent list simply counts as empty.
const QString kComparisonSetSuffix = QStringLiteral("glyvanta");

namespace {

// Its presence marks a file as a set and its value is the format's version, so a file without it
// is NotASet rather than one with a bad value.
const QString kVersionKey = QStringLiteral("glyvanta-set");
const QString kRecentKey = QStringLiteral("glyvanta-recent-sets");
constexpr qint64 kMaxRecentBytes = 256 * 1024;

// The key is given as a path into the file, such as "options.features" or "fonts[2].index", with
// fonts counted from 0.
SetReading Bad(const QString &key)
{
    SetReading reading;
    reading.problem = SetProblem::BadValue;
    reading.key = key;
    return reading;
}

// A key's string, or none when present with another kind of value; an absent key is empty.
std::optional<QString> StringAt(const QJsonObject &object, const QString &key)
{
    // A missing key reads as undefined, a null in the file does not: {} gives an empty name, while
    // {"name": null} is refused.
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The parameter absent is what a missing key stands for. A 0 or 1 is not taken for a flag.
std::optional<bool> FlagAt(const QJsonObject &object, const QString &key, bool absent)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return absent;
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// A whole number that an int holds, written as JSON writes numbers.
std::optional<int> IntegerAt(const QJsonObject &object, const QString &key, int absent)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return absent;
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles. 12 and 1.2e1 both give 12, 12.5 differs from its floor and
    // is refused, and 3e9 is beyond an int. The range test is negated as a whole so that a NaN
    // would fail it too.
    const double number = value.toDouble();
    // In range before it is converted: a larger double does not fit an integer at all.
    if (!(number >= double(std::numeric_limits<int>::min()) && number <= double(std::numeric_limits<int>::max()))
        || number != std::floor(number))
        return std::nullopt;
    return int(number);
}

// An axis tag is four printable ASCII characters.
bool IsAxisTag(const QString &tag)
{
    // The size counts UTF-16 units, which equal characters here because the loop admits ASCII
    // only. A space is in range, so a tag padded to four passes.
    if (tag.size() != 4)
        return false;
    for (const QChar c : tag)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Coordinates by axis tag: an object of finite numbers; absent, none.
std::optional<QMap<QString, double>> AxesAt(const QJsonObject &entry)
{
    const QJsonValue value = entry.value(QStringLiteral("axes"));
    QMap<QString, double> axes;
    if (value.isUndefined())
        return axes;
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // One bad axis refuses the whole object, so a font never gets just part of its coordinates.
    for (auto axis = object.constBegin(); axis != object.constEnd(); ++axis) {
        if (!IsAxisTag(axis.key()) || !axis.value().isDouble() || !std::isfinite(axis.value().toDouble()))
            return std::nullopt;
        axes.insert(axis.key(), axis.value().toDouble());
    }
    return axes;
}

// Features the program does not offer are kept for the file, in their order.
QStringList UnknownFeatures(const QJsonObject &options)
{
    // Takes the options object as it was read. A missing or odd "features" gives an empty array,
    // and so no tags.
    QStringList unknown;
    for (const QJsonValue &tag : options.value(QStringLiteral("features")).toArray())
        if (tag.isString() && !kPageFeatures.contains(tag.toString()))
            unknown << tag.toString();
    return unknown;
}

std::optional<PageOptions> OptionsOf(const QJsonObject &object, QString &badKey)
{
    PageOptions options;
    // Returning nullopt from here lets each check below name its key and leave in one statement;
    // badKey is untouched when all goes well.
    const auto bad = [&](const QString &key) {
        badKey = QStringLiteral("options.") + key;
        return std::nullopt;
    };
    const auto vertical = FlagAt(object, QStringLiteral("vertical"), false);
    if (!vertical)
        return bad(QStringLiteral("vertical"));
    options.vertical = *vertical;
    const QJsonValue features = object.value(QStringLiteral("features"));
    if (!features.isUndefined()) {
        if (!features.isArray())
            return bad(QStringLiteral("features"));
        QStringList tags;
        for (const QJsonValue &tag : features.toArray()) {
            if (!tag.isString())
                return bad(QStringLiteral("features"));
            tags << tag.toString();
        }
        options.features = OrderedFeatures(tags);
    }
    // 0 is what an absent key reads as, and it is let through without being one of the offered
    // heights.
    const auto lineHeight = IntegerAt(object, QStringLiteral("lineHeight"), 0);
    if (!lineHeight || (*lineHeight != 0 && !kLineHeights.contains(*lineHeight)))
        return bad(QStringLiteral("lineHeight"));
    options.lineHeightPercent = *lineHeight;
    // No exception for 0 here: an absent key reads as 0 and must pass the list test, so
    // kLetterSpacings has to contain 0 or files without the key would be refused.
    const auto spacing = IntegerAt(object, QStringLiteral("letterSpacing"), 0);
    if (!spacing || !kLetterSpacings.contains(*spacing))
        return bad(QStringLiteral("letterSpacing"));
    options.letterSpacingPercent = *spacing;
    const auto white = FlagAt(object, QStringLiteral("whiteOnBlack"), false);
    if (!white)
        return bad(QStringLiteral("whiteOnBlack"));
    options.whiteOnBlack = *white;
    const auto box = FlagAt(object, QStringLiteral("boxMissing"), false);
    if (!box)
        return bad(QStringLiteral("boxMissing"));
    options.boxMissing = *box;
    return options;
}

QString ProgramDataFolder()
{
    // Both the default folder for sets and the recent list are placed under this one.
    return QDir(UserFolder(UserFolderKind::Data)).filePath(QLatin1String(kProgramFolderName));
}

}  // namespace

SetReading ParseComparisonSet(const QByteArray &bytes)
{
    SetReading reading;
    // Repeats the limit that ReadComparisonSet applies to the file, because this function takes
    // bytes from any caller.
    if (bytes.size() > kMaxComparisonSetBytes) {
        reading.problem = SetProblem::TooLarge;
        return reading;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Qt takes some bytes that are not UTF-8 as U+FFFD: such a file is not the program's.
    if (error.error != QJsonParseError::NoError || !document.isObject() || QString::fromUtf8(bytes).toUtf8() != bytes) {
        // Only a parse error has a detail, its message and offset. Valid JSON that is not an
        // object, or bytes that do not survive the UTF-8 round trip, get the problem alone.
        reading.problem = SetProblem::NotJson;
        if (error.error != QJsonParseError::NoError)
            reading.detail = QStringLiteral("%1 (%2)").arg(error.errorString()).arg(error.offset);
        return reading;
    }
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(kVersionKey);
    if (version.isUndefined()) {
        reading.problem = SetProblem::NotASet;
        return reading;
    }
    // The key is known to be present, so the 0 for absent is never used; no number means a string,
    // a fraction or the like.
    const auto number = IntegerAt(object, kVersionKey, 0);
    if (!number) {
        return Bad(kVersionKey);
    }
    // Settled before the other keys are looked at, so a file of another version is reported as
    // that and not for some value this version does not accept.
    if (*number != kComparisonSetVersion) {
        reading.problem = SetProblem::OtherVersion;
        reading.version = *number;
        return reading;
    }

    ComparisonSet set;
    // The whole object is kept, known keys too; ComparisonSetText overwrites those and leaves the
    // others as they were.
    set.kept = object;
    for (const QString &key : {QStringLiteral("name"), QStringLiteral("sample"), QStringLiteral("size")}) {
        const auto text = StringAt(object, key);
        if (!text)
            return Bad(key);
        (key == QLatin1String("name") ? set.name : key == QLatin1String("sample") ? set.sample : set.size) = *text;
    }
    // Absent options leave the defaults of PageOptions in place, while options of another kind are
    // an error.
    const QJsonValue options = object.value(QStringLiteral("options"));
    if (!options.isUndefined()) {
        if (!options.isObject())
            return Bad(QStringLiteral("options"));
        QString badKey;
        const auto read = OptionsOf(options.toObject(), badKey);
        if (!read)
            return Bad(badKey);
        set.options = *read;
    }
    const QJsonValue fonts = object.value(QStringLiteral("fonts"));
    if (!fonts.isUndefined() && !fonts.isArray())
        return Bad(QStringLiteral("fonts"));
    // An absent key gives an empty array, so a set without fonts is valid.
    const QJsonArray list = fonts.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString at = QStringLiteral("fonts[%1]").arg(i);
        if (!list[i].isObject())
            return Bad(at);
        const QJsonObject entry = list[i].toObject();
        SetFont font;
        font.kept = entry;
        // Pairs each key with the field it fills, so that one loop checks all five; a wrong kind
        // in the second font's style is reported as "fonts[1].style".
        const std::pair<QString, QString *> texts[] = {{QStringLiteral("row"), &font.row},
                                                       {QStringLiteral("family"), &font.family},
                                                       {QStringLiteral("style"), &font.style},
                                                       {QStringLiteral("postscript"), &font.postscript},
                                                       {QStringLiteral("file"), &font.file}};
        for (const auto &[key, field] : texts) {
            const auto text = StringAt(entry, key);
            if (!text)
                return Bad(at + QLatin1Char('.') + key);
            *field = *text;
        }
        // A variable font's named instance is numbered in the upper bits, as fontconfig does.
        const auto index = IntegerAt(entry, QStringLiteral("index"), 0);
        // For example 131073 is 2 * 65536 + 1: instance 2 of face 1. A negative number is refused.
        if (!index || *index < 0)
            return Bad(at + QStringLiteral(".index"));
        font.index = *index;
        const auto axes = AxesAt(entry);
        if (!axes)
            return Bad(at + QStringLiteral(".axes"));
        font.axes = *axes;
        // At least one of these must say which font is meant; a style, an index or axes alone
        // cannot.
        if (font.row.isEmpty() && font.family.isEmpty() && font.postscript.isEmpty() && font.file.isEmpty())
            return Bad(at);
        set.fonts.append(font);
    }
    // Assigned only after every check has passed, so a reading with a problem never carries a
    // half-filled set.
    reading.set = set;
    return reading;
}

QByteArray ComparisonSetText(const ComparisonSet &set)
{
    // insert() replaces a key that is already there, so the current values win over the ones read
    // from the file.
    QJsonObject object = set.kept;
    object.insert(kVersionKey, kComparisonSetVersion);
    object.insert(QStringLiteral("name"), set.name);
    object.insert(QStringLiteral("sample"), set.sample);
    object.insert(QStringLiteral("size"), set.size);

    QJsonObject options = set.kept.value(QStringLiteral("options")).toObject();
    options.insert(QStringLiteral("vertical"), set.options.vertical);
    // UnknownFeatures reads the old array before insert() replaces it, so tags the program does
    // not offer are written back after the chosen ones.
    options.insert(QStringLiteral("features"),
                   QJsonArray::fromStringList(set.options.features + UnknownFeatures(options)));
    options.insert(QStringLiteral("lineHeight"), set.options.lineHeightPercent);
    options.insert(QStringLiteral("letterSpacing"), set.options.letterSpacingPercent);
    options.insert(QStringLiteral("whiteOnBlack"), set.options.whiteOnBlack);
    options.insert(QStringLiteral("boxMissing"), set.options.boxMissing);
    object.insert(QStringLiteral("options"), options);

    QJsonArray fonts;
    for (const SetFont &font : set.fonts) {
        QJsonObject entry = font.kept;
        entry.insert(QStringLiteral("row"), font.row);
        entry.insert(QStringLiteral("family"), font.family);
        entry.insert(QStringLiteral("style"), font.style);
        entry.insert(QStringLiteral("postscript"), font.postscript);
        entry.insert(QStringLiteral("file"), font.file);
        entry.insert(QStringLiteral("index"), font.index);
        // Back at the instance, the coordinates read from the file are no longer the font's.
        if (font.axes.isEmpty()) {
            entry.remove(QStringLiteral("axes"));
        } else {
            // Built anew instead of from the kept axes, so an axis the font no longer sets does
            // not linger in the file.
            QJsonObject axes;
            for (auto axis = font.axes.cbegin(); axis != font.axes.cend(); ++axis)
                axes.insert(axis.key(), axis.value());
            entry.insert(QStringLiteral("axes"), axes);
        }
        fonts.append(entry);
    }
    object.insert(QStringLiteral("fonts"), fonts);
    // QJsonObject keeps its keys sorted, so the order of the inserts above does not show in the
    // text.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

SetReading ReadComparisonSet(const QString &path)
{
    SetReading reading;
    // Looked at first so that a missing file and, say, a folder each get their own problem instead
    // of a general Unreadable.
    switch (KindOfFile(path)) {
    case FileKind::Regular:
        break;
    case FileKind::Missing:
        reading.problem = SetProblem::Missing;
        return reading;
    default:
        reading.problem = SetProblem::NotRegular;
        return reading;
    }
    // Asked before reading, so that a file over the limit is named as too large without being
    // loaded.
    if (QFileInfo(path).size() > kMaxComparisonSetBytes) {
        reading.problem = SetProblem::TooLarge;
        return reading;
    }
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxComparisonSetBytes);
    if (!bytes) {
        // It grew, changed kind or could not be read since it was looked at.
        reading.problem = QFileInfo(path).size() > kMaxComparisonSetBytes ? SetProblem::TooLarge
                                                                          : SetProblem::Unreadable;
        return reading;
    }
    return ParseComparisonSet(*bytes);
}

void WriteComparisonSet(const QString &path, const ComparisonSet &set)
{
    // A failed write leaves here as a FileError for the caller to handle, unlike in
    // SaveRecentSets.
    WriteWholeFile(path, ComparisonSetText(set), Durability::Durable);
}

QString DefaultSetFolder()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("sets"));
}

QString SetFileName(const QString &name)
{
    // Unfit names are altered, not refused: "a/b" becomes "a_b". Different names can therefore
    // give the same file name.
    QString base = name.trimmed();
    for (QChar &c : base)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // Tested before the leading dot is dealt with, or ".." would become "_.." instead of the
    // stand-by name.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("比較");
    // A leading dot would hide the file on Unix, so ".x" becomes "_.x".
    if (base.startsWith(QLatin1Char('.')))
        base.prepend(QLatin1Char('_'));
    // A name the file system takes: 255 bytes with the suffix.
    while (base.toUtf8().size() > 255 - 1 - kComparisonSetSuffix.size())
        base.chop(1);
    // The cut above takes one UTF-16 unit at a time and can leave the first half of a surrogate
    // pair at the end, which is removed here. The suffix has 8 letters, so 246 bytes remain for
    // the base: 100 kanji of 3 bytes each are cut to 82.
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    return base + QLatin1Char('.') + kComparisonSetSuffix;
}

QStringList WithRecentSet(const QStringList &recent, const QString &path)
{
    // The path just used goes to the front and its old entry is left out: c added to a, b, c gives
    // c, a, b. Once the list is full, the last entries fall off.
    QStringList list{path};
    for (const QString &other : recent)
        if (other != path && list.size() < kRecentSetCount)
            list << other;
    return list;
}

QString RecentSetsPath()
{
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("recent-sets.json"));
}

QByteArray RecentSetsText(const QStringList &recent)
{
    QJsonObject object;
    // ParseRecentSets accepts only this number, so the two must change together.
    object.insert(kRecentKey, 1);
    object.insert(QStringLiteral("sets"), QJsonArray::fromStringList(recent));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QStringList ParseRecentSets(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    // Broken JSON, a document that is no object and a missing key all read as 0 here and give an
    // empty list.
    if (object.value(kRecentKey).toInt() != 1)
        return {};
    QStringList recent;
    // Unlike in a set, one bad entry does not spoil the rest: anything but an absolute path is
    // skipped, as are repeats and entries over the count. The first of two equal paths stays,
    // which keeps the order.
    for (const QJsonValue &path : object.value(QStringLiteral("sets")).toArray())
        if (path.isString() && QDir::isAbsolutePath(path.toString()) && !recent.contains(path.toString())
            && recent.size() < kRecentSetCount)
            recent << path.toString();
    return recent;
}

QStringList LoadRecentSets(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxRecentBytes);
    return bytes ? ParseRecentSets(*bytes) : QStringList();
}

bool SaveRecentSets(const QString &path, const QStringList &recent)
{
    try {
        // The program's folder may not exist on the first save; mkpath also succeeds when it is
        // already there.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        WriteWholeFile(path, RecentSetsText(recent), Durability::Replaceable);
        return true;
    } catch (const FileError &) {
        // Only FileError becomes false; any other exception still reaches the caller.
        return false;
    }
}
