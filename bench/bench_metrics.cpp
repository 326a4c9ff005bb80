// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The measures of a face (--metrics): one installed face, and every face fontconfig serves
// (FONTCONFIG_FILE may add the library of generated faces).
#include "fonts/metrics.h"

#include <QSet>

#include "installedfaces.h"

#include <benchmark/benchmark.h>

namespace {

void MeasuresOfOneFace(benchmark::State &state, const char *family)
{
    const QList<FaceFile> faces = InstalledFacesOfFamily(QString::fromUtf8(family));
    if (faces.isEmpty()) {
        state.SkipWithError("family not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasuresOfFace(faces.first()));
}
BENCHMARK_CAPTURE(MeasuresOfOneFace, IPAexMincho, "IPAexMincho")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasuresOfOneFace, NotoSerifCJKJP, "Noto Serif CJK JP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasuresOfOneFace, SawarabiMincho, "Sawarabi Mincho")->Unit(benchmark::kMillisecond);

// The report as --metrics writes it, lines and all.
void MetricsOfAllFaces(benchmark::State &state)
{
    const QList<FaceFile> faces = AllInstalledFaces();
    QStringList files;
    QSet<QString> seen;
    for (const FaceFile &face : faces)
        if (!seen.contains(face.file)) {
            seen.insert(face.file);
            files.append(face.file);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(MetricsReport(files));
    state.counters["faces"] = static_cast<double>(faces.size());
}
BENCHMARK(MetricsOfAllFaces)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
