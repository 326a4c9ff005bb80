// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/interpose/matchcache.h"
#include "testmain.h"

#include <QCoreApplication>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

Pattern Question(const char *name, double points)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(name));
    FcPatternAddDouble(pattern, FC_SIZE, points);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return Pattern(pattern, &FcPatternDestroy);
}

bool SameAnswer(FcPattern *question)
{
    FcResult keptResult = FcResultNoMatch;
    FcResult ownResult = FcResultNoMatch;
    const Pattern kept(KeptFontMatch(nullptr, question, &keptResult), &FcPatternDestroy);
    const Pattern own(FcFontMatch(nullptr, question, &ownResult), &FcPatternDestroy);
    return keptResult == ownResult
        && (kept.get() == own.get() || (kept && own && FcPatternEqual(kept.get(), own.get())));
}

}  // namespace

// The engine asks from several threads at once: each answer is fontconfig's whoever asks first,
// and the cache's state is shared only under its lock (run under ThreadSanitizer by the tsan
// preset).
class MatchCacheThreadsTest : public QObject
{
    Q_OBJECT
private slots:
    void threadsGetFontconfigsAnswers()
    {
        const char *const names[] = {"Fixture Mincho", "Fixture Mincho:weight=200",   "fixture latin:weight=50",
                                     "Fixture Kana",   "No Such Family,Fixture Kana", "sans-serif:lang=ja",
                                     "monospace",      "Fixture Gothic:slant=100"};
        constexpr int kThreads = 6;
        std::vector<int> wrong(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round)
                    for (const char *name : names)
                        if (!SameAnswer(Question(name, 8 + (round + t) % 5 * 3.5).get()))
                            ++wrong[std::size_t(t)];
            });
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            QCOMPARE(wrong[std::size_t(t)], 0);
        QVERIFY(KeptMatchAnswers() > 0);
        QVERIFY(MatchCacheActive());
    }

    // Switched off, the cache lets go of what it kept: nothing of it is left at exit.
    void cleanupTestCase() { SetMatchCache(false); }
};

GLYVANTA_TEST_MAIN(MatchCacheThreadsTest, QCoreApplication, UseFixtureFonts())
#include "tst_matchcachethreads.moc"
