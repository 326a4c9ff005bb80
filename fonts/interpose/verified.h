// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/logging.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The versions of the libraries each interposer was checked against, and the tests that proved
// them. Any other version turns the interposer off with a line on standard error: what it
// answers rests on how that library asks and scores, read in its sources. A new version is added
// here only after the upgrade checklist of docs/DESIGN.md has been gone through.

struct VerifiedVersion
{
    const char *version;
    const char *provedBy;
};

// Qt's GUI library: its fallback search (the cut) and the questions it asks fontconfig at start
// (the answers asked ahead); and the browser engine of the same Qt release: how its family
// look-up walks a sorted list.
inline constexpr VerifiedVersion kVerifiedQt[] = {
    {"6.4.2", "tst_fallbackcut, tst_startanswers, tst_enginestart, tst_familysort (Debian 12, 6.4.2+dfsg-10)"},
};

// fontconfig: its sort (the cut), its list and sort answers (asked ahead), its match and
// FcFontRenderPrepare (the kept matches), its sort and case folding (the engine's family look-ups),
// its lists by name (the engine's named faces).
inline constexpr VerifiedVersion kVerifiedFontconfig[] = {
    {"2.14.1",
     "tst_matchcache, tst_familysort, tst_namedlist, tst_fallbackcut, tst_startanswers (Debian 12, 2.14.1-4)"},
};

// FcGetVersion's number as "2.14.1".
inline std::string FontconfigVersionText(int version)
{
    return std::to_string(version / 10000) + '.' + std::to_string(version / 100 % 100) + '.'
        + std::to_string(version % 100);
}

template <std::size_t N>
bool IsVerified(const VerifiedVersion (&list)[N], const char *version)
{
    for (const VerifiedVersion &verified : list)
        if (version && std::strcmp(verified.version, version) == 0)
            return true;
    return false;
}

template <std::size_t N>
std::string VerifiedList(const VerifiedVersion (&list)[N])
{
    std::string names;
    for (const VerifiedVersion &verified : list)
        names += (names.empty() ? "" : ", ") + std::string(verified.version);
    return names;
}

inline bool QtVerified(const char *qtVersion)
{
    return IsVerified(kVerifiedQt, qtVersion);
}

inline bool FontconfigVerified(int version)
{
    return IsVerified(kVerifiedFontconfig, FontconfigVersionText(version).c_str());
}

// GLYVANTA_NO_INTERPOSE=1: every interposed function hands each call to fontconfig as it is,
// for a packager or a user telling whether a rendering fault is the program's. Read once.
inline bool InterposingSwitchedOff()
{
    static const bool off = [] {
        const char *value = std::getenv("GLYVANTA_NO_INTERPOSE");
        const bool switched = value && std::strcmp(value, "1") == 0;
        if (switched)
            qCInfo(FontsLog, "Glyvanta: GLYVANTA_NO_INTERPOSE=1: fontconfig answers every call itself");
        return switched;
    }();
    return off;
}

// The switch of an interposer that answers for fontconfig (-1 until decided): off where every
// interposer is, on for the fontconfig versions it was verified with, else turned off by
// switchOff with the reason.
inline bool FontconfigSwitchOn(std::atomic<int> &state, void (*switchOff)(const char *why))
{
    int on = state.load();
    if (on < 0) {
        if (InterposingSwitchedOff()) {
            state.store(0);
        } else if (FontconfigVerified(FcGetVersion())) {
            int undecided = -1;
            state.compare_exchange_strong(undecided, 1);
        } else {
            switchOff(("it was verified with fontconfig " + VerifiedList(kVerifiedFontconfig) + ", this is fontconfig "
                       + FontconfigVersionText(FcGetVersion()))
                          .c_str());
        }
        on = state.load();
    }
    return on == 1;
}
