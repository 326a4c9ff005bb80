// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ComparisonPageView;
class FontFitter;
class QAction;
class QWidget;
struct PrintSettings;

// The page saved as a PDF or printed, from the page's menu or the window's keys.
class PageOutput : public QObject
{
public:
    // `proofSheet` is offered beside the PDF in the save dialog; `ended` says the program has ended.
    PageOutput(ComparisonPageView *view, QWidget *window, FontFitter *fitter, std::function<QAction *()> proofSheet,
               std::function<bool()> ended);
    void SavePdf();
    void Print();

private:
    void PrintPdf(const QByteArray &pdf, const QString &file, const QString &printer, const QString &title,
                  const PrintSettings &settings);

    ComparisonPageView *m_view;
    QWidget *m_window;
    FontFitter *m_fitter;
    std::function<QAction *()> m_proofSheet;
    std::function<bool()> m_ended;
};
