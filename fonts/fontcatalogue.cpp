#include "fonts/fontcatalogue.h"

QStringList ListInstalledFonts(const FontSource &source)
{
    const int count = source.FontCount();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name = source.FontName(i);
        if (name.startsWith(QLatin1Char('@')) || name.startsWith(QLatin1Char('$')))
            continue;
        names.append(std::move(name));
    }
    return names;
}

QString FontCountCaption(const QString &caption, int count)
{
    return caption + QChar(0x3000) + QString::number(count) + QChar(0x3000) + QChar(0x500B);
}
