// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
