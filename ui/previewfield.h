// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class FontFitter;
class FontSource;
class QLineEdit;
struct PageOptions;

// The preview box: the sample in the face of the row last clicked, what the face lacks drawn in
// a Japanese font; its tooltip names the font and the page's features.
class PreviewField : public QObject
{
public:
    PreviewField(QLineEdit *preview, const FontSource &fonts, FontFitter *fitter);
    void ShowSample(const QString &sample);
    // `note` ends the tooltip: what the preview does not show of the row.
    void ShowFont(const QString &family, const PageOptions &options, const QString &note = {});
    QString Row() const { return m_row; }
    // The tooltip's line for a row the preview cannot draw as itself; empty for the others.
    QString StandInNote() const;
    // The families that draw what a face lacks, read at the first use.
    const QStringList &JapaneseFallbacks();

private:
    QLineEdit *m_preview;
    const FontSource &m_fonts;
    FontFitter *m_fitter;
    std::optional<QStringList> m_japaneseFallbacks;
    QString m_row;  // shown
};
