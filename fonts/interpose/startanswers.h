// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/interpose/interpose.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

struct SortedFamilies;

// At start Qt's GUI library asks fontconfig, one question after another under its font
// database's lock (which the window's thread waits on), for the list of every font and then for
// the fallback sorts of the five default families the browser engine reads. With thousands of
// fonts each takes tens of milliseconds. Asked ahead on threads of their own as soon as the
// program starts, each of fontconfig's answers is handed, once, to the same question from Qt:
// the same objects asked in the same order, the same pattern value for value and binding for
// binding, and the same fonts in the configuration. Any other question goes to fontconfig.
// The large font sets Qt lets go are destroyed on another thread too.

// Starts the questions; from main, before the application is made.
void AskAheadForQt();
// Lets go of answers no question took, saying so in one line on standard error (a Qt that asks
// otherwise); from main, once the window is shown.
void EndEarlyAnswers();

// The questions as Qt asks them.
std::vector<std::string> QtListObjects();
FcPattern *QtDefaultFamilyQuestion(const char *generic);  // substituted, as Qt does
std::vector<const char *> EngineDefaultGenerics();

// An answer asked ahead for exactly this question, or null (then fontconfig is to be asked). A
// sort comes with its families grouped for the cut, also made ahead.
FcFontSet *TakeEarlyList(FcConfig *config, const FcPattern *pattern, const FcObjectSet *objects);
FcFontSet *TakeEarlySort(FcConfig *config, const FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result,
                         std::shared_ptr<const SortedFamilies> *grouped);
int EarlyAnswersTaken();

// Destroyed on a thread of its own when it is large; before the program ends in any case.
void DestroyFontSetLater(FcFontSet *set);
