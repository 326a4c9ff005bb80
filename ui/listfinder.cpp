// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/listfinder.h"

#include "fonts/fontfinding.h"
#include "ui/fontlistmodel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

// Filters a font list in place through a search bar laid over its bottom rows, a Japanese-only
// switch and a choice of coverage filters. Keys and input-method text given to the list pass
// through eventFilter into the field, whose changes run Apply; the two switches run it too. Apply
// hands the text and the Japanese switch to the proxy model, then mends the list's current and
// selected rows, which it remembers by source row because proxy rows shift with each filter. Close
// drops only the typed text, while Lift clears the switches first and then closes. The list needs
// its model before construction, since the selection model is connected here.
ListFinder::ListFinder(QListView *list, FontFilterModel *shown, QWidget *window)
    : QObject(window), m_list(list), m_shown(shown)
{
    m_bar = new QWidget(window);
    m_bar->setObjectName(QStringLiteral("FilterBar"));
    m_bar->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    m_field = new QLineEdit(m_bar);
    m_field->setObjectName(QStringLiteral("FilterText"));
    m_field->setClearButtonEnabled(true);
    m_count = new QLabel(m_bar);
    m_count->setObjectName(QStringLiteral("FilterCount"));
    m_onlyJapanese = new QLabel(QStringLiteral("日本語のみ"), m_bar);
    m_onlyJapanese->setObjectName(QStringLiteral("FilterJapaneseOnly"));
    m_onlyJapanese->hide();
    layout->addWidget(m_field, 1);
    layout->addWidget(m_onlyJapanese);
    layout->addWidget(m_count);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->hide();

    m_japaneseOnly = new QAction(QStringLiteral("日本語フォントのみ"), list);
    m_japaneseOnly->setObjectName(QStringLiteral("JapaneseOnly"));
    m_japaneseOnly->setCheckable(true);
    list->addAction(m_japaneseOnly);
    // Needs the bar and its layout built above, as it inserts a label among the widgets already
    // there.
    AddCoverageFilter(list);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The bar is shown before Apply runs, so that KeepClearOfField finds it open and moves the
    // current row clear. Switching off closes the bar only when no text is typed, and Close in
    // turn leaves it up while a coverage filter is on.
    connect(m_japaneseOnly, &QAction::toggled, this, [this](bool on) {
        m_onlyJapanese->setVisible(on);
        if (on)
            ShowBar();
        // Switched on, every row's faces are read once.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Apply();
        QApplication::restoreOverrideCursor();
        if (!on && m_field->text().isEmpty())
            Close();
    });

    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), window);
    connect(find, &QShortcut::activated, this, [this] { Open(); });
    // Emptying the field by hand or with its clear button counts as ending the search, so the
    // focus goes back to the list as well.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            Close();
        else
            Apply();
    });

    // Japanese typed into the list through an input method goes to the field. The view turns
    // input methods off whenever the current item changes, its items not being editable.
    list->setAttribute(Qt::WA_InputMethodEnabled);
    // Apply blocks the selection model's signals, so this runs for moves made by the user or other
    // code, and Apply has to call KeepClearOfField itself.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_list->setAttribute(Qt::WA_InputMethodEnabled);
        KeepClearOfField();
    });
    list->installEventFilter(this);
    // Rows counted while the window runs: the list and its count grow.
    connect(m_shown->Rows(), &FontListModel::Counted, this, &ListFinder::Apply);
    m_field->installEventFilter(this);
}

// False also while the window itself is hidden, since a child widget counts as visible only with
// its parents.
bool ListFinder::IsOpen() const
{
    return m_bar->isVisible();
}

// Placed before it is shown, because the list may have been moved or resized while the bar was
// hidden and eventFilter follows the list only while the bar is open.
void ListFinder::ShowBar()
{
    Place();
    m_bar->show();
    m_bar->raise();
}

void ListFinder::Open(const QString &typed)
{
    ShowBar();
    // Focus given for a shortcut makes a line edit select its whole text, so what is typed next,
    // or inserted below, replaces an earlier search.
    m_field->setFocus(Qt::ShortcutFocusReason);
    if (!typed.isEmpty())
        m_field->insert(typed);
    // With no typed text the field may not change and textChanged stays silent, so the filter is
    // applied here.
    Apply();
}

