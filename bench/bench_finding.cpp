// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/markup.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfinding.h"
#include "ui/fontlistmodel.h"
#include "ui/listfinder.h"
#include "ui/listtexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QLineEdit>
#include <QListView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// 256 characters as a user's sample might hold them: kana, kanji, Latin, in markup.
QString Sample(QChar variant)
{
    QString text = QStringLiteral("<b>");
    for (int i = 0; text.size() < 240; ++i)
        text += QChar(i % 3 == 0 ? 0x3042 + i % 80 : i % 3 == 1 ? 0x4E00 + (i * 37) % 20000 : 0x41 + i % 26);
    text += QStringLiteral("</b>&#x3042;") + variant;
    return text.left(256);
}

// The list's marks for one new sample text, over every installed family.
void MarkFamilies(benchmark::State &state)
{
    const FontconfigSource source;
    QStringList names;
    for (int i = 0; i < source.FontCount(); ++i)
        names.append(source.FontName(i));
    int marked = 0;
    int round = 0;
    for (auto _ : state) {
        // A new text each time: a text already seen would cost nothing.
        const QString characters = TextWithoutMarkup(Sample(round++ % 2 ? QLatin1Char('x') : QLatin1Char('y')));
        marked = 0;
        for (const QString &name : std::as_const(names))
            marked += !source.HasAllCharacters(name, characters);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["families"] = double(names.size());
    state.counters["marked"] = double(marked);
}
BENCHMARK(MarkFamilies)->Unit(benchmark::kMillisecond);

// One tooltip of a marked family: what it lacks, named.
void MissingToolTip(benchmark::State &state)
{
    const FontconfigSource source;
    const FamilyDetails details = source.Details(source.FontName(source.FontCount() / 2));
    const QString characters = TextWithoutMarkup(Sample(QLatin1Char('x')));
    for (auto _ : state)
        benchmark::DoNotOptimize(FamilyToolTip(details, source.MissingCharacters(details.name, characters)));
}
BENCHMARK(MissingToolTip)->Unit(benchmark::kMicrosecond);

// What the window adds to its start-up for finding fonts: every family's details and the keys
// of its names.
void SearchEntries(benchmark::State &state)
{
    const FontconfigSource source;
    const int count = source.FontCount();
    for (auto _ : state) {
        QList<FamilySearch> entries;
        entries.reserve(count);
        for (int i = 0; i < count; ++i)
            entries.append(SearchEntry(source.Details(source.FontName(i))));
        benchmark::DoNotOptimize(entries);
    }
    state.counters["families"] = double(count);
}
BENCHMARK(SearchEntries)->Unit(benchmark::kMillisecond);

void SampleCharacters(benchmark::State &state)
{
    const QString sample = Sample(QLatin1Char('x'));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextWithoutMarkup(sample));
}
BENCHMARK(SampleCharacters)->Unit(benchmark::kMicrosecond);

// One keystroke in the search field: every family compared with the typed text.
void FilterFamilies(benchmark::State &state)
{
    QList<FamilySearch> families;
    for (int i = 0; i < 5000; ++i)
        families.append(SearchEntry({QStringLiteral("フォント明朝 %1").arg(i),
                                     {QStringLiteral("Font Mincho Number %1").arg(i)},
                                     {},
                                     i % 4 == 0}));
    const QString typed = SearchKey(QStringLiteral("ｍｉｎｃｈｏ number 4"));
    int shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (const FamilySearch &family : families)
            shown += FamilyShown(family, typed, state.range(0) != 0);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["families"] = double(families.size());
    state.counters["shown"] = double(shown);
}
BENCHMARK(FilterFamilies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same in the window's list: a keystroke hides and shows the items, and a second one
// narrows what the first found.
void FilterList(benchmark::State &state)
{
    QWidget window;
    auto *list = new QListView(&window);
    list->setUniformItemSizes(true);
    list->resize(217, 670);
    QList<ListedFamily> families;
    for (int i = 0; i < state.range(0); ++i)
        families.append(ListedFamily{FamilyDetails{QStringLiteral("フォント明朝 %1").arg(i),
                                                   {QStringLiteral("Font Mincho Number %1").arg(i)},
                                                   {},
                                                   i % 4 == 0},
                                     {},
                                     {}});
    const ListFontSource source(families);
    QStringList names;
    for (const ListedFamily &family : std::as_const(families))
        names.append(family.details.name);
    FontListModel rows(source);
    rows.SetNames(names);
    FontFilterModel shown(&rows);
    list->setModel(&shown);
    ListFinder finder(list, &shown, &window);
    window.show();
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("FilterText"));
    finder.Open();
    for (auto _ : state) {
        field->setText(QStringLiteral("number 4"));
        field->setText(QStringLiteral("number 42"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        field->setText(QStringLiteral("n"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["families"] = double(families.size());
}
BENCHMARK(FilterList)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Switching a coverage filter on, or 日本語フォントのみ, in a list that has counted nothing yet:
// every row's regular face counted (or read for its region), on the global pool's threads.
void SwitchListFilter(benchmark::State &state)
{
    const FontconfigSource source;
    QStringList names;
    for (int i = 0; i < source.FontCount(); ++i)
        names.append(source.FontName(i));
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FontListModel rows(source);
        rows.SetNames(names);
        FontFilterModel filter(&rows);
        state.ResumeTiming();
        if (state.range(0) == 0)
            filter.SetCoverageNeed(CoverageNeed::Joyo);
        else
            filter.SetFilter(QString(), true);
        shown = filter.rowCount();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["families"] = double(names.size());
    state.counters["shown"] = double(shown);
}
BENCHMARK(SwitchListFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same switch with the window's event loop running until every row is known: the longest
// time the loop went without turning (a timer asks every millisecond), and until the last row.
void WindowWhileFilterCounts(benchmark::State &state)
{
    const FontconfigSource source;
    QStringList names;
    for (int i = 0; i < source.FontCount(); ++i)
        names.append(source.FontName(i));
    double longest = 0;
    double total = 0;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FontListModel rows(source);
        rows.SetNames(names);
        FontFilterModel filter(&rows);
        QElapsedTimer clock;
        qint64 last = 0;
        double gap = 0;
        QTimer beat;
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            gap = std::max(gap, double(clock.nsecsElapsed() - last) / 1e6);
            last = clock.nsecsElapsed();
        });
        beat.start();
        state.ResumeTiming();
        clock.start();
        if (state.range(0) == 0)
            filter.SetCoverageNeed(CoverageNeed::Joyo);
        else
            filter.SetFilter(QString(), true);
        gap = std::max(gap, double(clock.nsecsElapsed()) / 1e6);
        last = clock.nsecsElapsed();
        while (rows.CountingCoverage() || rows.CheckingJapanese())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        gap = std::max(gap, double(clock.nsecsElapsed() - last) / 1e6);
        longest = std::max(longest, gap);
        total = std::max(total, double(clock.nsecsElapsed()) / 1e6);
        shown = filter.rowCount();
    }
    state.counters["longest_gap_ms"] = longest;
    state.counters["until_known_ms"] = total;
    state.counters["rows"] = double(names.size());
    state.counters["shown"] = double(shown);
}
BENCHMARK(WindowWhileFilterCounts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
