// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fontconfig/fontconfig.h>

#include <string>
#include <unordered_set>
#include <vector>

// Qt 6's fallback search takes fontconfig's full sorted list of fonts and compares every family
// in it with every family Qt knows: seconds for each query with thousands of fonts installed.
// Linked into an executable (the glyvanta_interpose object library), this FcFontSort gives the
// callers inside Qt's GUI library a list cut to the families that may draw a character no
// family before them is sure to draw; other callers get fontconfig's answer untouched. Why the
// rendering stays the same: docs/DESIGN.md.

// Family names as Qt compares them, case-folded.
std::string FoldedFamilyName(const char *name);

// A sorted list's families in their order, each by its first face with every face's character
// set (null where a face has none): what the cut needs of the list whatever Qt knows, so that
// it may be made ahead of Qt's question. It points into the list, which must outlive it.
struct SortedFamilies
{
    struct Family
    {
        FcPattern *first;
        std::string folded;
        std::vector<FcCharSet *> faces;
    };
    std::vector<Family> families;
};
SortedFamilies GroupSortedFamilies(const FcFontSet *sorted);

// The cut, on a sorted list: the families in their order, each by its first face. A family goes
// only when it is proved to add nothing: each of its faces has a character set, and each set
// lies within the characters shared by every face of each family kept before it that Qt knows
// (`known`, folded names; a family Qt does not know is dropped by Qt and draws nothing). The
// first family always stays, as Qt's default family.
FcFontSet *KeepCoveringFamilies(const FcFontSet *sorted, const std::unordered_set<std::string> &known);
FcFontSet *KeepCoveringFamilies(const SortedFamilies &grouped, const std::unordered_set<std::string> &known);

// Decided at the first query from Qt: on with a Qt and a fontconfig of fonts/interpose/verified.h,
// whose fallback search and sort this was checked against, fontconfig's own FcFontSort found and
// GLYVANTA_NO_INTERPOSE not set; otherwise off, said in one line on standard error. Returns
// whether it is on.
bool DecideFallbackCut(const char *qtVersion, int fontconfigVersion, bool fontconfigFound);
bool FallbackCutActive();
// For comparing against fontconfig's own list; the answers Qt has cached stay as they were.
void SetFallbackCut(bool on);

// Queries seen from Qt's GUI library, and how many of them were cut.
int QtFallbackQueries();
int CutFallbackQueries();
