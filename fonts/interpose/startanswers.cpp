// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/interpose/startanswers.h"
#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/interpose.h"
#include "fonts/interpose/namedlist.h"
#include "fonts/interpose/verified.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using List = FcFontSet *(*)(FcConfig *, FcPattern *, FcObjectSet *);
using Sort = FcFontSet *(*)(FcConfig *, FcPattern *, FcBool, FcCharSet **, FcResult *);
using Destroy = void (*)(FcFontSet *);

// Code in this program that named FcFontList directly would reach the interposed one defined at
// the end of this file, so the pointer to fontconfig's own goes through here. The static is set up
// once, even when several threads arrive together.
List FontconfigList()
{
    static const List list = FontconfigsOwn<List>("FcFontList");
    return list;
}

Sort FontconfigSort()
{
    static const Sort sort = FontconfigsOwn<Sort>("FcFontSort");
    return sort;
}

Destroy FontconfigDestroy()
{
    static const Destroy destroy = FontconfigsOwn<Destroy>("FcFontSetDestroy");
    return destroy;
}

// One question and its slot. The asking thread writes it and readers look at the results only once
// ready is true, seen under the mutex; that is why AskSort and AskList may write fonts without the
// lock.
struct Answer
{
    const char *generic = nullptr;  // null: the list of every font
    FcPattern *question = nullptr;
    FontsSeen fonts;
    FcFontSet *set = nullptr;
    std::shared_ptr<const SortedFamilies> grouped;
    FcResult result = FcResultNoMatch;
    // Also set when there is no answer (set is null then), since waiters would otherwise never
    // wake.
    bool ready = false;
    // Handed out, or closed by EndEarlyAnswers; Take passes over such a slot without waiting.
    bool taken = false;
};

struct Answers
{
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Answer> answers;  // made before any thread starts; never moved
};

// Made once and never destroyed: threads may still touch it while the program ends.
Answers &Early()
{
    static Answers *early = new Answers;
    return *early;
}

// Atomic because EarlyAnswersTaken reads it without the mutex.
std::atomic<int> g_taken{0};

// Sorted so that the order the objects were added in does not matter to TakeEarlyList's
// comparison. A null set gives no names, which never equals Qt's list.
std::vector<std::string> SortedNames(const FcObjectSet *objects)
{
    std::vector<std::string> names;
    for (int i = 0; objects && i < objects->nobject; ++i)
        names.emplace_back(objects->objects[i]);
    std::sort(names.begin(), names.end());
    return names;
}

FcObjectSet *ObjectSetOf(const std::vector<std::string> &names)
{
    FcObjectSet *objects = FcObjectSetCreate();
    for (const std::string &name : names)
        FcObjectSetAdd(objects, name.c_str());
    return objects;
}

// Publishes an answer; the slot owns question and set from here on. A null set is a valid answer
// meaning there is none.
void Fill(Answer &answer, FcPattern *question, FcFontSet *set, FcResult result,
          std::shared_ptr<const SortedFamilies> grouped = nullptr)
{
    Answers &early = Early();
    {
        const std::lock_guard<std::mutex> lock(early.mutex);
        answer.question = question;
        answer.set = set;
        answer.grouped = std::move(grouped);
        answer.result = result;
        answer.ready = true;
    }
    // All are woken, not one: waiters for different slots share this condition, and a single wake
    // could reach one whose slot is not ready.
    early.ready.notify_all();
}

void AskSort(Answer &answer)
{
    // Kept in the slot after the sort, because TakeEarlySort compares Qt's pattern with it.
    FcPattern *question = QtDefaultFamilyQuestion(answer.generic);
    // Noted before the sort: if the fonts change while it runs, the older note no longer equals
    // the current one and Take refuses the answer.
    answer.fonts = FontsSeenIn(nullptr);
    FcResult result = FcResultNoMatch;
    FcFontSet *set = FontconfigSort() ? FontconfigSort()(nullptr, question, FcFalse, nullptr, &result) : nullptr;
    // The grouping runs on this thread before Fill takes the lock, so no waiter is held up by it
    // beyond its own slot.
    Fill(answer, question, set, result, std::make_shared<const SortedFamilies>(GroupSortedFamilies(set)));
}

void AskList(Answer &answer)
{
    // A pattern with no objects matches every font.
    FcPattern *question = FcPatternCreate();
    FcObjectSet *objects = ObjectSetOf(QtListObjects());
    answer.fonts = FontsSeenIn(nullptr);
    FcFontSet *set = FontconfigList() ? FontconfigList()(nullptr, question, objects) : nullptr;
    FcObjectSetDestroy(objects);
    Fill(answer, question, set, FcResultMatch);
}

