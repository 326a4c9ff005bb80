#include "core/narrowtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Stateless: an unfinished sequence at the end is undecodable, not kept waiting for more input.

QByteArray ToNarrow(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString FromNarrow(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray NarrowEncodingName()
{
    return QByteArray(QStringConverter::nameForEncoding(QStringConverter::System));
}
