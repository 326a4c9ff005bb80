// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a face covers of the Japanese character sets: one face, installed or read from its file,
// and every face fontconfig serves (FONTCONFIG_FILE may add generated ones).
#include "fonts/coverage.h"

#include <QFile>
#include <QTemporaryDir>

#include "installedfaces.h"

#include <benchmark/benchmark.h>

namespace {

// A family that is not installed gives a FaceFile with an empty file, which the callers can test.
FaceFile FirstFace(const char *family)
{
    const QList<FaceFile> faces = InstalledFacesOfFamily(QString::fromLatin1(family));
    return faces.isEmpty() ? FaceFile{} : faces.first();
}

void CoverageOfOneInstalledFace(benchmark::State &state, const char *family)
{
    const FaceFile face = FirstFace(family);
    if (face.file.isEmpty()) {
        // SkipWithError only marks the run as failed; the return is what leaves the function
        // before the loop.
        state.SkipWithError("family not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CoverageOfFace(face));
}
// The second argument names the case in the results, the third is passed as family.
BENCHMARK_CAPTURE(CoverageOfOneInstalledFace, IPAGothic, "IPAGothic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoverageOfOneInstalledFace, NotoSansCJKJP, "Noto Sans CJK JP")->Unit(benchmark::kMillisecond);

// A file fontconfig does not know: its character set is read from the file each time.
void CoverageOfOneFile(benchmark::State &state, const char *family)
{
    const FaceFile face = FirstFace(family);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.font"));
    // Without a face no copy is tried, and a failed copy ends the run with the same message. The
    // face's index still holds for the copy, as the bytes are the same.
    if (face.file.isEmpty() || !QFile::copy(face.file, copy)) {
        state.SkipWithError("family not installed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CoverageOfFace({copy, face.index}));
}
BENCHMARK_CAPTURE(CoverageOfOneFile, IPAGothic, "IPAGothic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoverageOfOneFile, NotoSansCJKJP, "Noto Sans CJK JP")->Unit(benchmark::kMillisecond);

void CoverageOfAllFaces(benchmark::State &state)
{
    const QList<FaceFile> faces = AllInstalledFaces();
    for (auto _ : state)
        for (const FaceFile &face : faces)
            benchmark::DoNotOptimize(CoverageOfFace(face));
    state.counters["faces"] = static_cast<double>(faces.size());
}
// One pass only: the time is that of all faces together, and the faces counter gives the number to
// divide it by.
BENCHMARK(CoverageOfAllFaces)->Unit(benchmark::kMillisecond)->Iterations(1);

void MissingKanjiOfLevel3(benchmark::State &state)
{
    // Looked up once, outside the timed loop.
    const FaceFile face = FirstFace("IPAGothic");
    for (auto _ : state)
        benchmark::DoNotOptimize(MissingFromSet(face, QStringLiteral("jisx0213-3")));
}
BENCHMARK(MissingKanjiOfLevel3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