// On false the work never ran, so the caller must fill or remove the slot itself, or a waiter
// would wait forever.
bool StartThread(void (*work)(Answer &), Answer &answer)
{
    try {
        // Detached, so the slot must outlive the thread: Answers is never destroyed, and its deque
        // is cleared only when no thread was started.
        std::thread(work, std::ref(answer)).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

// Waits for the answers asked ahead, and takes the first that fits.
template <typename Fits>
FcFontSet *Take(bool list, FcConfig *config, Fits fits, FcResult *result,
                std::shared_ptr<const SortedFamilies> *grouped = nullptr)
{
    Answers &early = Early();
    std::unique_lock<std::mutex> lock(early.mutex);
    for (Answer &answer : early.answers) {
        // A null generic marks the list's slot, so list being true passes that one alone and false
        // passes the sorts.
        if ((answer.generic == nullptr) != list || answer.taken)
            continue;
        // Waits in slot order, even for a slot that will not fit: a monospace question first waits
        // for serif and sans-serif if they are still untaken.
        early.ready.wait(lock, [&] { return answer.ready; });
        // The set is tested first: a failed slot has no question for fits to compare, and a slot
        // another thread took during the wait has a null set too.
        if (!answer.set || !fits(answer) || !(FontsSeenIn(config) == answer.fonts))
            continue;
        answer.taken = true;
        ++g_taken;
        if (result)
            *result = answer.result;
        if (grouped)
            *grouped = std::move(answer.grouped);
        // The caller owns the set now; nulling it keeps EndEarlyAnswers from destroying it. The
        // question stays behind for EndEarlyAnswers to free.
        FcFontSet *set = answer.set;
        answer.set = nullptr;
        return set;
    }
    return nullptr;
}

// Destroys sets one by one on a single thread, started by the first Destroy. The mutex guards the
// queue and the flags but is not held while a set is destroyed.
class Reaper
{
public:
    static Reaper &Instance()
    {
        static Reaper *reaper = new Reaper;  // never destroyed, as Early()
        return *reaper;
    }

    void Destroy(FcFontSet *set)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_started) {
            // Set before the attempt, so a thread that cannot start is not tried again; each later
            // set is then destroyed by its caller.
            m_started = true;
            try {
                std::thread([this] { Run(); }).detach();
                m_running = true;
                // Makes the program's exit wait until the queue is done.
                std::atexit([] { Reaper::Instance().Drain(); });
            } catch (const std::system_error &) {
            }
        }
        if (!m_running) {
            lock.unlock();
            FontconfigDestroy()(set);
            return;
        }
        m_sets.push_back(set);
        m_wake.notify_one();
    }

    void Drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // An empty queue is not enough: the last set is taken off before it is destroyed, and
        // m_busy covers that time.
        m_idle.wait(lock, [this] { return m_sets.empty() && !m_busy; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_sets.empty(); });
            FcFontSet *set = m_sets.front();
            m_sets.pop_front();
            m_busy = true;
            // Released so that callers can queue more sets while this one is being destroyed.
            lock.unlock();
            FontconfigDestroy()(set);
            lock.lock();
            m_busy = false;
            if (m_sets.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<FcFontSet *> m_sets;
    bool m_started = false;
    bool m_running = false;
    bool m_busy = false;
};

constexpr int kLargeSet = 256;  // fonts; a smaller set is destroyed in less than a millisecond

}  // namespace

std::vector<std::string> QtListObjects()
{
    // What Qt 6's font database reads of every font, in the sorted order SortedNames gives.
    std::vector<std::string> names{FC_CAPABILITY, FC_CHARSET, FC_FAMILY, FC_FAMILYLANG, FC_FILE,
                                   FC_FOUNDRY,    FC_INDEX,   FC_LANG,   FC_PIXEL_SIZE, FC_SCALABLE,
                                   FC_SLANT,      FC_SPACING, FC_STYLE,  FC_WEIGHT,     FC_WIDTH};
    std::sort(names.begin(), names.end());
    return names;
}

