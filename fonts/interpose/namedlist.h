// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fontconfig/fontconfig.h>

// The browser engine finds the face of an @font-face rule's local() name by asking fontconfig's
// FcFontList for the fonts of that PostScript name, then of that full name, at every size it
// draws the face in; each list compares the name with every installed font (5–6 ms at 20,000
// faces). For the engine's callers (the program's FcFontList), a list asked for a name of plain
// ASCII is made by fontconfig's own FcFontSetList over the fonts that have that name (case and
// spaces aside, as the list compares) and those with a name that is not plain ASCII, in the
// sets' order: the fonts that can match, in the order they are met, give the same list. The
// first few such lists are compared with fontconfig's whole one, and a difference switches the
// narrowing off with a line on standard error.

// The narrowed path itself, whoever calls: for comparing with fontconfig's own lists.
FcFontSet *NamedFontList(FcConfig *config, FcPattern *pattern, FcObjectSet *objects);

bool NamedListActive();
// Off lets go of the index (and of the configuration held for it).
void SetNamedList(bool on);

// Lists asked through the program's FcFontList by the engine, and how many were narrowed.
int EngineListQueries();
int NarrowedLists();
void CountEngineList();
