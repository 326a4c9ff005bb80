// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfinding.h"

// SearchEntry folds a family's names into keys once, and FamilyShown looks for the typed key
// inside each of them; the caller must fold the typed text with SearchKey too, or "NOTO" would not
// find "noto sans".
QString SearchKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

FamilySearch SearchEntry(const FamilyDetails &details)
{
    FamilySearch entry;
    entry.japanese = details.japanese;
    entry.keys.append(SearchKey(details.name));
    for (const QString &other : details.otherNames)
        entry.keys.append(SearchKey(other));
    return entry;
}

bool FamilyShown(const FamilySearch &family, const QString &typedKey, bool japaneseOnly)
{
    if (japaneseOnly && !family.japanese)
        return false;
    if (typedKey.isEmpty())
        return true;
    for (const QString &key : family.keys)
        if (key.contains(typedKey))
            return true;
    return false;
}
