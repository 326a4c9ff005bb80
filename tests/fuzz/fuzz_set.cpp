// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a saved comparison: no crash, and a set that reads is written back as a set that
// reads the same, and written again to the same bytes.
#include "core/comparisonset.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SetReading reading = ParseComparisonSet(bytes);
    Check(bool(reading.set) == (reading.problem == SetProblem::None));
    if (!reading.set)
        return 0;
    const QByteArray text = ComparisonSetText(*reading.set);
    const SetReading again = ParseComparisonSet(text);
    Check(again.problem == SetProblem::None);
    Check(again.set->name == reading.set->name && again.set->sample == reading.set->sample
          && again.set->size == reading.set->size && again.set->options == reading.set->options
          && again.set->fonts.size() == reading.set->fonts.size());
    for (qsizetype i = 0; i < again.set->fonts.size(); ++i)
        Check(again.set->fonts[i].postscript == reading.set->fonts[i].postscript
              && again.set->fonts[i].file == reading.set->fonts[i].file
              && again.set->fonts[i].index == reading.set->fonts[i].index);
    Check(ComparisonSetText(*again.set) == text);
    return 0;
}
