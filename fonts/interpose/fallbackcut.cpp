// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/interpose.h"
#include "fonts/interpose/startanswers.h"
#include "fonts/interpose/verified.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// The engine's sorts go to the kept matches' library where it is linked in (matchcache.h).
FcFontSet *EngineFontSort(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *) __attribute__((weak));

namespace {

// FcFontSort decides only while this is negative, so a SetFallbackCut made before Qt's first query
// stands and the version checks are not run.
std::atomic<int> g_switch{-1};  // -1: not decided yet
std::atomic<int> g_queries{0};
std::atomic<int> g_cut{0};

// Takes over `old` and returns a set the caller owns. `fresh` may be computed from `old`, as
// arguments are evaluated before the body runs. If fontconfig returned null for it, an empty set
// takes its place: less is then held to be covered, so more families are kept, not fewer.
FcCharSet *Replace(FcCharSet *old, FcCharSet *fresh)
{
    FcCharSetDestroy(old);
    return fresh ? fresh : FcCharSetCreate();
}

// The families of Qt's font database as it is now: Qt drops every other family from the list.
// Folded again only when the database has changed: listing is quick, folding is not.
std::shared_ptr<const std::unordered_set<std::string>> QtFamilies()
{
    // The mutex guards these three together. The result is shared and never changed once
    // published, so a caller may go on using its set while another thread puts a newer one in
    // place.
    static std::mutex mutex;
    static QStringList listed;
    static std::shared_ptr<const std::unordered_set<std::string>> known;
    const QStringList families = QFontDatabase::families();
    const std::lock_guard<std::mutex> lock(mutex);
    if (!known || families != listed) {
        auto folded = std::make_shared<std::unordered_set<std::string>>();
        folded->reserve(static_cast<size_t>(families.size()));
        for (const QString &family : families)
            folded->insert(FoldedFamilyName(family.toUtf8().constData()));
        listed = families;
        known = std::move(folded);
    }
    return known;
}

}  // namespace

