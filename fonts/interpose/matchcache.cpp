// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/matchcache.h"
#include "fonts/interpose/interpose.h"
#include "fonts/interpose/verified.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using Match = FcPattern *(*)(FcConfig *, FcPattern *, FcResult *);

Match FontconfigMatch()
{
    static const Match match = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
    return match;
}

std::atomic<int> g_switch{-1};  // -1: not decided yet
std::atomic<int> g_queries{0};
std::atomic<int> g_kept{0};
std::atomic<int> g_narrowed{0};
std::atomic<int> g_sortSwitch{-1};  // the family sorts'
std::atomic<int> g_sortQueries{0};
std::atomic<int> g_sortNarrowed{0};
std::atomic<int> g_sortsChecked{0};
std::atomic<int> g_matchesChecked{0};

void SwitchOff(const char *why)
{
    if (g_switch.exchange(0) != 0)
        qCWarning(EngineLog, "glyvanta: fontconfig's font matches are no longer kept: %s", why);
}

void SwitchSortOff(const char *why)
{
    if (g_sortSwitch.exchange(0) != 0)
        qCWarning(EngineLog, "glyvanta: the engine's sorts of a family are no longer narrowed: %s", why);
}

struct Kept
{
    FcPattern *font;  // in the configuration's font sets; null when nothing matched
    FcResult result;
};

FcFontSet *Set(FcConfig *config, FcSetName name)
{
    return FcConfigGetFonts(config, name);
}

std::string FileKey(FcPattern *font)
{
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return {};
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return std::string(reinterpret_cast<const char *>(file)) + '\n' + std::to_string(index);
}

// Characters that fontconfig's case folding neither changes nor makes from another (kana, CJK
// ideographs and their punctuation: the names of Japanese and Chinese fonts), as UTF-8 of three
// bytes; 0 for anything else.
char32_t UnfoldedWide(const FcChar8 *c)
{
    if ((c[0] & 0xF0) != 0xE0 || (c[1] & 0xC0) != 0x80 || (c[2] & 0xC0) != 0x80)
        return 0;
    const char32_t code = char32_t(c[0] & 0x0F) << 12 | char32_t(c[1] & 0x3F) << 6 | char32_t(c[2] & 0x3F);
    const bool unfolded = (code >= 0x3000 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF)
        || (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF)
        || (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF61 && code <= 0xFF9F);
    return unfolded ? code : 0;
}

