// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/facesizetext.h"

#include <QStringList>

namespace {

// Words a face's measures as one tooltip line, leaving out any pair that lacks its width or
// height. Percentages keep one decimal, so 88.14 reads 88.1.
QString Percent(double value)
{
    return QString::number(value, 'f', 1);
}

}  // namespace

QString FaceSizeLine(const FaceMeasures &m)
{
    QStringList parts;
    if (m.kanjiFaceWidth && m.kanjiFaceHeight)
        parts << QStringLiteral("字面 %1 × %2%").arg(Percent(*m.kanjiFaceWidth), Percent(*m.kanjiFaceHeight));
    if (m.kanaFaceWidth && m.kanaFaceHeight) {
        QString kana = QStringLiteral("かな %1 × %2%").arg(Percent(*m.kanaFaceWidth), Percent(*m.kanaFaceHeight));
        if (m.kanaAdvance && m.kanaAdvancePalt) {
            // The palt advance is named only where it differs from the plain one.
            kana += *m.kanaAdvancePalt != *m.kanaAdvance
                ? QStringLiteral("（送り %1%、palt %2%）").arg(Percent(*m.kanaAdvance), Percent(*m.kanaAdvancePalt))
                : QStringLiteral("（送り %1%）").arg(Percent(*m.kanaAdvance));
        }
        parts << kana;
    }
    // U+3000, the full-width space, parts the two halves; with neither the line is empty.
    return parts.join(QChar(0x3000));
}

QString FaceSizeLineOf(const QList<FaceFacts> &faces)
{
    if (faces.isEmpty())
        return {};
    // One face stands for the whole row, so the others are not measured.
    const std::optional<FaceMeasures> measures = MeasuresOfFace({faces.front().file, faces.front().index});
    return measures ? FaceSizeLine(*measures) : QString();
}
