// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as set.ini, and any text saved into it: reading never fails, the saved text comes
// back, and every line the save does not own is still there, in order. Any bytes as a value
// read in UTF-8, CP932 or EUC-JP: the text written back in that encoding reads back the same,
// and what no encoding read is told.
#include "core/narrowtext.h"
#include "settings/inifile.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

// The lines' contents, without their line ends (CR LF, LF or a lone CR); a byte-order mark
// counts as a line of its own.
QList<QByteArray> Lines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        lines << bytes.left(3);
        start = 3;
    }
    for (qsizetype i = start; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines << bytes.mid(start);
    return lines;
}

// Whether every line of old but the one at skip stands in now, in order.
bool KeptInOrder(const QList<QByteArray> &old, qsizetype skip, const QList<QByteArray> &now)
{
    qsizetype at = 0;
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (i == skip)
            continue;
        while (at < now.size() && now[at] != old[i])
            ++at;
        if (at == now.size())
            return false;
        ++at;
    }
    return true;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t textSize = std::min<size_t>(data[0], size - 1);
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(textSize));
    const QByteArray ini(reinterpret_cast<const char *>(data + 1 + textSize), qsizetype(size - 1 - textSize));

    const std::optional<QByteArray> before = IniValue(ini, "TEXT", "key1");
    const QByteArray saved = IniWithValue(ini, "TEXT", "key1", text);

    QByteArray expected = text;
    expected.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    Check(IniValue(saved, "TEXT", "key1") == std::optional<QByteArray>(expected));
    // Saving the same text again changes nothing.
    Check(IniWithValue(saved, "TEXT", "key1", text) == saved);

    // The lines of the old file, less the one entry that was replaced, stand in the new one in
    // order.
    const QList<QByteArray> old = Lines(ini);
    const QList<QByteArray> now = Lines(saved);
    bool kept = false;
    for (qsizetype skip = before ? 0 : -1; skip < old.size() && !kept; ++skip) {
        if (skip >= 0 && !(old[skip].contains('=') && old[skip].endsWith(*before)))
            continue;
        kept = KeptInOrder(old, skip, now);
        if (!before)
            break;
    }
    Check(kept);

    const NarrowRead read = FromNarrowOrJapanese(text);
    Check(FromNarrowOrJapanese(ToNarrowIn(read.text, read.encoding)).text == read.text);
    for (const NarrowEncoding encoding : {NarrowEncoding::System, NarrowEncoding::Japanese, NarrowEncoding::EucJp})
        Check(FromNarrowOrJapanese(ToNarrowIn(read.text, encoding)).text == read.text);
    // A replacement character is read only where the bytes hold one, or the read is faulty.
    if (!read.faulty)
        Check(!read.text.contains(QChar::ReplacementCharacter) || text.contains("\xEF\xBF\xBD"));
    return 0;
}
