#include "fonts/fallbacktrim.h"

#include <QString>
#include <QVersionNumber>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::atomic<int> g_switch{-1};  // -1: not decided yet
std::atomic<int> g_queries{0};
std::atomic<int> g_trimmed{0};

bool FromQtGui(void *returnAddress)
{
    Dl_info info;
    if (dladdr(returnAddress, &info) == 0 || !info.dli_fname)
        return false;
    const char *slash = std::strrchr(info.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : info.dli_fname, "libQt6Gui.so", 12) == 0;
}

// Qt tells families apart case-folded; most names are ASCII, folded here without a QString.
std::string FoldedName(const FcChar8 *name)
{
    std::string folded(reinterpret_cast<const char *>(name));
    for (char &c : folded) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(reinterpret_cast<const char *>(name)).toCaseFolded().toStdString();
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return folded;
}

FcCharSet *Replace(FcCharSet *old, FcCharSet *fresh)
{
    FcCharSetDestroy(old);
    return fresh ? fresh : FcCharSetCreate();
}

} // namespace

FcFontSet *KeepCoveringFamilies(const FcFontSet *sorted)
{
    struct Family
    {
        FcPattern *first;
        std::vector<FcCharSet *> faces;  // owned by the sorted list
    };
    std::vector<Family> families;
    std::unordered_map<std::string, size_t> indexOf;
    indexOf.reserve(sorted ? size_t(sorted->nfont) : 0);
    FcCharSet *empty = FcCharSetCreate();
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern *face = sorted->fonts[i];
        FcChar8 *name = nullptr;
        if (FcPatternGetString(face, FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        FcCharSet *chars = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch)
            chars = empty;
        const auto [at, fresh] = indexOf.try_emplace(FoldedName(name), families.size());
        if (fresh)
            families.push_back({face, {chars}});
        else
            families[at->second].faces.push_back(chars);
    }

    // A family goes when each of its faces draws only what is sure to be drawn before it; what a
    // kept family is sure to draw is what all its faces draw, whichever of them Qt picks.
    FcFontSet *kept = FcFontSetCreate();
    FcCharSet *sure = FcCharSetCreate();
    for (size_t i = 0; i < families.size(); ++i) {
        const Family &family = families[i];
        const bool adds = i == 0 || std::any_of(family.faces.begin(), family.faces.end(), [&](FcCharSet *chars) {
                              return !FcCharSetIsSubset(chars, sure);
                          });
        if (!adds)
            continue;
        FcPatternReference(family.first);
        FcFontSetAdd(kept, family.first);
        FcCharSet *every = FcCharSetCopy(family.faces.front());
        for (size_t f = 1; f < family.faces.size(); ++f)
            every = Replace(every, FcCharSetIntersect(every, family.faces[f]));
        sure = Replace(sure, FcCharSetUnion(sure, every));
        FcCharSetDestroy(every);
    }
    FcCharSetDestroy(sure);
    FcCharSetDestroy(empty);
    return kept;
}

bool FallbackTrimActive()
{
    int on = g_switch.load();
    if (on < 0) {
        on = QVersionNumber::fromString(QString::fromLatin1(qVersion())).majorVersion() == 6;
        g_switch.store(on);
    }
    return on == 1;
}

void SetFallbackTrim(bool on)
{
    g_switch.store(on ? 1 : 0);
}

int QtFallbackQueries()
{
    return g_queries.load();
}

int TrimmedFallbackQueries()
{
    return g_trimmed.load();
}

// Found before fontconfig's own because the executable exports it (see the library's link
// options); fontconfig's is reached through the next object in the lookup order.
extern "C" __attribute__((visibility("default"), noinline)) FcFontSet *
FcFontSort(FcConfig *config, FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result)
{
    using Sort = FcFontSet *(*)(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *);
    static const Sort fontconfigSort = reinterpret_cast<Sort>(dlsym(RTLD_NEXT, "FcFontSort"));
    if (!fontconfigSort) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    FcFontSet *sorted = fontconfigSort(config, pattern, trim, csp, result);
    if (!FromQtGui(__builtin_return_address(0)))
        return sorted;
    ++g_queries;
    if (!sorted || trim || !FallbackTrimActive())
        return sorted;
    FcFontSet *kept = KeepCoveringFamilies(sorted);
    FcFontSetDestroy(sorted);
    ++g_trimmed;
    return kept;
}
