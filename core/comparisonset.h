// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pageoptions.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One font of a saved comparison, as it was ticked: enough to find it again on another day, by
// its PostScript name, its file or its family and style.
struct SetFont
{
    QString row;  // the list's name for it when it was saved
    QString family;
    QString style;
    QString postscript;
    QString file;
    int index = 0;  // of the face in the file; a named instance's number in the upper 16 bits
    // A variable font set at coordinates other than its instance's, by axis tag; empty: the
    // instance's own. Saved as "axes": {"wght": 650}, which an older program keeps as it is.
    QMap<QString, double> axes{};
    QJsonObject kept{};  // the entry as read, with keys of later versions
};

// A saved comparison: "name.glyvanta", UTF-8 JSON of version kComparisonSetVersion.
struct ComparisonSet
{
    QString name;
    QString sample;
    QString size;
    PageOptions options;
    QList<SetFont> fonts;
    QJsonObject kept{};  // the whole object as read: keys the program does not know are written back
};

constexpr int kComparisonSetVersion = 1;
// A set of 200 fonts is some 60 KiB; anything this large is not one.
constexpr qint64 kMaxComparisonSetBytes = 4 * 1024 * 1024;
extern const QString kComparisonSetSuffix;  // "glyvanta"

enum class SetProblem {
    None,
    Missing,  // nothing at the path
    NotRegular,  // a folder, FIFO, device, dangling or foreign link
    TooLarge,  // over kMaxComparisonSetBytes
    Unreadable,  // the system would not let it be read
    NotJson,  // not UTF-8 JSON with an object at the top
    NotASet,  // JSON without the "glyvanta-set" key
    OtherVersion,  // a version this program does not read (in `version`)
    BadValue,  // a known key with a value of the wrong kind (in `key`)
};

struct SetReading
{
    std::optional<ComparisonSet> set;
    SetProblem problem = SetProblem::None;
    int version = 0;  // OtherVersion: the file's
    QString key;  // BadValue: which ("fonts[3].index", "options.lineHeight")
    QString detail;  // NotJson: the parser's words and where
};

// The file's bytes as a set; nothing of a bad file is taken.
SetReading ParseComparisonSet(const QByteArray &bytes);
// The set as the file's bytes: the kept keys with the known ones written over them.
QByteArray ComparisonSetText(const ComparisonSet &set);

// Reads only a regular file (links followed as core/filewrite follows them), never more than
// kMaxComparisonSetBytes.
SetReading ReadComparisonSet(const QString &path);
// Written whole or not at all; throws FileError.
void WriteComparisonSet(const QString &path, const ComparisonSet &set);

// $XDG_DATA_HOME/glyvanta/sets, or ~/.local/share/glyvanta/sets; not made here.
QString DefaultSetFolder();
// A file name for the set's name: characters a file name cannot hold replaced, the suffix added.
QString SetFileName(const QString &name);

// The sets opened or saved last, the newest first, at most kRecentSetCount, each once.
constexpr int kRecentSetCount = 10;
QStringList WithRecentSet(const QStringList &recent, const QString &path);
// $XDG_DATA_HOME/glyvanta/recent-sets.json
QString RecentSetsPath();
QByteArray RecentSetsText(const QStringList &recent);
// A broken or foreign file reads as no sets.
QStringList ParseRecentSets(const QByteArray &bytes);
QStringList LoadRecentSets(const QString &path);
// Returns whether it was written: the list is a convenience, its loss is not worth a word.
bool SaveRecentSets(const QString &path, const QStringList &recent);
