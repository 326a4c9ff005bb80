// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"

#include <QList>
#include <QString>
#include <QStringList>

// A name as it is compared with what the user types: full-width and half-width forms alike,
// case ignored.
QString SearchKey(const QString &text);

// What a family is found by: the keys of all its names.
struct FamilySearch
{
    QStringList keys;
    bool japanese = false;
};

FamilySearch SearchEntry(const FamilyDetails &details);

// Whether the family is shown for the typed text (empty: every family) and the Japanese-only
// switch.
bool FamilyShown(const FamilySearch &family, const QString &typedKey, bool japaneseOnly);
