// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pagestyle.h"

#include "core/comparisonpage.h"
#include "core/markup.h"
#include "core/pageoptions.h"
#include "fonts/facerules.h"
#include "fonts/fontsource.h"
#include "fonts/variationsequences.h"
#include "ui/pageoptionsmenu.h"
#include "ui/rowaxes.h"

#include <QHash>

#include <utility>

namespace {

// The characters each ticked font draws blank, for the box to be drawn in their place.
QHash<QString, QList<char32_t>> BlankCharactersOf(const FontSource &fonts, const PageOptions &options,
                                                  const QStringList &rows)
{
    QHash<QString, QList<char32_t>> blank;
    if (options.boxMissing)
        for (const QString &font : rows)
            if (QList<char32_t> characters = fonts.BlankCharacters(font); !characters.isEmpty())
                blank.insert(font, std::move(characters));
    return blank;
}

}  // namespace

QString PageUserStyleSheet(const FontSource &fontSource, const FontSelection &selected, const PageOptions &options,
                           const RowAxes &rowAxes, const QStringList &japaneseFallbacks)
{
    QStringList fonts;
    // Rows named after one face of a family get that face for sure, whatever the engine makes of
    // the name.
    QString faceRules;
    // A row whose face rule names a family of its own keeps that rule's family; the fallbacks go
    // to the others.
    QStringList namedByFamily;
    for (const QString &font : selected) {
        if (font.isEmpty() || fonts.contains(font))
            continue;
        fonts << font;
        const FaceVariation *set = rowAxes.SetOf(font);
        const QString rule = !set
            ? FaceRules(font, fontSource.Faces(font))
            : FaceRules(font, fontSource.Faces(font), VariationSettings(set->axes, set->coordinates));
        if (!rule.contains(QLatin1String("font-family")))
            namedByFamily << font;
        faceRules += rule;
    }
    return faceRules
        + PageStyleSheet(options, fonts, MissingBoxFontUrl(), BlankCharactersOf(fontSource, options, fonts))
        + FallbackStyleSheet(options, namedByFamily, japaneseFallbacks);
}

QString PageScriptOf(const FontSource &fontSource, const FontSelection &selected, const PageOptions &options,
                     const QString &pageText)
{
    if (!options.boxMissing || pageText.isEmpty())
        return PageScript(options);
    return PageScript(
        options,
        MissingSequences(fontSource, QStringList(selected.begin(), selected.end()), TextWithoutMarkup(pageText)));
}
