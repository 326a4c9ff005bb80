// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontfeatures.h"

#include <QFile>

#include <hb-ot.h>
#include <hb.h>

#include <memory>
#include <vector>

namespace {

// Lists the layout feature tags of a font face with HarfBuzz and works out which wanted tags a
// face lacks. FaceFeatures opens the file and gathers the tags through AddTags, and
// FamilyFeatures::OfFace keeps that answer by file and index. The two functions for lacked
// features only compare such an answer with a list; LackedSettingFeatures evens out the vertical
// tags and leaves the rest to LackedFeatures.
struct BlobDeleter
{
    void operator()(hb_blob_t *blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter
{
    void operator()(hb_face_t *face) const { hb_face_destroy(face); }
};

void AddTags(hb_face_t *face, hb_tag_t table, QStringList &tags)
{
    unsigned int start = 0;
    for (;;) {
        std::vector<hb_tag_t> chunk(64);
        // Goes in as the room in chunk and comes back as the number of tags written, so a table of
        // 100 tags takes two rounds, 64 and then 36.
        unsigned int count = static_cast<unsigned int>(chunk.size());
        const unsigned int total = hb_ot_layout_table_get_feature_tags(face, table, start, &count, chunk.data());
        for (unsigned int i = 0; i < count; ++i) {
            char name[4];
            hb_tag_to_string(chunk[i], name);
            const QString tag = QString::fromLatin1(name, 4);
            if (!tags.contains(tag))
                tags << tag;
        }
        start += count;
        if (count == 0 || start >= total)
            break;
    }
}

}  // namespace

QStringList FaceFeatures(const QString &file, int index)
{
    const QByteArray path = QFile::encodeName(file);
    std::unique_ptr<hb_blob_t, BlobDeleter> blob(hb_blob_create_from_file_or_fail(path.constData()));
    if (!blob)
        return {};
    std::unique_ptr<hb_face_t, FaceDeleter> face(hb_face_create(blob.get(), static_cast<unsigned int>(index)));
    QStringList tags;
    AddTags(face.get(), HB_OT_TAG_GSUB, tags);
    AddTags(face.get(), HB_OT_TAG_GPOS, tags);
    tags.sort();
    return tags;
}

QStringList LackedFeatures(const QStringList &faceFeatures, const QStringList &turnedOn)
{
    QStringList lacked;
    for (const QString &tag : turnedOn)
        if (!faceFeatures.contains(tag) && !lacked.contains(tag))
            lacked << tag;
    return lacked;
}

QStringList LackedSettingFeatures(const QStringList &faceFeatures, const QStringList &applied)
{
    const QString vert = QStringLiteral("vert");
    const QString vrt2 = QStringLiteral("vrt2");
    const bool vertical = faceFeatures.contains(vert) || faceFeatures.contains(vrt2);
    QStringList wanted;
    for (const QString &tag : applied) {
        // With neither tag in the face, vert and vrt2 both applied put vert in twice;
        // LackedFeatures reports it once.
        if (tag != vert && tag != vrt2)
            wanted << tag;
        else if (!vertical)
            wanted << vert;
    }
    return LackedFeatures(faceFeatures, wanted);
}

QStringList FamilyFeatures::OfFace(const QString &file, int index) const
{
    // Held while the file is read too, so two threads asking for one face read it once. The empty
    // answer of an unreadable file is kept as well.
    const std::lock_guard<std::mutex> guard(m_lock);
    const QString face = file + QLatin1Char('\n') + QString::number(index);
    auto known = m_byFace.constFind(face);
    if (known == m_byFace.constEnd())
        known = m_byFace.insert(face, FaceFeatures(file, index));
    return *known;
}
