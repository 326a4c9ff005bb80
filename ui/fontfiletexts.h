// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfiles.h"
#include "fonts/fontinstall.h"
#include "fonts/openedfonts.h"

#include <QList>
#include <QString>

// What the window says of font files: one line per path that gave no fonts, and one message for
// all of them.
QString UnopenedPathText(const UnopenedPath &unopened);
// Empty when every path opened. Lists at most `shown` paths and counts the rest.
QString UnopenedSummary(const QList<UnopenedPath> &unopened, int shown = 20);

// Asked before a font whose embedding bits restrict it is installed; fileName is the file's name.
QString RestrictedInstallQuestion(const QString &fileName);
// The line a restricted font's tooltip adds.
QString RestrictedInstallNote();
QString InstallErrorText(const FontInstallError &error);
// A row not copied because the font is installed already, at `installed`.
QString AlreadyInstalledLine(const QString &row, const QString &installed);
QString AlreadyInstalledText(const QStringList &lines);

// Why an opened row is not installed, drawn or counted.
QString LostFileText(const QString &row, const FontSource::LostFile &lost);
// The tooltip line of such a row.
QString LostFileNote(const FontSource::LostFile &lost);
// The tooltip line of a row opened from a file: when it was last read, and what it holds if it
// is no font now.
QString FileReadNote(const FontSource::FileRead &read);
// The files whose new versions were not read because their copies would pass the bounds.
QString RereadOverLimitText(const QStringList &files, const RenamedCopyBounds &bounds);
// The files left out because their renamed copies would pass the bounds.
QString RenamedOverLimitText(const QStringList &files, const RenamedCopyBounds &bounds, int shown = 20);

// The tooltip line of a font opened from a file and not installed.
QString NotInstalledNote(bool restricted);
// The window's title while font files are read.
QString ReadingFontFilesTitle(const QString &title, int filesRead);
