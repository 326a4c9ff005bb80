#pragma once

#include <QByteArray>
#include <QString>

// Both files are narrow text in the system's 8-bit encoding, never with a byte-order mark.
QByteArray ToNarrow(const QString &text);
QString FromNarrow(const QByteArray &bytes);
// The encoding's name, for telling the HTML view how to read a page that declares none.
QByteArray NarrowEncodingName();