// A family name as fontconfig compares it (case and spaces aside), where it is made of ASCII and
// characters no folding reaches; empty for any other name, which may fold to any.
std::string PlainKey(const FcChar8 *name)
{
    std::string key;
    for (const FcChar8 *c = name; *c; ++c) {
        if (*c == ' ')
            continue;
        if (*c >= 0x80 && UnfoldedWide(c)) {
            key.append(reinterpret_cast<const char *>(c), 3);
            c += 2;
            continue;
        }
        if (*c < 0x21 || *c > 0x7E)
            return {};
        key += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return key;
}

// What fontconfig compares before the family. A question may hold the two yes-or-no ones (the
// engine asks for scalable fonts, FcDefaultSubstitute for fonts that are not variable): while one
// of the family's fonts has what it asks (or does not say), fontconfig's choice scores nothing
// there and is one of those whose family is the question's first, strongly bound family.
const char *const kBeforeFamily[] = {FC_FILE,  FC_FONTFORMAT, FC_VARIABLE, FC_SCALABLE,
                                     FC_COLOR, FC_FOUNDRY,    FC_CHARSET};

struct Asked
{
    std::string family;  // empty: not to be narrowed
    std::vector<std::pair<const char *, FcBool>> yesOrNo;
};

bool OneValue(const FcPattern *pattern, const char *object, FcBool *value)
{
    FcValue second;
    return FcPatternGetBool(pattern, object, 0, value) == FcResultMatch && (*value == FcTrue || *value == FcFalse)
        && FcPatternGet(pattern, object, 1, &second) != FcResultMatch;
}

Asked WhatIsAsked(FcPattern *pattern)
{
    Asked asked;
    FcValue value;
    for (const char *object : kBeforeFamily) {
        if (FcPatternGet(pattern, object, 0, &value) != FcResultMatch)
            continue;
        FcBool wanted = FcFalse;
        if ((std::strcmp(object, FC_VARIABLE) != 0 && std::strcmp(object, FC_SCALABLE) != 0)
            || !OneValue(pattern, object, &wanted))
            return {};
        asked.yesOrNo.emplace_back(object, wanted);
    }
    FcPatternIter iter;
    FcValueBinding binding = FcValueBindingWeak;
    if (!FcPatternFindIter(pattern, &iter, FC_FAMILY)
        || FcPatternIterGetValue(pattern, &iter, 0, &value, &binding) != FcResultMatch || value.type != FcTypeString
        || binding != FcValueBindingStrong)
        return {};
    asked.family = PlainKey(value.u.s);
    return asked;
}

bool HasWhatIsAsked(const FcPattern *font, const Asked &asked)
{
    return std::all_of(asked.yesOrNo.begin(), asked.yesOrNo.end(), [&](const auto &wanted) {
        FcValue any;
        FcBool has = FcFalse;
        return FcPatternGet(font, wanted.first, 0, &any) != FcResultMatch
            || (OneValue(font, wanted.first, &has) && has == wanted.second);
    });
}

constexpr int kChecked = 8;  // first answers from a family's fonts compared with the whole match

class Cache
{
public:
    struct Candidate
    {
        int set;  // 0: system, 1: application, fontconfig's order
        int index;
        FcPattern *font;
        bool operator<(const Candidate &other) const
        {
            return set != other.set ? set < other.set : index < other.index;
        }
        bool operator==(const Candidate &other) const { return set == other.set && index == other.index; }
    };

    ~Cache() { Clear(); }

    // Under the lock: forgets everything when the fonts have changed.
    void Refresh(FcConfig *config)
    {
        const FontsSeen now = FontsSeenIn(config);
        if (now == m_fonts)
            return;
        Clear();
        m_config = FcConfigReference(config);
        m_fonts = now;
        m_sizeFree = true;
        for (FcFontSet *set : {Set(config, FcSetSystem), Set(config, FcSetApplication)})
            for (int i = 0; set && i < set->nfont && m_sizeFree; ++i) {
                FcValue value;
                m_sizeFree = FcPatternGet(set->fonts[i], FC_PIXEL_SIZE, 0, &value) != FcResultMatch
                    && FcPatternGet(set->fonts[i], FC_SIZE, 0, &value) != FcResultMatch;
            }
    }

    // The question without what cannot change the font chosen; the caller owns it.
    FcPattern *Question(FcPattern *pattern) const
    {
        FcPattern *question = FcPatternDuplicate(pattern);
        if (question && m_sizeFree) {
            FcPatternDel(question, FC_SIZE);
            FcPatternDel(question, FC_PIXEL_SIZE);
        }
        return question;
    }

    const Kept *Find(FcPattern *question) const
    {
        const auto at = m_kept.find(question);
        return at == m_kept.end() ? nullptr : &at->second;
    }

    // Keeps fontconfig's answer when its font prepared for the question gives it again.
    void Keep(FcConfig *config, FcPattern *question, FcPattern *pattern, FcPattern *answer, FcResult result)
    {
        FcPattern *font = nullptr;
        if (answer) {
            font = FontByFile(config, FileKey(answer));
            if (!font)
                return FcPatternDestroy(question);
            FcPattern *again = FcFontRenderPrepare(config, pattern, font);
            const bool same = again && FcPatternEqual(again, answer);
            if (again)
                FcPatternDestroy(again);
            if (!same) {
                SwitchOff("a font's match was not made again the same from the font");
                return FcPatternDestroy(question);
            }
        }
        if (m_kept.size() >= 100000)
            Clear();
        if (!m_kept.emplace(question, Kept{font, result}).second)
            FcPatternDestroy(question);
    }

    // The fonts fontconfig can choose from for a question, in its order (system, then
    // application), when fewer than all; the caller destroys the two sets.
    bool Candidates(FcConfig *config, FcPattern *pattern, FcFontSet *sets[2])
    {
        const Asked asked = WhatIsAsked(pattern);
        if (asked.family.empty())
            return false;
        if (!m_familiesIndexed) {
            m_familiesIndexed = true;
            for (const int which : {0, 1}) {
                FcFontSet *set = Set(config, which == 0 ? FcSetSystem : FcSetApplication);
                for (int i = 0; set && i < set->nfont; ++i) {
                    FcChar8 *family = nullptr;
                    bool plain = true;
                    std::string last;
                    for (int id = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, id, &family) == FcResultMatch; ++id) {
                        const std::string familyKey = PlainKey(family);
                        plain = plain && !familyKey.empty();
                        if (!familyKey.empty() && familyKey != last)
                            m_families[familyKey].push_back({which, i, set->fonts[i]});
                        last = familyKey;
                    }
                    // Any other name may still compare equal to any: its font is always a candidate.
                    if (!plain)
                        m_unplain.push_back({which, i, set->fonts[i]});
                }
            }
        }
        const auto at = m_families.find(asked.family);
        // One of the family's fonts is as good as any before the family is compared.
        if (at == m_families.end() || std::none_of(at->second.begin(), at->second.end(), [&](const Candidate &font) {
                return HasWhatIsAsked(font.font, asked);
            }))
            return false;
        std::vector<Candidate> fonts = at->second;
        fonts.insert(fonts.end(), m_unplain.begin(), m_unplain.end());
        std::sort(fonts.begin(), fonts.end());
        fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
        sets[0] = FcFontSetCreate();
        sets[1] = FcFontSetCreate();
        for (const Candidate &candidate : fonts) {
            FcPatternReference(candidate.font);
            FcFontSetAdd(sets[candidate.set], candidate.font);
        }
        return true;
    }

    bool CheckAnother() { return m_checked++ < kChecked; }
    bool CheckAnotherSort() { return m_sortsChecked++ < kChecked; }

    // Whether the configuration itself puts a strongly bound family first in a question of no
    // family, in the question's languages or none (the engine's fallback lists ask such a
    // question and walk to its end): that family is then no sign of a family asked for.
    bool ConfigurationBindsAFamily(FcConfig *config, const FcPattern *question)
    {
        std::vector<std::string> languages;
        FcValue value;
        for (int i = 0; FcPatternGet(question, FC_LANG, i, &value) == FcResultMatch; ++i) {
            if (value.type != FcTypeString)
                return true;
            languages.emplace_back(reinterpret_cast<const char *>(value.u.s));
        }
        for (const bool inLanguages : {true, false}) {
            std::string key = inLanguages ? "\n" : "";
            for (const std::string &language : languages)
                key += inLanguages ? language + ',' : "";
            const auto [at, fresh] = m_bindsFamily.try_emplace(key, false);
            if (fresh) {
                FcPattern *bare = FcPatternCreate();
                for (const std::string &language : languages)
                    if (inLanguages)
                        FcPatternAddString(bare, FC_LANG, reinterpret_cast<const FcChar8 *>(language.c_str()));
                FcPatternAddBool(bare, FC_SCALABLE, FcTrue);
                FcConfigSubstitute(config, bare, FcMatchPattern);
                FcDefaultSubstitute(bare);
                FcPatternIter iter;
                FcValueBinding binding = FcValueBindingWeak;
                at->second = FcPatternFindIter(bare, &iter, FC_FAMILY)
                    && FcPatternIterGetValue(bare, &iter, 0, &value, &binding) == FcResultMatch
                    && binding == FcValueBindingStrong;
                FcPatternDestroy(bare);
            }
            if (at->second)
                return true;
        }
        return false;
    }

    void Clear()
    {
        for (auto &kept : m_kept)
            FcPatternDestroy(kept.first);
        m_kept.clear();
        m_byFile.clear();
        m_families.clear();
        m_unplain.clear();
        m_bindsFamily.clear();
        m_familiesIndexed = false;
        m_fonts = FontsSeen{};
        if (m_config)
            FcConfigDestroy(m_config);
        m_config = nullptr;
    }

private:
    // A font of the sets by its file and index; none where two fonts share them.
    FcPattern *FontByFile(FcConfig *config, const std::string &key)
    {
        if (m_byFile.empty())
            for (FcFontSet *set : {Set(config, FcSetSystem), Set(config, FcSetApplication)})
                for (int i = 0; set && i < set->nfont; ++i) {
                    const auto [at, fresh] = m_byFile.try_emplace(FileKey(set->fonts[i]), set->fonts[i]);
                    if (!fresh)
                        at->second = nullptr;
                }
        const auto at = m_byFile.find(key);
        return key.empty() || at == m_byFile.end() ? nullptr : at->second;
    }

    FontsSeen m_fonts;
    bool m_sizeFree = false;
    // Held while anything of it is kept: its fonts are the kept ones, and no later configuration
    // can be made at its address and taken for it.
    FcConfig *m_config = nullptr;
    // By the question with its bindings: a weak and a strong family are answered differently.
    std::unordered_map<FcPattern *, Kept, QuestionHash, QuestionEqual> m_kept;
    std::unordered_map<std::string, FcPattern *> m_byFile;
    std::unordered_map<std::string, std::vector<Candidate>> m_families;
    std::vector<Candidate> m_unplain;
    std::unordered_map<std::string, bool> m_bindsFamily;  // by the languages of the question
    bool m_familiesIndexed = false;
    int m_checked = 0;
    int m_sortsChecked = 0;
};

