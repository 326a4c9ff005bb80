// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Asking Qt for a family that is not installed, or for text that a family lacks glyphs for,
// makes it compare every installed family with every fallback: seconds with thousands of
// fonts. fontconfig answers the same questions at once.

// The installed family that fontconfig puts in the place of a family for Japanese text, as the
// system would in the end. The family itself when fontconfig has no answer.
QString JapaneseSubstitute(const QString &family);

// Whether the family's regular face has a glyph for every character of the text.
bool FamilyCovers(const QString &family, const QString &text);
