// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

// What every interposed fontconfig function needs: fontconfig's own definition, and whether
// the caller is Qt's GUI library (told by the return address), the only caller it changes.

template <typename Function>
Function FontconfigsOwn(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whether the return address lies in the library whose file name begins with `library`.
inline bool CalledFrom(void *returnAddress, const char *library)
{
    Dl_info info;
    if (dladdr(returnAddress, &info) == 0 || !info.dli_fname)
        return false;
    const char *slash = std::strrchr(info.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : info.dli_fname, library, std::strlen(library)) == 0;
}

inline bool CalledFromQtGui(void *returnAddress)
{
    return CalledFrom(returnAddress, "libQt6Gui.so");
}

// Exactly the same question: every object with the same values and bindings in the same order.
// fontconfig's own FcPatternEqual leaves the bindings out, and a weakly bound family is weighed
// after the language where a strong one comes before it: the answers differ.
inline bool SameQuestion(const FcPattern *a, const FcPattern *b)
{
    if (!a || !b || FcPatternObjectCount(a) != FcPatternObjectCount(b))
        return false;
    FcPatternIter in;
    FcPatternIterStart(a, &in);
    if (!FcPatternIterIsValid(a, &in))
        return true;  // both empty
    do {
        FcPatternIter other;
        const char *object = FcPatternIterGetObject(a, &in);
        const int count = FcPatternIterValueCount(a, &in);
        if (!FcPatternFindIter(b, &other, object) || FcPatternIterValueCount(b, &other) != count)
            return false;
        for (int i = 0; i < count; ++i) {
            FcValue va;
            FcValue vb;
            FcValueBinding ba = FcValueBindingWeak;
            FcValueBinding bb = FcValueBindingWeak;
            if (FcPatternIterGetValue(a, &in, i, &va, &ba) != FcResultMatch
                || FcPatternIterGetValue(b, &other, i, &vb, &bb) != FcResultMatch || ba != bb || !FcValueEqual(va, vb))
                return false;
        }
    } while (FcPatternIterNext(a, &in));
    return true;
}

// A hash for SameQuestion: questions that are the same have the same FcPatternHash.
struct QuestionHash
{
    std::size_t operator()(const FcPattern *pattern) const { return FcPatternHash(pattern); }
};
struct QuestionEqual
{
    bool operator()(const FcPattern *a, const FcPattern *b) const { return SameQuestion(a, b); }
};

// What an answer kept from fontconfig was chosen from: a configuration and the fonts in its two
// sets. An answer is given again only while these are the same.
struct FontsSeen
{
    const FcConfig *config = nullptr;
    const FcFontSet *system = nullptr;
    int systemCount = -1;
    const FcFontSet *application = nullptr;
    std::size_t applicationPrint = 0;
    bool operator==(const FontsSeen &other) const
    {
        return config == other.config && system == other.system && systemCount == other.systemCount
            && application == other.application && applicationPrint == other.applicationPrint;
    }
};

// Of the current configuration when config is null.
inline FontsSeen FontsSeenIn(FcConfig *config)
{
    FontsSeen seen;
    if (!config)
        config = FcConfigGetCurrent();
    seen.config = config;
    seen.system = FcConfigGetFonts(config, FcSetSystem);
    seen.systemCount = seen.system ? seen.system->nfont : -1;
    seen.application = FcConfigGetFonts(config, FcSetApplication);
    if (seen.application) {
        std::size_t print = std::size_t(seen.application->nfont);
        for (int i = 0; i < seen.application->nfont; ++i)
            print = print * 1000003u ^ reinterpret_cast<std::size_t>(seen.application->fonts[i]);
        seen.applicationPrint = print;
    }
    return seen;
}