std::mutex g_mutex;
Cache &TheCache()
{
    static Cache *cache = new Cache;  // never destroyed: engine threads may still ask at exit
    return *cache;
}

}  // namespace

FcPattern *KeptFontMatch(FcConfig *config, FcPattern *pattern, FcResult *result)
{
    const Match match = FontconfigMatch();
    FcResult ignored = FcResultMatch;
    if (!result)
        result = &ignored;
    FcConfig *current = config ? config : FcConfigGetCurrent();
    if (!match || !current || !pattern) {
        *result = FcResultNoMatch;
        return match ? match(config, pattern, result) : nullptr;
    }
    FcPattern *question = nullptr;
    FontsSeen asked;
    FcFontSet *candidates[2] = {nullptr, nullptr};
    bool narrowed = false;
    bool check = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        Cache &cache = TheCache();
        cache.Refresh(current);
        asked = FontsSeenIn(current);
        question = cache.Question(pattern);
        if (!question)
            return match(config, pattern, result);
        if (const Kept *kept = cache.Find(question)) {
            FcPatternDestroy(question);
            ++g_kept;
            *result = kept->result;
            return kept->font ? FcFontRenderPrepare(current, pattern, kept->font) : nullptr;
        }
        narrowed = cache.Candidates(current, pattern, candidates);
        check = narrowed && cache.CheckAnother();
    }
    if (narrowed)
        ++g_narrowed;
    FcPattern *answer = nullptr;
    if (narrowed) {
        FcFontSet *nonEmpty[2];
        int count = 0;
        for (FcFontSet *set : candidates)
            if (set->nfont > 0)
                nonEmpty[count++] = set;
        answer = FcFontSetMatch(current, nonEmpty, count, pattern, result);
        for (FcFontSet *set : candidates)
            FcFontSetDestroy(set);
        if (check) {
            ++g_matchesChecked;
            FcResult wholeResult = FcResultNoMatch;
            FcPattern *whole = match(config, pattern, &wholeResult);
            const bool same = whole && answer ? FcPatternEqual(whole, answer) == FcTrue : whole == answer;
            if (answer)
                FcPatternDestroy(answer);
            answer = whole;
            *result = wholeResult;
            if (!same) {
                SwitchOff("a match among a family's fonts was not fontconfig's");
                FcPatternDestroy(question);
                return answer;
            }
        }
    } else {
        answer = match(config, pattern, result);
    }
    const std::lock_guard<std::mutex> lock(g_mutex);
    Cache &cache = TheCache();
    if (MatchCacheActive() && asked == FontsSeenIn(current))
        cache.Keep(current, question, pattern, answer, *result);
    else
        FcPatternDestroy(question);
    return answer;
}

