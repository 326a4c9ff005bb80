// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/previewfield.h"

#include "fonts/facerules.h"
#include "fonts/fontsource.h"
#include "fonts/japanesefallback.h"
#include "ui/fontfitter.h"
#include "ui/pageoptionsmenu.h"

#include <QLineEdit>

PreviewField::PreviewField(QLineEdit *preview, const FontSource &fonts, FontFitter *fitter)
    : QObject(preview), m_preview(preview), m_fonts(fonts), m_fitter(fitter)
{
}

void PreviewField::ShowSample(const QString &sample)
{
    m_preview->setText(sample);
    // A line edit shows the end of a text set in it; a long sample is read from its start.
    m_preview->setCursorPosition(0);
}

void PreviewField::ShowFont(const QString &family, const PageOptions &options, const QString &note)
{
    m_row = family;
    const ToolkitFace face = ToolkitFaceOf(family, m_fonts.Faces(family));
    QFont font = m_preview->font();
    // What the face lacks comes from a Japanese font, not from the locale's choice.
    font.setFamilies(QStringList{face.family} + JapaneseFallbacks());
    font.setWeight(QFont::Weight(face.weight));
    font.setItalic(face.italic);
    font.setStretch(face.width == 100 ? int(QFont::AnyStretch) : face.width);
    // A click on a new item comes both as a click and as a change of the current row.
    if (font == m_preview->font())
        return;
    m_preview->setFont(font);
    m_preview->setToolTip(PreviewToolTip(family, options) + note + StandInNote());
    m_fitter->Fit(m_preview);
}

QString PreviewField::StandInNote() const
{
    if (m_row.isEmpty() || !ToolkitFaceOf(m_row, m_fonts.Faces(m_row)).defaultInstanceOnly)
        return {};
    return QStringLiteral(
        "\n開いた可変フォントのインスタンス: この欄 (Qt 6.4) では描けず、フォントの既定の位置で表示しています");
}

const QStringList &PreviewField::JapaneseFallbacks()
{
    if (!m_japaneseFallbacks)
        m_japaneseFallbacks = JapaneseFallbackFamilies(m_fonts);
    return *m_japaneseFallbacks;
}