FcPattern *QtDefaultFamilyQuestion(const char *generic)
{
    // As Qt's fallback search asks for a style hint's family, with no family named.
    FcPattern *pattern = FcPatternCreate();
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8 *>("");
    // Appended with strong binding; the generic below follows it with weak binding, and both order
    // and binding are part of the question.
    FcPatternAdd(pattern, FC_FAMILY, value, FcTrue);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    value.u.s = reinterpret_cast<const FcChar8 *>(generic);
    FcPatternAddWeak(pattern, FC_FAMILY, value, FcTrue);
    // The configuration's rules come before the defaults, which only fill in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::vector<const char *> EngineDefaultGenerics()
{
    return {"serif", "sans-serif", "monospace", "cursive", "fantasy"};
}

void AskAheadForQt()
{
    // Only for the Qt and fontconfig whose questions were read and checked; said by the cut.
    if (InterposingSwitchedOff() || !QtVerified(qVersion()) || !FontconfigVerified(FcGetVersion()))
        return;
    Answers &early = Early();
    {
        const std::lock_guard<std::mutex> lock(early.mutex);
        // A second call finds the slots and does nothing.
        if (!early.answers.empty())
            return;
        // The list's slot comes first, as front() below relies on; with the five generics that
        // makes six.
        early.answers.emplace_back();
        for (const char *generic : EngineDefaultGenerics()) {
            early.answers.emplace_back();
            early.answers.back().generic = generic;
        }
    }
    // Runs on a thread of its own, so loading the configuration does not hold up the caller.
    const auto start = [](Answer &list) {
        // One configuration for all: made here, before the other questions.
        if (!FcInit()) {
            // Without a configuration all slots are closed empty, so takers go on to fontconfig
            // instead of waiting.
            const std::lock_guard<std::mutex> lock(Early().mutex);
            for (Answer &answer : Early().answers)
                answer.ready = true;
            Early().ready.notify_all();
            return;
        }
        for (Answer &answer : Early().answers)
            if (answer.generic && !StartThread(AskSort, answer))
                Fill(answer, nullptr, nullptr, FcResultNoMatch);
        // The list needs no further thread: it is asked on this one while the sorts run on theirs.
        AskList(list);
    };
    if (!StartThread(start, early.answers.front())) {
        const std::lock_guard<std::mutex> lock(early.mutex);
        // Nothing will fill the slots, so they are removed; Take then finds none and returns null
        // at once.
        early.answers.clear();
    }
}

void EndEarlyAnswers()
{
    Answers &early = Early();
    std::vector<std::string> missed;
    {
        std::unique_lock<std::mutex> lock(early.mutex);
        for (Answer &answer : early.answers) {
            // Blocks until each question is answered, since a thread may still be writing its
            // slot.
            early.ready.wait(lock, [&] { return answer.ready; });
            if (!answer.taken && answer.set)
                missed.emplace_back(answer.generic ? answer.generic : "every font");
            answer.grouped.reset();
            if (answer.set)
                DestroyFontSetLater(answer.set);
            if (answer.question)
                FcPatternDestroy(answer.question);
            answer.set = nullptr;
            answer.question = nullptr;
            answer.taken = true;
        }
    }
    if (missed.empty())
        return;
    // With the list and serif untaken this gives "every font, serif".
    std::string names;
    for (const std::string &name : missed)
        names += (names.empty() ? "" : ", ") + name;
    qCWarning(FontsLog, "glyvanta: Qt did not ask fontconfig what was asked ahead for it (%s)", names.c_str());
}

FcFontSet *TakeEarlyList(FcConfig *config, const FcPattern *pattern, const FcObjectSet *objects)
{
    // Anything but a pattern without objects, asked for exactly Qt's objects, goes to fontconfig.
    if (!pattern || FcPatternObjectCount(pattern) != 0 || SortedNames(objects) != QtListObjects())
        return nullptr;
    return Take(
        true, config, [](const Answer &) { return true; }, nullptr);
}

FcFontSet *TakeEarlySort(FcConfig *config, const FcPattern *pattern, FcBool trim, FcCharSet **csp, FcResult *result,
                         std::shared_ptr<const SortedFamilies> *grouped)
{
    // The sorts were asked untrimmed and without a character set, so they cannot answer a call
    // that wants either.
    if (trim || csp || !pattern)
        return nullptr;
    return Take(
        false, config, [&](const Answer &answer) { return SameQuestion(answer.question, pattern); }, result, grouped);
}

int EarlyAnswersTaken()
{
    return g_taken.load();
}

// Takes ownership of the set. One of 256 fonts goes to the Reaper, one of 255 is destroyed here;
// null is ignored.
void DestroyFontSetLater(FcFontSet *set)
{
    if (!set)
        return;
    if (set->nfont >= kLargeSet)
        Reaper::Instance().Destroy(set);
    else if (FontconfigDestroy())
        FontconfigDestroy()(set);
}

// Exported from the executable as the cut's FcFontSort is (see the library's link options).
extern "C" __attribute__((visibility("default"), noinline)) FcFontSet *FcFontList(FcConfig *config, FcPattern *pattern,
                                                                                  FcObjectSet *objects)
{
    // Read in this function itself, and noinline keeps it a real call, so the address is that of
    // the library asking.
    void *caller = __builtin_return_address(0);
    if (!InterposingSwitchedOff() && CalledFromQtGui(caller))
        if (FcFontSet *early = TakeEarlyList(config, pattern, objects))
            return early;
    if (CalledFrom(caller, "libQt6WebEngineCore.so")) {
        // Counted even when interposing is switched off; only the narrowing depends on the switch.
        CountEngineList();
        if (!InterposingSwitchedOff())
            return NamedFontList(config, pattern, objects);
    }
    return FontconfigList() ? FontconfigList()(config, pattern, objects) : nullptr;
}

extern "C" __attribute__((visibility("default"), noinline)) void FcFontSetDestroy(FcFontSet *set)
{
    // The size is tested first, so small sets skip the look-up of the caller.
    if (set && set->nfont >= kLargeSet && !InterposingSwitchedOff() && CalledFromQtGui(__builtin_return_address(0)))
        DestroyFontSetLater(set);
    else if (FontconfigDestroy())
        FontconfigDestroy()(set);
}
