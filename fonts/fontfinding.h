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

// "あ い う がありません"; empty when nothing is missing. Long lists are cut short.
QString MissingCharactersText(const QString &missing);

// "Regular のみ" or "Regular, Bold"; empty when no style is known.
QString StylesText(const QStringList &styles);

// A list item's tooltip: the whole name, the other names, the styles, what it lacks.
QString FamilyToolTip(const FamilyDetails &details, const QString &missing);
