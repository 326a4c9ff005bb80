// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/namedlist.h"
#include "fonts/interpose/interpose.h"
#include "fonts/interpose/verified.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using SetList = FcFontSet *(*)(FcConfig *, FcFontSet **, int, FcPattern *, FcObjectSet *);
using List = FcFontSet *(*)(FcConfig *, FcPattern *, FcObjectSet *);

std::atomic<int> g_switch{-1};  // -1: not decided yet
std::atomic<int> g_queries{0};
std::atomic<int> g_narrowed{0};

void SwitchOff(const char *why)
{
    if (g_switch.exchange(0) != 0)
        qCWarning(EngineLog, "glyvanta: the engine's lists of named fonts are no longer narrowed: %s", why);
}

// The names the engine asks for, by the object fontconfig keeps them under.
const char *const kNamed[] = {FC_POSTSCRIPT_NAME, FC_FULLNAME};

// A name as fontconfig's list compares it (FcStrCmpIgnoreBlanksAndCase) where that is plain
// ASCII; empty for any other name, which may fold to any (U+212A is "k").
std::string PlainKey(const FcChar8 *name)
{
    std::string key;
    for (const FcChar8 *c = name; *c; ++c) {
        if (*c == ' ')
            continue;
        if (*c < 0x21 || *c > 0x7E)
            return {};
        key += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return key;
}

struct Candidate
{
    int set;  // 0: system, 1: application, fontconfig's order
    int index;
    FcPattern *font;
    bool operator<(const Candidate &other) const { return set != other.set ? set < other.set : index < other.index; }
    bool operator==(const Candidate &other) const { return set == other.set && index == other.index; }
};

struct Index
{
    std::unordered_map<std::string, std::vector<Candidate>> byName[2];
    std::vector<Candidate> unplain[2];
};

class Names
{
public:
    ~Names() { Clear(); }

    // Under the lock: the index of the configuration's fonts, made again when they have changed.
    const Index &For(FcConfig *config)
    {
        const FontsSeen now = FontsSeenIn(config);
        if (!(now == m_fonts) || !m_config) {
            Clear();
            m_config = FcConfigReference(config);
            m_fonts = now;
            for (const int which : {0, 1}) {
                FcFontSet *set = FcConfigGetFonts(config, which == 0 ? FcSetSystem : FcSetApplication);
                for (int i = 0; set && i < set->nfont; ++i)
                    for (int object = 0; object < 2; ++object) {
                        FcChar8 *name = nullptr;
                        bool plain = true;
                        for (int id = 0; FcPatternGetString(set->fonts[i], kNamed[object], id, &name) == FcResultMatch;
                             ++id) {
                            const std::string key = PlainKey(name);
                            plain = plain && !key.empty();
                            if (!key.empty())
                                m_index.byName[object][key].push_back({which, i, set->fonts[i]});
                        }
                        // A value that is not a string may still compare equal after promotion:
                        // such a font is always a candidate too.
                        FcValue value;
                        for (int id = 0; FcPatternGet(set->fonts[i], kNamed[object], id, &value) == FcResultMatch; ++id)
                            plain = plain && value.type == FcTypeString;
                        if (!plain)
                            m_index.unplain[object].push_back({which, i, set->fonts[i]});
                    }
            }
        }
        return m_index;
    }

    bool CheckAnother() { return m_checked++ < 8; }

    void Clear()
    {
        m_index = Index{};
        m_fonts = FontsSeen{};
        if (m_config)
            FcConfigDestroy(m_config);
        m_config = nullptr;
    }

private:
    FontsSeen m_fonts;
    FcConfig *m_config = nullptr;  // held while indexed, as the kept matches hold theirs
    Index m_index;
    int m_checked = 0;
};

std::mutex g_mutex;
Names &TheNames()
{
    static Names *names = new Names;  // never destroyed: engine threads may still ask at exit
    return *names;
}

// The object and key the question is narrowed by: its first named object's first value, when
// that is a plain string; -1 when it cannot be narrowed.
int NarrowedBy(FcPattern *pattern, std::string *key)
{
    for (int object = 0; object < 2; ++object) {
        FcValue value;
        if (FcPatternGet(pattern, kNamed[object], 0, &value) != FcResultMatch)
            continue;
        if (value.type != FcTypeString)
            return -1;
        *key = PlainKey(value.u.s);
        return key->empty() ? -1 : object;
    }
    return -1;
}

bool SameList(const FcFontSet *a, const FcFontSet *b)
{
    if (!a || !b)
        return a == b;
    if (a->nfont != b->nfont)
        return false;
    for (int i = 0; i < a->nfont; ++i)
        if (!FcPatternEqual(a->fonts[i], b->fonts[i]))
            return false;
    return true;
}

}  // namespace

FcFontSet *NamedFontList(FcConfig *config, FcPattern *pattern, FcObjectSet *objects)
{
    static const List list = FontconfigsOwn<List>("FcFontList");
    static const SetList setList = FontconfigsOwn<SetList>("FcFontSetList");
    if (!list)
        return nullptr;
    std::string key;
    const int object = pattern && setList && NamedListActive() ? NarrowedBy(pattern, &key) : -1;
    if (object < 0)
        return list(config, pattern, objects);
    // As fontconfig's list brings its configuration up to date before it reads the fonts.
    if (!config && !FcInitBringUptoDate())
        return nullptr;
    FcConfig *current = FcConfigReference(config);
    if (!current)
        return nullptr;
    FcFontSet *sets[2] = {FcFontSetCreate(), FcFontSetCreate()};
    bool check = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const Index &index = TheNames().For(current);
        std::vector<Candidate> fonts = index.unplain[object];
        if (const auto at = index.byName[object].find(key); at != index.byName[object].end())
            fonts.insert(fonts.end(), at->second.begin(), at->second.end());
        std::sort(fonts.begin(), fonts.end());
        fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
        for (const Candidate &candidate : fonts) {
            FcPatternReference(candidate.font);
            FcFontSetAdd(sets[candidate.set], candidate.font);
        }
        check = TheNames().CheckAnother();
    }
    ++g_narrowed;
    FcFontSet *answer = setList(current, sets, 2, pattern, objects);
    for (FcFontSet *set : sets)
        FcFontSetDestroy(set);
    if (check) {
        FcFontSet *whole = list(current, pattern, objects);
        if (!SameList(answer, whole))
            SwitchOff("a list among the fonts of a name was not fontconfig's");
        if (answer)
            FcFontSetDestroy(answer);
        answer = whole;
    }
    FcConfigDestroy(current);
    return answer;
}

// The list's comparison of strings and its order: read and checked in the fontconfig
// versions of verified.h.
bool NamedListActive()
{
    return FontconfigSwitchOn(g_switch, SwitchOff);
}

void SetNamedList(bool on)
{
    g_switch.store(on ? 1 : 0);
    if (!on) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        TheNames().Clear();
    }
}

int EngineListQueries()
{
    return g_queries.load();
}

int NarrowedLists()
{
    return g_narrowed.load();
}

void CountEngineList()
{
    ++g_queries;
}
