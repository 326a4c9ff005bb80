// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontcatalogue.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

// Filters the source's names for display and, separately, works out the order of rows as a list of
// indices, leaving the caller's places unmoved. Once a name is skipped, positions in the filtered
// list no longer match the source's indices.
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

std::vector<std::size_t> RowOrder(const std::vector<RowPlace> &places)
{
    // One sort key a family, not a row: most families have several faces.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    std::vector<QCollatorSortKey> keys;
    std::vector<std::size_t> familyOf(places.size());
    // Gives each family its index in keys, taken before the key is pushed: families A, B, A yield
    // familyOf 0, 1, 0 and two keys.
    QHash<QString, std::size_t> known;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto found = known.constFind(places[i].family);
        if (found == known.constEnd()) {
            found = known.insert(places[i].family, keys.size());
            keys.push_back(collator.sortKey(places[i].family));
        }
        familyOf[i] = *found;
    }
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const RowPlace &x = places[a];
        const RowPlace &y = places[b];
        if (familyOf[a] != familyOf[b]) {
            const int byKey = keys[familyOf[a]].compare(keys[familyOf[b]]);
            // Different family names can collate as equal. Without the plain string comparison,
            // rows of both would tie across families yet differ by weight within one, which is no
            // valid ordering for the sort.
            return byKey != 0 ? byKey < 0 : x.family < y.family;
        }
        if (x.weight != y.weight)
            return x.weight < y.weight;
        if (x.width != y.width)
            return x.width < y.width;
        if (x.slant != y.slant)
            return x.slant < y.slant;
        const int byName = collator.compare(x.row, y.row);
        // Only rows with identical names still tie here, and the stable sort keeps those in input
        // order.
        return byName != 0 ? byName < 0 : x.row < y.row;
    });
    return order;
}
