// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fontconfig/fontconfig.h>

#include <thread>

// The browser engine asks fontconfig's FcFontMatch for a font's rendering settings once for every
// font and size it draws, and each answer scans every installed font. Linked into an executable
// (the glyvanta_matchcache object library), this FcFontMatch keeps, for the engine's callers, the
// font fontconfig chose for each question with the size left out, and prepares it for the size
// asked as fontconfig does (FcFontRenderPrepare). The size is left out only while no font has a
// pixel size or a design size to choose by. A kept font is one whose preparation gave exactly
// fontconfig's answer; where one does not, the cache switches itself off with a line on stderr.
// A question not kept yet whose first family is installed (and that asks nothing fontconfig
// weighs before the family) is matched among that family's fonts and those with names that may
// fold to any (anything but ASCII, kana and CJK ideographs): fontconfig's best font is among them. The first few such answers are compared
// with fontconfig's whole match, and a difference switches the cache off.

// The cached path itself, whoever calls: for comparing with fontconfig's own answers.
FcPattern *KeptFontMatch(FcConfig *config, FcPattern *pattern, FcResult *result);

bool MatchCacheActive();
// Off lets go of everything kept (and of the configuration held for it).
void SetMatchCache(bool on);

// Questions seen from the engine's library, and how many were answered from the cache.
int EngineMatchQueries();
int KeptMatchAnswers();
// Questions matched among a family's fonts rather than all.
int NarrowedMatches();

// The engine's look-up of a family by name (Skia's, through the engine's font service) asks
// fontconfig's FcFontSort, untrimmed, and takes the first scalable font of a format it draws
// whose file it can read; it reads nothing further. Each sort scores and orders every installed
// font (17 ms at 20,000 faces), one for each family of a page. A question that the kept matches
// would match among a family's fonts is sorted among those fonts alone: the first font is
// fontconfig's first, and it is given only when that first font is one such a walk takes. A
// trimmed sort, or one asked for its characters, is fontconfig's, and so is every sort while the
// configuration binds a family first by itself (it would look like one asked). The first few are compared
// with fontconfig's whole sort; a different first font switches the narrowing off.
FcFontSet *FamilyFontSort(FcConfig *config, FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result);
// The program's FcFontSort hands the engine's calls here where this library is linked in.
FcFontSet *EngineFontSort(FcConfig *config, FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result);
bool FamilySortActive();
void SetFamilySort(bool on);
int EngineSortQueries();
int NarrowedSorts();
// Narrowed answers compared with fontconfig's whole answer, of any caller.
int CheckedSorts();
int CheckedMatches();

// The first answers of each narrowing are compared with fontconfig's whole answer, as long as
// the whole answer takes (17 ms at 20,000 faces). Made ahead on a thread of its own, on questions
// of the engine's shape for families spread over the installed fonts, they leave the engine's
// first questions (a page's first families, the first tick) unchecked and quick. The thread is
// waited for at the end of the object's life.
class NarrowingCheckedAhead
{
public:
    NarrowingCheckedAhead();
    ~NarrowingCheckedAhead();
    NarrowingCheckedAhead(const NarrowingCheckedAhead &) = delete;
    NarrowingCheckedAhead &operator=(const NarrowingCheckedAhead &) = delete;

private:
    std::thread m_thread;
};
