// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the two files live: beside the program when it runs from a folder of its own that it may
// write to (the portable use), else the user's data folder, made when missing; never the
// working folder. The program's folder is taken from the bytes of /proc/self/exe. Where there is no
// home folder for that, the run-time error has been reported and the caller ends with code 1.
std::optional<QString> ProgramDirectory();

// The folder of the executable at the absolute path given as bytes, or nothing where its name
// would not come through Qt's paths unchanged (not valid in the system's encoding).
std::optional<QString> ExecutableFolder(const QByteArray &executable);
