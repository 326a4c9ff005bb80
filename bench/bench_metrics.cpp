// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The measures of a face (--metrics): one installed face, and every face fontconfig serves
// (FONTCONFIG_FILE may add the library of generated faces).
#include "fonts/metrics.h"

#include <QFile>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <benchmark/benchmark.h>

namespace {

QList<FaceFile> AllInstalledFaces()
{
    QList<FaceFile> faces;
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(nullptr, all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch)
            faces.append({QFile::decodeName(reinterpret_cast<const char *>(file)), index});
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    return faces;
}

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

} // namespace

BENCHMARK_MAIN();
