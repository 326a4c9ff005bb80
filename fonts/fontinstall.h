// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/userfolders.h"  // UserFontFolder, where fonts are installed

#include <QString>

#include <stdexcept>

enum class InstallOutcome {
    Installed,
    AlreadyInstalled,  // the same bytes were there already, under the name or a numbered one
    NeedsLeave,  // the embedding bits restrict it: nothing done, ask the user first
};

struct Installation
{
    InstallOutcome outcome = InstallOutcome::Installed;
    QString path;  // the copy in the folder; empty when nothing was done
};

// Why a font could not be installed.
class FontInstallError : public std::runtime_error
{
public:
    enum class Step { ReadSource, NotAFont, MakeFolder, Write };
    FontInstallError(Step step, const QString &path, const QString &reason);
    Step step;
    QString path;
    QString reason;  // the system's words; empty for NotAFont
};

// Copies the font file into the folder, made when missing: whole or not at all, never over
// another file (a numbered name "name-2.ttf" instead), and tells this process's fontconfig of it.
// A font whose embedding bits restrict it is copied only when restrictedAllowed.
Installation InstallFontFile(const QString &source, const QString &folder, bool restrictedAllowed = false);