void ListFinder::Close()
{
    // Asked before the bar is hidden, because hiding it takes the focus out of the field.
    const bool hadFocus = m_bar->isAncestorOf(QApplication::focusWidget());
    {
        // Without the blocker, clearing a filled field would emit textChanged with an empty text
        // and enter Close again.
        const QSignalBlocker blocker(m_field);
        m_field->clear();
    }
    if (!m_japaneseOnly->isChecked() && m_shown->Need() == CoverageNeed::None)
        m_bar->hide();
    Apply();
    if (hadFocus)
        m_list->setFocus(Qt::OtherFocusReason);
    if (const QModelIndex current = m_list->currentIndex(); current.isValid())
        m_list->scrollTo(current);
}

void ListFinder::Lift()
{
    {
        // The toggled handler would apply the filter and perhaps close the bar halfway through, so
        // it is silenced and its label hidden by hand. Ticking m_coverageOff from code does not
        // emit the group's triggered either, hence the label and the model's need are reset here
        // too. Close then finds both switches off, hides the bar and applies everything once.
        const QSignalBlocker blocker(m_japaneseOnly);
        m_japaneseOnly->setChecked(false);
        m_onlyJapanese->hide();
        m_coverageOff->setChecked(true);
        m_coverageNeed->hide();
        m_shown->SetCoverageNeed(CoverageNeed::None);
    }
    Close();
}

void ListFinder::Place()
{
    // The 4 is the layout's top and bottom margins of 2 each. QRect's bottom is the last row of
    // pixels inside, hence the + 1: a list at y 30 and 400 high has its bottom at 429, and a bar
    // 26 high starts at 404 and ends at 429. The list's geometry is used unmapped, so the list and
    // the bar must share one coordinate origin.
    const int height = m_field->sizeHint().height() + 4;
    const QRect list = m_list->geometry();
    m_bar->setGeometry(list.left(), list.bottom() + 1 - height, list.width(), height);
}

