// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonpage.h"
#include "fonts/fontsource.h"

#include <QList>
#include <QString>

// The rules that make a row's name draw the row's own face on the page, for a row whose name is
// not its face's typographic family: for a row named by its face's family ("M PLUS 1 Thin"), the
// face's own weight, slope and width asked of the row's elements; for a row named by full names,
// @font-face rules that give the name the faces (by their full and PostScript names). Empty for
// any other row.
// A named instance of a variable font gets its coordinates asked (font-variation-settings), or
// those given.
QString FaceRules(const QString &row, const QList<FaceFacts> &faces);
QString FaceRules(const QString &row, const QList<FaceFacts> &faces, const QString &variationSettings);

// How the toolkit is asked for a row's face: by the family it knows the face by, and the face's
// own weight (CSS), slope and width (per cent).
struct ToolkitFace
{
    QString family;
    int weight = 400;
    bool italic = false;
    int width = 100;
    // A named instance of an opened file: the toolkit knows only the file's default outlines,
    // asked for as they are, never emboldened or slanted into a likeness of the instance.
    bool defaultInstanceOnly = false;
};
ToolkitFace ToolkitFaceOf(const QString &row, const QList<FaceFacts> &faces);
