// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One step of a glyph's outline in font units, y upwards: M and L to (x, y), Q through (x1, y1)
// to (x, y), C through (x1, y1) and (x2, y2) to (x, y), Z closes the contour.
struct OutlineStep
{
    char kind = 'M';
    double x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct GlyphOutline
{
    enum class State {
        Drawn,  // the face's own outline
        Missing,  // the face has no glyph for the character
        SequenceMissing,  // it has the character but not the variation sequence
        Empty,  // the glyph draws nothing, for a character that is not a space
        NoOutline,  // bitmaps only: nothing to draw at any size
    };
    State state = State::Missing;
    QString text;  // the character, with its variation selector
    QList<OutlineStep> steps;
    int advance = 0;  // with the features applied
    int offset = 0;  // where the features move the glyph sideways (palt)
};

// Characters of a text, each with the variation selector that follows it; control characters
// left out, at most `limit` of them.
QStringList GlyphCharacters(const QString &text, int limit);

// Each character of the face drawn as the face draws it alone, with the OpenType features given
// (tags as "palt", "jp78") applied; none when the file cannot be read as a face. A variable
// font is drawn at `axes` (by tag, as a saved set has them), else at the face's own coordinates.
std::optional<QList<GlyphOutline>> GlyphOutlines(const FaceFile &face, const QStringList &characters,
                                                 const QStringList &features, const QMap<QString, double> &axes = {});