namespace {

using Sort = FcFontSet *(*)(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *);

Sort FontconfigSort()
{
    static const Sort sort = FontconfigsOwn<Sort>("FcFontSort");
    return sort;
}

// What every walker of a sorted list takes: a scalable font of a format the engine draws, whose
// file can be read (the engine's family look-up skips any other and goes on down the list).
bool TakenByAnyWalker(FcConfig *config, FcPattern *font)
{
    FcBool scalable = FcFalse;
    FcChar8 *format = nullptr;
    FcChar8 *file = nullptr;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable
        || FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch
        || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || FcConfigGetSysRoot(config))
        return false;
    const char *name = reinterpret_cast<const char *>(format);
    return (std::strcmp(name, "TrueType") == 0 || std::strcmp(name, "CFF") == 0)
        && access(reinterpret_cast<const char *>(file), R_OK) == 0;
}

}  // namespace

FcFontSet *FamilyFontSort(FcConfig *config, FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result)
{
    const Sort sort = FontconfigSort();
    FcResult ignored = FcResultMatch;
    if (!result)
        result = &ignored;
    if (!sort) {
        *result = FcResultNoMatch;
        return nullptr;
    }
    FcConfig *current = config ? config : FcConfigGetCurrent();
    if (trim || csp || !current || !pattern || !FamilySortActive())
        return sort(config, pattern, trim, csp, result);
    FcFontSet *candidates[2] = {nullptr, nullptr};
    bool narrowed = false;
    bool check = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        Cache &cache = TheCache();
        cache.Refresh(current);
        narrowed = !cache.ConfigurationBindsAFamily(current, pattern) && cache.Candidates(current, pattern, candidates);
        check = narrowed && cache.CheckAnotherSort();
    }
    if (!narrowed)
        return sort(config, pattern, trim, csp, result);
    FcFontSet *sorted = FcFontSetSort(current, candidates, 2, pattern, FcFalse, nullptr, result);
    for (FcFontSet *set : candidates)
        FcFontSetDestroy(set);
    // The list's first font is fontconfig's first; what follows it is only the family's. Given
    // only where a walker stops at the first font.
    if (!sorted || sorted->nfont == 0 || !TakenByAnyWalker(current, sorted->fonts[0])) {
        if (sorted)
            FcFontSetDestroy(sorted);
        return sort(config, pattern, trim, csp, result);
    }
    ++g_sortNarrowed;
    if (check) {
        ++g_sortsChecked;
        FcResult wholeResult = FcResultNoMatch;
        FcFontSet *whole = sort(config, pattern, trim, csp, &wholeResult);
        const bool same = whole && whole->nfont > 0 && whole->fonts[0] == sorted->fonts[0] && wholeResult == *result;
        FcFontSetDestroy(sorted);
        *result = wholeResult;
        if (!same)
            SwitchSortOff("a family's sort did not begin with fontconfig's first font");
        return whole;
    }
    return sorted;
}

