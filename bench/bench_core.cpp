// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "core/selectedfonts.h"
#include "fonts/fontcatalogue.h"
#include "fonts/fontconfigsource.h"
#include "settings/settingsfile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times the work on the font selection, the comparison page, the sample text and the family list
// with Google Benchmark. The helpers build made-up names and a filled selection, and each
// benchmark prepares its data before its loop so that only the loop body is measured. Those that
// touch files work in a temporary directory of their own, removed when the benchmark returns.
// ListInstalledFamilies is the exception to made-up data: its result depends on the fonts of the
// machine.
QStringList FixtureNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << (i % 10 == 0 ? QStringLiteral("@Vertical %1").arg(i) : QStringLiteral("フォント %1").arg(i));
    return names;
}

// Checks one distinct name per slot, counting from 1 because the slots are numbered from 1.
FontSelection FullTable()
{
    FontSelection table;
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        ApplyFontCheck(table, QStringLiteral("Font family number %1").arg(i), true);
    return table;
}

void ApplyFontCheckChurn(benchmark::State &state)
{
    FontSelection table = FullTable();
    int i = 0;
    for (auto _ : state) {
        // Steps through the table in jumps of 37 and stays within 1 to kSelectedFontSlots: with
        // 200 slots it takes 1, 38, 75 and so on. The name is copied out first because the next
        // call changes the table it came from. Unchecking before checking again gives the name a
        // place in a full table.
        const QString name = table[1 + (i++ * 37) % kSelectedFontSlots];
        ApplyFontCheck(table, name, false);
        ApplyFontCheck(table, name, true);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(ApplyFontCheckChurn);

void WritePage200Fonts(benchmark::State &state)
{
    QTemporaryDir dir;
    const FontSelection table = FullTable();
    const QString sample = QString(256, QChar(0x5B57));
    for (auto _ : state)
        WriteComparisonPage(dir.path(), table, QStringLiteral("200"), sample);
}
BENCHMARK(WritePage200Fonts)->Unit(benchmark::kMicrosecond);

void PageText200Fonts(benchmark::State &state)
{
    const FontSelection table = FullTable();
    const QString sample = QString(256, QChar(0x5B57));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComparisonPageText(table, QStringLiteral("200"), sample));
}
BENCHMARK(PageText200Fonts)->Unit(benchmark::kMicrosecond);

void LoadSample(benchmark::State &state)
{
    QTemporaryDir dir;
    // Saved once before the loop so that there is a text to load.
    SaveSampleText(dir.path(), QString(256, QChar(0x5B57)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadSampleText(dir.path()));
}
BENCHMARK(LoadSample)->Unit(benchmark::kMicrosecond);

void SaveSample(benchmark::State &state)
{
    QTemporaryDir dir;
    // Done ahead of the loop, so this preparation is not part of the measured saves.
    EnsureSettingsFile(dir.path());
    const QString text(256, QChar(0x5B57));
    for (auto _ : state)
        SaveSampleText(dir.path(), text);
}
BENCHMARK(SaveSample)->Unit(benchmark::kMicrosecond);

void ListInstalledFamilies(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FontconfigFamilies());
    state.counters["families"] = double(FontconfigFamilies().size());
}
BENCHMARK(ListInstalledFamilies)->Unit(benchmark::kMillisecond);

void Filter10000Names(benchmark::State &state)
{
    // Every tenth name, from number 0 on, starts with "@": 1,000 of the 10,000.
    const ListFontSource source(FixtureNames(10000));
    for (auto _ : state)
        benchmark::DoNotOptimize(ListInstalledFonts(source));
}
BENCHMARK(Filter10000Names)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
