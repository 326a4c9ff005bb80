// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/nativepath.h"

#include "core/narrowtext.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Added to a byte that does not decode: 0x83 becomes U+DC83, and subtracting it gives the byte
// back.
constexpr char16_t kEscape = 0xDC00;

bool IsEscape(QChar c)
{
    // A byte under 0x80 is UTF-8 by itself, so the units PathFromNative makes for stray bytes run
    // from U+DC80 to U+DCFF.
    return c.unicode() >= kEscape + 0x80 && c.unicode() <= kEscape + 0xFF;
}

// The length of the well-formed UTF-8 sequence at bytes[at], or 0.
qsizetype Utf8Length(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t least = 0;
    // C0 and C1 could begin nothing but overlong forms, and F5 and up would pass U+10FFFF, so
    // these ranges leave them out.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name counts as undecodable.
    if (at + length > bytes.size())
        return 0;
    // Keeps the payload bits of the first byte: for length 3 the mask is 0x0F. E3 81 82 then
    // builds 0x3, 0xC1 and 0x3042.
    char32_t code = first & (0xFF >> (length + 1));
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // No overlong forms, surrogates or code points past U+10FFFF: they are not UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

QString PathFromNative(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8Length(bytes, at);
        // Steps over one byte, not the whole failed sequence, so good text right after it still
        // decodes: 83 74 becomes U+DC83 and "t".
        if (length == 0) {
            path.append(QChar(static_cast<char16_t>(kEscape + static_cast<unsigned char>(bytes.at(at)))));
            ++at;
            continue;
        }
        path.append(QString::fromUtf8(bytes.constData() + at, length));
        at += length;
    }
    return path;
}

QString PathFromFileUrl(const QUrl &url)
{
    // The fully encoded path is plain ASCII, so Latin-1 loses nothing, and "%83t" reaches
    // PathFromNative as the bytes 83 74.
    return PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QByteArray NativePath(const QString &path)
{
    if (!HasNativeBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!IsEscape(path.at(i)))
            continue;
        // The stretch since the last escape goes out as UTF-8, then the escape as its single byte;
        // the stretch after the last one follows the loop.
        bytes += QStringView(path).mid(from, i - from).toUtf8();
        bytes += static_cast<char>(path.at(i).unicode() - kEscape);
        from = i + 1;
    }
    bytes += QStringView(path).mid(from).toUtf8();
    return bytes;
}

bool HasNativeBytes(const QString &path)
{
    return std::any_of(path.begin(), path.end(), IsEscape);
}

QString PathForPeople(const QString &path)
{
    if (!HasNativeBytes(path))
        return path;
    // A name at a time: a folder from an archive may hold files named in UTF-8.
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts) {
        if (!HasNativeBytes(part))
            continue;
        const NarrowRead read = FromNarrowOrJapanese(NativePath(part));
        // A part read in the system's encoding or as EUC-JP is not taken: its escapes each become
        // U+FFFD, and its other characters stay.
        if (read.encoding == NarrowEncoding::Japanese) {
            part = read.text;
            continue;
        }
        for (QChar &c : part)
            if (IsEscape(c))
                c = QChar::ReplacementCharacter;
    }
    return parts.join(QLatin1Char('/'));
}

QString AbsolutePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // With a null buffer getcwd allocates the result itself, hence the free below, which also
    // accepts the null of a failure.
    char *here = ::getcwd(nullptr, 0);
    const QString current = here ? PathFromNative(QByteArray(here)) : QDir::currentPath();
    std::free(here);
    // Cleaning works on the text alone: "a/../b" becomes "b" in the current folder even where "a"
    // is a link to elsewhere.
    return QDir::cleanPath(current + QLatin1Char('/') + path);
}

bool PathExists(const QString &path)
{
    struct stat info
    {
    };
    // A dangling link gives false, as does a path the user may not search.
    return ::stat(NativePath(path).constData(), &info) == 0;
}

bool IsRegularFile(const QString &path)
{
    struct stat info
    {
    };
    // A folder, FIFO or device exists but gives false here.
    return ::stat(NativePath(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
