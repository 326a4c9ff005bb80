// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>

// The ticked fonts in the order they were ticked. Slot 0 is never used; slots 1..k are occupied
// without gaps and an empty string marks a free slot.
constexpr int kSelectedFontSlots = 200;
struct FontSelection : std::array<QString, kSelectedFontSlots + 1>
{
    // Slots are counted as the window counts them, in int.
    QString &operator[](int slot)
    {
        return std::array<QString, kSelectedFontSlots + 1>::operator[](static_cast<size_t>(slot));
    }
    const QString &operator[](int slot) const
    {
        return std::array<QString, kSelectedFontSlots + 1>::operator[](static_cast<size_t>(slot));
    }
};

// Stores a ticked name in the first free slot (nothing when all 200 are taken), or removes the
// first slot equal to an unticked name, then closes the gap.
void ApplyFontCheck(FontSelection &selectedFonts, const QString &name, bool ticked);

// A tick of the list as the window applies it. クリア holds the table's names for 再表示 (held);
// a tick or untick while they are held starts a new comparison, the held names dropped first.
// A name already in the table is not stored again: no font is on the page twice.
void ApplyListTick(FontSelection &selectedFonts, bool &held, const QString &name, bool ticked);

// How many slots are occupied.
int SelectedFontCount(const FontSelection &selectedFonts);
