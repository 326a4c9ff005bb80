// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

// The OpenType layout features (GSUB and GPOS) of the face in a font file, sorted, each once;
// empty when the file cannot be read.
QStringList FaceFeatures(const QString &file, int index);

// Of the features turned on, those the face does not have, in the order they were turned on.
QStringList LackedFeatures(const QStringList &faceFeatures, const QStringList &turnedOn);

// The same for the features a page is set with: vert and vrt2 each do for the other, so a face
// lacks them only when it has neither, and then counts as lacking vert.
QStringList LackedSettingFeatures(const QStringList &faceFeatures, const QStringList &applied);

// The features of installed faces, each face's file read once.
class FamilyFeatures
{
public:
    QStringList OfFace(const QString &file, int index) const;

private:
    mutable std::mutex m_lock;
    mutable QHash<QString, QStringList> m_byFace;  // "file\nindex"
};
