// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/windowmenus.h"

#include "fonts/fontsource.h"
#include "ui/fontfileintake.h"
#include "ui/fontlistmodel.h"
#include "ui/glyphwindow.h"
#include "ui/htmlview.h"
#include "ui/listcoverage.h"
#include "ui/listfinder.h"
#include "ui/pageoptionsmenu.h"
#include "ui/pageoutput.h"
#include "ui/proofsheets.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QListView>
#include <QShortcut>

#include <utility>

// Builds the actions of the list's and the page's context menus and the window's shortcuts, and
// wires them to the parts that carry them out or to this object's signals. Actions are shown in
// the order they are added to a widget, so moving statements in the constructor can reorder a
// menu. Once all is built, the event filter readies the list's menu each time it is asked for,
// just before the list itself sees the request.
WindowMenus::WindowMenus(QListView *list, FontListModel *rows, FontFilterModel *shown, ComparisonPageView *view,
                         QWidget *window, const FontSource &fonts, FontFitter *fitter, FontFileIntake *intake,
                         Window hooks)
    : QObject(window), m_list(list), m_rows(rows), m_shown(shown), m_fonts(fonts), m_intake(intake)
{
    m_finder = new ListFinder(list, shown, window);
    AddCoverageWindowAction(list, shown, window);

    // The view offers what a user may want of the comparison, and nothing that leaves the page.
    auto *savePdf = new QAction(QStringLiteral("PDFとして保存…"), view);
    savePdf->setObjectName(QStringLiteral("SavePdf"));
    auto *print = new QAction(QStringLiteral("印刷…"), view);
    print->setObjectName(QStringLiteral("Print"));
    // The menu shows the keys; the window holds them too, for them to work from every control.
    savePdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    view->addActions({savePdf, print});
    window->addActions({savePdf, print});
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // m_proofs is still null here: the lambda captures this and reads the member when called, so
    // it must not be called before the constructor has made the proof sheets.
    m_pageOutput = new PageOutput(
        view, window, fitter, [this] { return m_proofs->Action(); }, std::move(hooks.ended));
    connect(savePdf, &QAction::triggered, m_pageOutput, &PageOutput::SavePdf);
    connect(print, &QAction::triggered, m_pageOutput, &PageOutput::Print);

    connect(new QShortcut(QKeySequence(Qt::Key_F5), window), &QShortcut::activated, this, &WindowMenus::RedisplayAsked);
    m_pageOptions = new PageOptionsMenu(view, window);

    list->addActions(intake->ListActions());
    window->addActions(intake->KeyActions());

    m_axesAction = new QAction(QStringLiteral("軸…"), list);
    m_axesAction->setObjectName(QStringLiteral("ShowAxes"));
    // Hidden until the event filter finds a variable font in the current row.
    m_axesAction->setVisible(false);
    list->addAction(m_axesAction);
    connect(m_axesAction, &QAction::triggered, this, &WindowMenus::AxesAsked);
    // The menu's item is seen only for a variable row; its shortcut works from the list always.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), list, nullptr, nullptr,
                          Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, this, &WindowMenus::AxesAsked);

    AddGlyphWindowActions(list, view, window, std::move(hooks.glyphWindowAsked));

    m_sets = new ComparisonSets(list, view, window, fonts, fitter, std::move(hooks.sets));
    // The current set is asked for at each call, so the proof sheets hold no copy that could grow
    // stale.
    m_proofs = new ProofSheets(list, view, window, fonts, fitter, [this] { return m_sets->Current(); });

    auto *weights = new QAction(QStringLiteral("ファミリーの全ウェイトをチェック"), list);
    weights->setObjectName(QStringLiteral("TickFamilyWeights"));
    list->addAction(weights);
    connect(weights, &QAction::triggered, this, &WindowMenus::FamilyWeightsAsked);

    // Context menu events of a scroll area arrive at its viewport, so a filter on the list itself
    // would miss those made with the mouse.
    list->viewport()->installEventFilter(this);
}

bool WindowMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        // This comes before the current index is read, so that a change of current row made here
        // would count below.
        m_intake->PrepareListMenu(static_cast<QContextMenuEvent *>(event)->pos());
        // The list's index belongs to the filtered model, while m_rows counts unfiltered rows.
        // With a filter on, shown row 0 may be source row 12, and the name must come from 12. No
        // current row gives an invalid index, hence no faces and no axes item.
        const QModelIndex index = m_shown->mapToSource(m_list->currentIndex());
        const QList<FaceFacts> faces = index.isValid() ? m_fonts.Faces(m_rows->Name(index.row())) : QList<FaceFacts>{};
        // The first face decides for the whole family; the empty test must stay first, as front()
        // needs an element.
        m_axesAction->setVisible(!faces.isEmpty() && faces.front().variable);
    }
    // The event is not consumed, so the list goes on to open its menu.
    return QObject::eventFilter(watched, event);
}
