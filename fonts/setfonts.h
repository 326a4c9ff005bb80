// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonset.h"
#include "fonts/fontsource.h"
#include "fonts/variations.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How a saved font was found among the rows.
enum class SetFontFound {
    ByPostScript,
    ByFile,  // the same file and face index
    ByFamilyStyle,
    ByRow,  // an entry naming nothing but a row
    FileToOpen,  // not among the rows, but its file is there: open it and look again
    Missing,
};

struct SetFontResult
{
    QString row;  // the row's name, where found
    SetFontFound how = SetFontFound::Missing;
};

// The rows' faces indexed once, for every font of a set to be looked up in it.
class SetFontIndex
{
public:
    explicit SetFontIndex(const FontSource &fonts);
    // By the PostScript name, then the file and index (FileToOpen where the file is there but not
    // among the rows and openFiles is set), then the family and style.
    SetFontResult Find(const SetFont &font, bool openFiles) const;

private:
    QHash<QString, QString> m_byPostScript;
    QHash<QString, QString> m_byFile;  // "path#index"
    QHash<QString, QString> m_byFamilyStyle;  // case folded, "family\nstyle"
    QHash<QString, QString> m_byRow;
};

QList<SetFontResult> FindSetFonts(const QList<SetFont> &fonts, const FontSource &source, bool openFiles);

// The entry a ticked row is saved as: its regular face's names and file.
SetFont SetFontOfRow(const FontSource &fonts, const QString &row);

// Every row of the row's family (the names it goes by, its faces' typographic family), the row
// itself too, by its regular face's weight, then width, slant and name. None for a row the
// source does not hold.
QStringList FamilyRowsByWeight(const FontSource &fonts, const QString &row);

// The face a found font is set in on a proof sheet: among its row's faces the one of its
// PostScript name, else of its file and index, else the row's regular face; for a font whose file
// is there but not a row, that file. None for a font not found.
struct SetFace
{
    QString file;
    int index = 0;
};
std::optional<SetFace> FaceOfSetFont(const SetFont &font, const SetFontResult &found, const FontSource &fonts);

// Rows of variable fonts set at other coordinates than their instance's, with their font's axes.
using RowCoordinates = QHash<QString, FaceVariation>;
// A row's coordinates as a set keeps them; empty for a row at its instance's.
QMap<QString, double> SetAxesOfRow(const RowCoordinates &rows, const QString &row);
// The rows of a set's fonts (each under the row it was found as) that the set puts at other
// coordinates than their instance's: tags their font has not, and coordinates alike to the
// instance's, are left.
RowCoordinates RowCoordinatesOfSet(const QList<SetFont> &fonts, const FontSource &source);
