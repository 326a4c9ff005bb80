#include "core/narrowtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray ToNarrow(const QString &text)
{
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QString FromNarrow(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Default);
    return decoder.decode(bytes);
}

QByteArray NarrowEncodingName()
{
    return QByteArray(QStringConverter::nameForEncoding(QStringConverter::System));
}
