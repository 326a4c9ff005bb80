// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/selectedfonts.h"

#include <algorithm>

// Keeps the ticked fonts packed from slot 1, so the first empty slot marks the end of the list. A
// list tick drops held names first, then refuses a duplicate, and only then goes through the same
// store-or-remove step as a direct change.
void ApplyFontCheck(FontSelection &selectedFonts, const QString &name, bool ticked)
{
    for (int i = 1; i <= kSelectedFontSlots; ++i) {
        if (ticked ? selectedFonts[i].isEmpty() : selectedFonts[i] == name) {
            selectedFonts[i] = ticked ? name : QString();
            break;
        }
    }
    // One pass suffices: the step above opens at most one gap, and this carries it to the end.
    for (int i = 1; i < kSelectedFontSlots; ++i) {
        // With A, B, C in slots 1 to 3, unticking B empties slot 2; C moves there and slot 3
        // becomes the gap.
        if (selectedFonts[i].isEmpty() && !selectedFonts[i + 1].isEmpty()) {
            selectedFonts[i] = selectedFonts[i + 1];
            selectedFonts[i + 1].clear();
        }
    }
}

void ApplyListTick(FontSelection &selectedFonts, bool &held, const QString &name, bool ticked)
{
    if (held) {
        selectedFonts = FontSelection{};
        held = false;
    }
    if (ticked && std::find(selectedFonts.begin() + 1, selectedFonts.end(), name) != selectedFonts.end())
        return;
    ApplyFontCheck(selectedFonts, name, ticked);
}

int SelectedFontCount(const FontSelection &selectedFonts)
{
    int count = 0;
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        count += selectedFonts[i].isEmpty() ? 0 : 1;
    return count;
}
