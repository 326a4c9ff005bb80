#include "core/markup.h"
#include "fonts/fontconfigsource.h"
#include "fonts/fontfinding.h"

#include <benchmark/benchmark.h>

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

// The list's marks and tooltips for one new sample text, over every installed family.
void MarkFamilies(benchmark::State &state)
{
    const FontconfigSource source;
    QList<FamilyDetails> details;
    for (int i = 0; i < source.FontCount(); ++i)
        details.append(source.Details(source.FontName(i)));
    const QString samples[2] = {TextWithoutMarkup(Sample(QLatin1Char('x'))), TextWithoutMarkup(Sample(QLatin1Char('y')))};
    int marked = 0;
    int round = 0;
    for (auto _ : state) {
        // A new text each time: a text already seen would cost nothing.
        const QString &characters = samples[round++ % 2];
        marked = 0;
        for (const FamilyDetails &family : details) {
            const QString missing = source.MissingCharacters(family.name, characters);
            marked += !missing.isEmpty();
            benchmark::DoNotOptimize(FamilyToolTip(family, missing));
        }
    }
    state.counters["families"] = double(details.size());
    state.counters["marked"] = double(marked);
}
BENCHMARK(MarkFamilies)->Unit(benchmark::kMillisecond);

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
                                     {QStringLiteral("Font Mincho Number %1").arg(i)}, {}, i % 4 == 0}));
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

} // namespace

BENCHMARK_MAIN();