FcFontSet *EngineFontSort(FcConfig *config, FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result)
{
    ++g_sortQueries;
    return FamilyFontSort(config, pattern, trim, csp, result);
}

// Also rests on how the engine walks the list: its Qt release is fenced as Qt's GUI library is.
bool FamilySortActive()
{
    if (g_sortSwitch.load() < 0 && !QtVerified(qVersion()))
        SwitchSortOff(("it was verified with Qt " + VerifiedList(kVerifiedQt) + ", this is Qt " + qVersion()).c_str());
    return FontconfigSwitchOn(g_sortSwitch, SwitchSortOff);
}

void SetFamilySort(bool on)
{
    g_sortSwitch.store(on ? 1 : 0);
}

int EngineSortQueries()
{
    return g_sortQueries.load();
}

int NarrowedSorts()
{
    return g_sortNarrowed.load();
}

int CheckedSorts()
{
    return g_sortsChecked.load();
}

int CheckedMatches()
{
    return g_matchesChecked.load();
}

// A match is the best font of the sets, then FcFontRenderPrepare: read and checked in the
// fontconfig versions of verified.h.
bool MatchCacheActive()
{
    return FontconfigSwitchOn(g_switch, SwitchOff);
}

void SetMatchCache(bool on)
{
    g_switch.store(on ? 1 : 0);
    if (!on) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        TheCache().Clear();
    }
}

