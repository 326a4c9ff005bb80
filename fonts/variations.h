// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One axis of a variable font, as its fvar table gives it.
struct VariationAxis
{
    QString tag;  // "wght", "GRAD"
    QString name;  // the font's own name for it, English where it has one; else the tag
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
    bool registered = false;  // one of OpenType's registered axes (ital, opsz, slnt, wdth, wght)
    bool hidden = false;  // the font asks for it not to be shown
};

enum class VariationProblem {
    None,
    Unreadable,  // the file is missing, or FreeType cannot read it
    NoAxes,  // a font that is not variable, or whose axes FreeType cannot read
};

// What is wrong in a variable font that the program draws all the same.
struct VariationFault
{
    enum class Kind {
        BrokenTable,  // avar, HVAR, VVAR or MVAR that does not hold together: left out by the engines
        // FreeType keeps either axis at its default
        LimitsReversed,  // an axis whose minimum is above its maximum
        DefaultOutside,  // an axis whose default is outside its limits
        SameTag,  // an axis of a tag an earlier axis has: the page takes the last
    };
    Kind kind = Kind::BrokenTable;
    QString tag;  // the table's or the axis's
    bool operator==(const VariationFault &other) const { return kind == other.kind && tag == other.tag; }
};

// The axes of a face's font and the face's coordinates on them: its named instance's, or the
// defaults for the font itself. Plain data, to be kept with a row (a set carries the tags and
// coordinates).
struct FaceVariation
{
    QList<VariationAxis> axes;  // in the font's order
    QList<double> coordinates;  // one for each axis
    VariationProblem problem = VariationProblem::None;
    int instances = 0;  // named instances of the font
    QList<VariationFault> faults{};
};

// Reads the fvar of the face `index` of the file (a named instance in its upper 16 bits, as
// fontconfig numbers them).
FaceVariation VariationOf(const QString &file, int index);

// The coordinates as CSS font-variation-settings take them: "wght" 100, "GRAD" 0. Coordinates
// are clamped to each axis; axes without a coordinate are left out.
QString VariationSettings(const QList<VariationAxis> &axes, const QList<double> &coordinates);

// The coordinates that differ from the face's own (its instance's), as a row's tooltip shows them:
// "wght 650, GRAD 40"; empty where none differ.
QString ChangedCoordinates(const QList<VariationAxis> &axes, const QList<double> &own,
                           const QList<double> &coordinates);

// Every axis's coordinate by its tag, as a saved set keeps a row set at other coordinates.
QMap<QString, double> CoordinatesByTag(const QList<VariationAxis> &axes, const QList<double> &coordinates);
// The coordinates a set gives for the font's axes, each clamped to its axis; an axis the set does
// not name, or names with no number, keeps `own`; tags the font has not are left.
QList<double> CoordinatesFromTags(const QList<VariationAxis> &axes, const QList<double> &own,
                                  const QMap<QString, double> &byTag);
// The coordinates as HarfBuzz and Pango take them: "wght=650,GRAD=40", clamped, tags that are no
// tags left out.
QString VariationsText(const QList<VariationAxis> &axes, const QList<double> &coordinates);
