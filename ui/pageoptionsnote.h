// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings/pageoptionsfile.h"

#include <QString>

// What the window says when the page's options cannot be kept in their file: that they hold for
// this session only, and why.
QString PageOptionsNotKeptText(const QString &path, const PageOptionsSaving &saving);
