// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fontconfig/fontconfig.h>

// The browser engine asks fontconfig's FcFontMatch for a font's rendering settings once for every
// font and size it draws, and each answer scans every installed font. Linked into an executable
// (the glyvanta_matchcache object library), this FcFontMatch keeps, for the engine's callers, the
// font fontconfig chose for each question with the size left out, and prepares it for the size
// asked as fontconfig does (FcFontRenderPrepare). The size is left out only while no font has a
// pixel size or a design size to choose by. A kept font is one whose preparation gave exactly
// fontconfig's answer; where one does not, the cache switches itself off with a line on stderr.
// A question not kept yet whose first family is installed (and that asks nothing fontconfig
// weighs before the family) is matched among that family's fonts and those with names that are
// not plain ASCII: fontconfig's best font is among them. The first few such answers are compared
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
