// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/comparisonsets.h"

#include <QObject>

#include <functional>

class ComparisonPageView;
class FontFileIntake;
class FontFilterModel;
class FontFitter;
class FontListModel;
class FontSource;
class ListFinder;
class PageOptionsMenu;
class PageOutput;
class ProofSheets;
class QAction;
class QListView;
class QWidget;
struct GlyphWindowRequest;

// The list's and the page's context menus, in the order they are shown, and the window's keys.
// What an item does is the window's or its own part's; the menus only ask for it.
class WindowMenus : public QObject
{
    Q_OBJECT
public:
    struct Window
    {
        std::function<GlyphWindowRequest()> glyphWindowAsked;
        ComparisonSets::Window sets;
        std::function<bool()> ended;
    };
    WindowMenus(QListView *list, FontListModel *rows, FontFilterModel *shown, ComparisonPageView *view, QWidget *window,
                const FontSource &fonts, FontFitter *fitter, FontFileIntake *intake, Window hooks);

    PageOptionsMenu *PageOptions() const { return m_pageOptions; }
    ComparisonSets *Sets() const { return m_sets; }
    ProofSheets *Proofs() const { return m_proofs; }

signals:
    void RedisplayAsked();
    void AxesAsked();
    void FamilyWeightsAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *m_list;
    FontListModel *m_rows;
    FontFilterModel *m_shown;
    const FontSource &m_fonts;
    FontFileIntake *m_intake;
    ListFinder *m_finder = nullptr;
    PageOptionsMenu *m_pageOptions = nullptr;
    // 軸…, shown for a variable row only.
    QAction *m_axesAction = nullptr;
    ComparisonSets *m_sets = nullptr;
    ProofSheets *m_proofs = nullptr;
    PageOutput *m_pageOutput = nullptr;  // PDFとして保存…, 印刷…
};