namespace {

// Families of the configuration's fonts, spread over its system set, each named in a way the
// narrowing looks up.
std::vector<std::string> SpreadFamilies(FcConfig *config, std::size_t count)
{
    std::vector<std::string> families;
    FcFontSet *set = FcConfigGetFonts(config, FcSetSystem);
    const int step = set && set->nfont > int(count) ? set->nfont / int(count) : 1;
    for (int i = 0; set && i < set->nfont && families.size() < count; i += step) {
        FcChar8 *family = nullptr;
        FcBool scalable = FcFalse;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || PlainKey(family).empty()
            || FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        const std::string name(reinterpret_cast<const char *>(family));
        if (std::find(families.begin(), families.end(), name) == families.end())
            families.push_back(name);
    }
    return families;
}

// A question as the engine puts it for a family (its look-up) or for a font's settings (its
// match): the family bound strongly, the style, "scalable", then the substitutions.
FcPattern *EngineQuestion(const std::string &family, bool bold, bool sized)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_NORMAL);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (sized) {
        FcPatternAddDouble(pattern, FC_SIZE, 12.0);
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 16.0);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

}  // namespace

NarrowingCheckedAhead::NarrowingCheckedAhead()
{
    if (!MatchCacheActive() && !FamilySortActive())
        return;
    m_thread = std::thread([] {
        FcConfig *config = FcConfigReference(nullptr);
        if (!config)
            return;
        // Each at two weights: a question the narrowing passes by leaves its check to the next.
        const std::vector<std::string> families = SpreadFamilies(config, kChecked);
        FcConfigDestroy(config);
        for (const std::string &family : families)
            for (const bool bold : {false, true}) {
                FcResult result = FcResultNoMatch;
                FcPattern *question = EngineQuestion(family, bold, false);
                if (FcFontSet *sorted = FamilyFontSort(nullptr, question, FcFalse, nullptr, &result))
                    FcFontSetDestroy(sorted);
                FcPatternDestroy(question);
                question = EngineQuestion(family, bold, true);
                if (FcPattern *match = KeptFontMatch(nullptr, question, &result))
                    FcPatternDestroy(match);
                FcPatternDestroy(question);
            }
    });
}

NarrowingCheckedAhead::~NarrowingCheckedAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

int EngineMatchQueries()
{
    return g_queries.load();
}

int KeptMatchAnswers()
{
    return g_kept.load();
}

int NarrowedMatches()
{
    return g_narrowed.load();
}

// Found before fontconfig's own because the executable exports it (see the library's link
// options); fontconfig's is reached through the next object in the lookup order.
extern "C" __attribute__((visibility("default"), noinline)) FcPattern *FcFontMatch(FcConfig *config, FcPattern *pattern,
                                                                                   FcResult *result)
{
    const Match match = FontconfigMatch();
    if (!match) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    if (!CalledFrom(__builtin_return_address(0), "libQt6WebEngineCore.so"))
        return match(config, pattern, result);
    ++g_queries;
    if (InterposingSwitchedOff() || !MatchCacheActive())
        return match(config, pattern, result);
    return KeptFontMatch(config, pattern, result);
}
