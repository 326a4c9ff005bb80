#pragma once

#include <fontconfig/fontconfig.h>

// Qt 6's fallback search takes fontconfig's full sorted list of fonts and compares every family
// in it with every family Qt knows: seconds for each query with thousands of fonts installed.
// Linked into an executable (the glyvanta_fallbacktrim object library), this FcFontSort gives
// the callers inside Qt's GUI library a list cut to the families that can draw a character no
// family before them is sure to draw. Qt takes the first listed family that has a character, and
// that family is always kept, so every text is drawn with the same fonts. Other callers (the
// browser engine's own) get fontconfig's answer untouched. Off when the Qt found at run time is
// not Qt 6, whose fallback search this was measured against.

// The cut, on a sorted list: the families in their order, each by its first face. A family stays
// when the union of its faces' characters holds one not in the characters shared by every face
// of each family kept before it; the first family always stays, as Qt's default family.
FcFontSet *KeepCoveringFamilies(const FcFontSet *sorted);

bool FallbackTrimActive();
// For comparing against fontconfig's own list; the answers Qt has cached stay as they were.
void SetFallbackTrim(bool on);

// Queries seen from Qt's GUI library, and how many of them were cut.
int QtFallbackQueries();
int TrimmedFallbackQueries();
