// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// File names are bytes. A name that is not UTF-8 (as archives from Japanese Windows give,
// "sj\x83t\x83H.ttf") is kept in a QString whole: each byte of what does not decode as UTF-8 is
// the lone surrogate U+DC00 + byte, so that the name gives back its own bytes to open().

// The bytes of a name from argv or readdir, as a QString that keeps them.
QString PathFromNative(const QByteArray &bytes);
// The path of a file: URL (a drop's), its percent-encoded bytes kept.
QString PathFromFileUrl(const QUrl &url);
// The bytes to hand to the system.
QByteArray NativePath(const QString &path);
// Whether the name holds bytes that are not UTF-8.
bool HasNativeBytes(const QString &path);
// The name as people read it: bytes that are not UTF-8 read as CP932 where they are that, else
// shown as U+FFFD.
QString PathForPeople(const QString &path);
// The path made absolute against the current folder and cleaned, without a trip through Qt's
// file name encoding (which would lose the bytes that are not UTF-8).
QString AbsolutePath(const QString &path);
// Whether something, or a regular file, stands at the path (links followed).
bool PathExists(const QString &path);
bool IsRegularFile(const QString &path);