void ListFinder::Apply()
{
    QItemSelectionModel *selection = m_list->selectionModel();
    // Current and selected rows are read before SetFilter, which may take them out of the view.
    // m_selected is overwritten only when something is selected, so a row hidden by an earlier
    // filter is still remembered.
    const int before = m_shown->mapToSource(m_list->currentIndex()).row();
    if (const QModelIndexList selected = selection->selectedIndexes(); !selected.isEmpty())
        m_selected = m_shown->mapToSource(selected.front()).row();
    {
        // Space and the arrows act on the current item, which must be one the user can see. It is
        // moved quietly: the preview follows the user's choices only.
        const QSignalBlocker blocker(selection);
        m_shown->SetFilter(SearchKey(m_field->text()), m_japaneseOnly->isChecked());
        // The current row is remembered only when the filter leaves nothing to show. With source
        // row 7 current and no match, m_hiddenCurrent becomes 7, and the next Apply, finding no
        // current row, tries 7 again. If rows 2 and 9 match instead, the first row shown becomes
        // current and 7 is forgotten.
        const int wanted = before >= 0 ? before : m_hiddenCurrent;
        QModelIndex current = wanted >= 0 ? m_shown->mapFromSource(m_shown->Rows()->index(wanted)) : QModelIndex();
        m_hiddenCurrent = current.isValid() || m_shown->rowCount() > 0 ? -1 : wanted;
        if (!current.isValid())
            current = m_shown->index(0, 0);
        if (current != selection->currentIndex())
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        // The selected row is kept while hidden, and selected again when shown.
        const QModelIndex selected = m_selected >= 0 ? m_shown->mapFromSource(m_shown->Rows()->index(m_selected))
                                                     : QModelIndex();
        if (selected.isValid())
            selection->select(selected, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
    }
    // The view heard nothing of the changes made under the blocker, so it is told to repaint.
    m_list->viewport()->update();
    m_count->setText(QStringLiteral("%1 / %2").arg(m_shown->rowCount()).arg(m_shown->Rows()->rowCount()));
    if (const QModelIndex current = m_list->currentIndex(); current.isValid()) {
        m_list->scrollTo(current);
        KeepClearOfField();
    }
}

void ListFinder::KeepClearOfField()
{
    // The field covers the list's last rows: the current item is scrolled up from under it.
    const QModelIndex current = m_list->currentIndex();
    if (!IsOpen() || !current.isValid())
        return;
    // The bar's position is in its parent's coordinates and the row's rectangle in the viewport's;
    // mapFrom needs that parent to be an ancestor of the viewport.
    const int fieldTop = m_list->viewport()->mapFrom(m_bar->parentWidget(), m_bar->pos()).y();
    QScrollBar *bar = m_list->verticalScrollBar();
    // The rectangle is asked for again after each step, as scrolling moves it. With the field at
    // 374, a row ending at 390 and steps of one pixel, 17 steps bring it to 373. The maximum ends
    // the loop where the list can scroll no further.
    while (m_list->visualRect(current).bottom() >= fieldTop && bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

bool ListFinder::ListKey(QEvent *event)
{
    if (event->type() == QEvent::InputMethod) {
        auto *input = static_cast<QInputMethodEvent *>(event);
        // An event with neither committed nor composed text carries nothing to search for and must
        // not open the field.
        if (input->commitString().isEmpty() && input->preeditString().isEmpty())
            return false;
        Open();
        QCoreApplication::sendEvent(m_field, event);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // With the bar closed, Escape is left to the list and its window.
    if (key->key() == Qt::Key_Escape && IsOpen()) {
        Lift();
        return true;
    }
    const QString text = key->text();
    // Space is left out because it acts on the current item. Shift is not among the modifiers
    // refused below, so capitals still start a search.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
    if (!printable || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    Open(text);
    return true;
}

bool ListFinder::FieldKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        Lift();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Moving through what was found, as in the list itself.
        QCoreApplication::sendEvent(m_list, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The filter stays in force; only the focus moves, so the keys then act on the rows found.
        m_list->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

bool ListFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list) {
        // Set before the list handles the event itself, so that input methods find it enabled.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::InputMethodQuery)
            m_list->setAttribute(Qt::WA_InputMethodEnabled);
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            if (IsOpen())
                Place();
            return false;
        }
        return ListKey(event);
    }
    if (watched == m_field)
        return FieldKey(event);
    return QObject::eventFilter(watched, event);
}

void ListFinder::AddCoverageFilter(QListView *list)
{
    m_coverageNeed = new QLabel(m_bar);
    m_coverageNeed->setObjectName(QStringLiteral("FilterCoverage"));
    m_coverageNeed->hide();
    // Index 2 puts the label after the field and the Japanese-only label, and before the count.
    static_cast<QHBoxLayout *>(m_bar->layout())->insertWidget(2, m_coverageNeed);

    auto *menu = new QMenu(list);
    m_coverage = new QActionGroup(menu);
    static const struct
    {
        const char *name;
        const char *text;
        const char *shown;  // in the filter line, which is as narrow as the list
        CoverageNeed need;
    } kChoices[] = {
        {"CoverageFilterOff", "絞り込まない", "", CoverageNeed::None},
        {"CoverageFilterJoyo", "常用漢字をすべて含む", "常用漢字", CoverageNeed::Joyo},
        {"CoverageFilterJoyoPermitted", "常用漢字をすべて含む (許容字体も可)", "常用漢字・許容",
         CoverageNeed::JoyoPermitted},
        {"CoverageFilterLevel2", "第2水準まで含む", "第2水準", CoverageNeed::ToLevel2},
        {"CoverageFilterLevel4", "第4水準まで含む", "第4水準", CoverageNeed::ToLevel4},
    };
    for (const auto &choice : kChoices) {
        QAction *action = menu->addAction(QString::fromUtf8(choice.text));
        action->setObjectName(QString::fromLatin1(choice.name));
        action->setCheckable(true);
        action->setData(static_cast<int>(choice.need));
        // The icon text only stores the short wording, which SetCoverageFilter copies to the
        // label.
        action->setIconText(QString::fromUtf8(choice.shown));
        m_coverage->addAction(action);
    }
    // The first entry of kChoices must stay the one for CoverageNeed::None, since Lift ticks this
    // action to switch the filter off.
    m_coverageOff = m_coverage->actions().front();
    m_coverageOff->setChecked(true);
    connect(m_coverage, &QActionGroup::triggered, this, &ListFinder::SetCoverageFilter);

    auto *filter = new QAction(QStringLiteral("文字セットで絞り込む"), list);
    filter->setObjectName(QStringLiteral("CoverageFilter"));
    filter->setMenu(menu);
    list->addAction(filter);
}

void ListFinder::SetCoverageFilter(QAction *chosen)
{
    const auto need = static_cast<CoverageNeed>(chosen->data().toInt());
    const bool on = need != CoverageNeed::None;
    m_coverageNeed->setText(chosen->iconText());
    m_coverageNeed->setToolTip(chosen->text());
    m_coverageNeed->setVisible(on);
    if (on)
        ShowBar();
    // The first time, every row's coverage is counted: a moment at tens of thousands of rows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before Close can run, because Close reads the need back from the model to decide whether
    // the bar may go.
    m_shown->SetCoverageNeed(need);
    Apply();
    QApplication::restoreOverrideCursor();
    if (!on && m_field->text().isEmpty() && !m_japaneseOnly->isChecked())
        Close();
}
