// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The user's folders by the XDG base directory rules, worked out here and nowhere else.

enum class UserFolderKind { Config, Data };

// What the folders are made of, as the process found them.
struct HomeEnvironment
{
    QString home;  // HOME
    QString userDatabaseHome;  // the home folder of the user database's entry
    QString xdgConfigHome;  // XDG_CONFIG_HOME
    QString xdgDataHome;  // XDG_DATA_HOME
};

// XDG_CONFIG_HOME or XDG_DATA_HOME when it is an absolute path (the rules say a relative one is
// ignored), else .config or .local/share in the home folder, which is HOME when that is an
// absolute path and else the one in the user database. Empty when there is no home folder.
QString UserFolderIn(UserFolderKind kind, const HomeEnvironment &environment);

// The process's own environment; a name that would not come through Qt's paths unchanged (not
// valid in the system's encoding) counts as unset.
HomeEnvironment CurrentHomeEnvironment();

// The folder for the program's own files, in a test's own folders under Qt's test mode. Where
// there is no home folder at all, the one under the root (as Qt has it), where nothing can be
// saved: the save then says so.
QString UserFolder(UserFolderKind kind);

// The program's own folder in the user's data folder, and the name it has there and in the
// configuration folder.
inline constexpr char kProgramFolderName[] = "glyvanta";

// The user's own font folder, where fontconfig looks: $XDG_DATA_HOME/fonts, else
// ~/.local/share/fonts. Never a test mode's: fontconfig knows nothing of it.
QString UserFontFolder();