std::string FoldedFamilyName(const char *name)
{
    // Most names are ASCII, folded here without a QString.
    std::string folded(name);
    for (char &c : folded) {
        // The first byte outside ASCII discards what was folded so far and folds the whole name
        // through Qt, since Unicode folding works on characters and not on bytes.
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(name).toCaseFolded().toStdString();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Faces of one family need not be adjacent. A list of A Regular, B, A Bold gives A with two sets,
// then B: a family stands where its first face stood. A null list gives no families.
SortedFamilies GroupSortedFamilies(const FcFontSet *sorted)
{
    SortedFamilies grouped;
    std::unordered_map<std::string, size_t> indexOf;
    indexOf.reserve(sorted ? static_cast<size_t>(sorted->nfont) : 0);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern *face = sorted->fonts[i];
        FcChar8 *name = nullptr;
        // Only the first family name of a face is used; a face without one is left out.
        if (FcPatternGetString(face, FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        FcCharSet *chars = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch)
            chars = nullptr;
        std::string folded = FoldedFamilyName(reinterpret_cast<const char *>(name));
        // The size before the push is the index a new family will get; for a family already seen,
        // `at` holds its earlier index.
        const auto [at, fresh] = indexOf.try_emplace(folded, grouped.families.size());
        if (fresh)
            grouped.families.push_back({face, std::move(folded), {chars}});
        else
            grouped.families[at->second].faces.push_back(chars);
    }
    return grouped;
}

FcFontSet *KeepCoveringFamilies(const SortedFamilies &grouped, const std::unordered_set<std::string> &known)
{
    // A family goes when each of its faces draws only what is sure to be drawn before it; what a
    // kept family is sure to draw is what all its faces draw, whichever of them Qt picks.
    FcFontSet *kept = FcFontSetCreate();
    FcCharSet *sure = FcCharSetCreate();
    for (size_t i = 0; i < grouped.families.size(); ++i) {
        const SortedFamilies::Family &family = grouped.families[i];
        // Suppose A is first and known, with faces covering {a, b} and {a, b, c}: `sure` becomes
        // {a, b}. B with {b} then goes, while C with {b, c} stays, because one of A's faces lacks
        // c.
        const bool adds = i == 0 || std::any_of(family.faces.begin(), family.faces.end(), [&](FcCharSet *chars) {
                              return !chars || !FcCharSetIsSubset(chars, sure);
                          });
        if (!adds)
            continue;
        // FcFontSetAdd takes over a reference without adding one. This extra one lets the kept
        // list and the sorted list be destroyed independently.
        FcPatternReference(family.first);
        FcFontSetAdd(kept, family.first);
        const bool unknownCharacters = std::any_of(family.faces.begin(), family.faces.end(),
                                                   [](FcCharSet *chars) { return !chars; });
        // The family stays in the list but adds nothing to `sure`: Qt will not draw with it, or
        // what it covers cannot be told.
        if (known.count(family.folded) == 0 || unknownCharacters)
            continue;
        // The copy is a reference of our own, so Replace can give it up without taking the
        // pattern's set away.
        FcCharSet *every = FcCharSetCopy(family.faces.front());
        for (size_t f = 1; f < family.faces.size(); ++f)
            every = Replace(every, FcCharSetIntersect(every, family.faces[f]));
        sure = Replace(sure, FcCharSetUnion(sure, every));
        FcCharSetDestroy(every);
    }
    FcCharSetDestroy(sure);
    return kept;
}

FcFontSet *KeepCoveringFamilies(const FcFontSet *sorted, const std::unordered_set<std::string> &known)
{
    return KeepCoveringFamilies(GroupSortedFamilies(sorted), known);
}

bool DecideFallbackCut(const char *qtVersion, int fontconfigVersion, bool fontconfigFound)
{
    bool on = false;
    if (InterposingSwitchedOff()) {
        // said once by the switch itself
    } else if (!fontconfigFound)
        qCWarning(FontsLog, "Glyvanta: the cut of Qt's fallback search is off: fontconfig's FcFontSort was not found");
    else if (!QtVerified(qtVersion))
        qCWarning(FontsLog,
                  "Glyvanta: the cut of Qt's fallback search is off: it was verified with Qt %s, this is Qt %s",
                  VerifiedList(kVerifiedQt).c_str(), qtVersion);
    else if (!FontconfigVerified(fontconfigVersion))
        qCWarning(FontsLog,
                  "Glyvanta: the cut of Qt's fallback search is off: it was verified with fontconfig %s, this is "
                  "fontconfig %s",
                  VerifiedList(kVerifiedFontconfig).c_str(), FontconfigVersionText(fontconfigVersion).c_str());
    else
        on = true;
    // Off is stored as well, so the checks and their warning are not repeated at the next query.
    g_switch.store(on ? 1 : 0);
    return on;
}

bool FallbackCutActive()
{
    // Undecided counts as off.
    return g_switch.load() == 1;
}

// Overrides the decision without any check of versions. It has no effect while interposing is
// switched off, as FcFontSort then returns before it looks at the cut.
void SetFallbackCut(bool on)
{
    g_switch.store(on ? 1 : 0);
}

int QtFallbackQueries()
{
    return g_queries.load();
}

int CutFallbackQueries()
{
    return g_cut.load();
}

// Found before fontconfig's own because the executable exports it (see the library's link
// options); fontconfig's is reached through the next object in the lookup order.
extern "C" __attribute__((visibility("default"), noinline)) FcFontSet *FcFontSort(FcConfig *config, FcPattern *pattern,
                                                                                  FcBool trim, FcCharSet **csp,
                                                                                  FcResult *result)
{
    using Sort = FcFontSet *(*)(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *);
    static const Sort fontconfigSort = FontconfigsOwn<Sort>("FcFontSort");
    // The return address tells who called, which holds only while this function has a frame of its
    // own; hence noinline.
    const bool fromQt = CalledFromQtGui(__builtin_return_address(0));
    if (fromQt && g_switch.load() < 0) {
        static std::atomic_flag decided = ATOMIC_FLAG_INIT;
        // One thread decides. Another that queries Qt's fonts meanwhile does not wait: it finds
        // the cut not yet active and gets the full list.
        if (!decided.test_and_set())
            DecideFallbackCut(qVersion(), FcGetVersion(), fontconfigSort != nullptr);
    }
    if (!fontconfigSort) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    if (InterposingSwitchedOff()) {
        if (fromQt)
            ++g_queries;
        return fontconfigSort(config, pattern, trim, csp, result);
    }
    // The symbol is weak, so its address is null where the library is not linked in and must be
    // tested before the call.
    if (!fromQt && EngineFontSort && CalledFrom(__builtin_return_address(0), "libQt6WebEngineCore.so"))
        return EngineFontSort(config, pattern, trim, csp, result);
    std::shared_ptr<const SortedFamilies> grouped;
    // Where no sort made ahead is handed over, `sorted` is null and fontconfig is asked as usual.
    FcFontSet *sorted = fromQt ? TakeEarlySort(config, pattern, trim, csp, result, &grouped) : nullptr;
    if (!sorted)
        sorted = fontconfigSort(config, pattern, trim, csp, result);
    if (!fromQt)
        return sorted;
    ++g_queries;
    // A list Qt asked to have trimmed is handed on as it is, and so is a failed sort. Both still
    // count as queries.
    if (!sorted || trim || !FallbackCutActive())
        return sorted;
    // Must run before `sorted` is given up, because `grouped` points into its patterns. The kept
    // list holds references of its own and outlives it.
    FcFontSet *kept = grouped ? KeepCoveringFamilies(*grouped, *QtFamilies())
                              : KeepCoveringFamilies(sorted, *QtFamilies());
    DestroyFontSetLater(sorted);
    // Counts the lists that went through the cut, even one from which no family was dropped.
    ++g_cut;
    return kept;
}
