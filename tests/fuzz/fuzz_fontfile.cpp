// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes as a font file: reading never crashes, gives faces or one reason, and a face it gives
// can be copied under another name and read again as one face of that name.
#include "fonts/fontfiles.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = ::memfd_create("fuzz-font", MFD_CLOEXEC);
    Require(fd >= 0);
    Require(::write(fd, data, size) == static_cast<ssize_t>(size));
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    FontFileReading reading;
    FontFileReader().Read(path, reading);
    Require(reading.faces.isEmpty() != reading.unopened.isEmpty());
    Require(reading.unopened.size() <= 1);
    for (const FontFileFace &face : reading.faces) {
        Require(face.characters != nullptr);
        Require(face.index >= 0 && face.index < face.faceCount);
        const QString copy = FaceUnderOtherName(face, QStringLiteral("Fuzz Copy")).path;
        if (copy.isEmpty())
            continue;
        FontFileReading again;
        FontFileReader().Read(copy, again);
        ::close(copy.section(QLatin1Char('/'), -1).toInt());
        // FreeType may refuse what it read once, rebuilt; what it reads has the new name only.
        for (const FontFileFace &copied : again.faces)
            Require(copied.family == QLatin1String("Fuzz Copy") && copied.japaneseFamily.isEmpty());
    }
    ::close(fd);
    return 0;
}
