// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/coveragewindow.h"

#include "fonts/charsets.h"
#include "ui/coveragetext.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace {

// Counts in the background how much of each Japanese character set the given fonts cover, and
// shows it as a table of sets by fonts above a grid of missing characters. Results come back font
// by font through a future watcher and are stored in the table model, from which the delegate
// draws text and bars. The table's current cell decides what the grid holds: a change of cell
// refills it, and so does a result that arrives for that cell's column. Two flags keep the
// program's own first choice of a cell apart from a later one by the user. At the end, a function
// opens such a window centred on its parent and inside the screen.
const QString kSequences = QStringLiteral("ivs");

// The part of the set covered, for the bar; none for a cell without one.
constexpr int FractionRole = Qt::UserRole;
// The percentage as text, kept apart from the display text so that the delegate can set it at the
// other edge of the cell.
constexpr int PercentRole = Qt::UserRole + 1;

// The table's rows from top to bottom: the character sets in their own order, then the variation
// sequences, which are no character set and so are added by hand.
QStringList RowIds()
{
    QStringList ids;
    for (const CharacterSet &set : JapaneseCharacterSets())
        ids.append(QString::fromLatin1(set.id));
    ids.append(kSequences);
    return ids;
}

}  // namespace

// The sets by the fonts: count and size, or the number of sequences, once counted.
class CoverageTableModel : public QAbstractTableModel
{
public:
    // A column starts as Counting and leaves it once, in Store: to Counted with a result, or to
    // Unreadable when the count came back without one.
    enum class State { Counting, Unreadable, Counted };

    CoverageTableModel(const QList<CoverageColumn> &columns, QObject *parent)
        : QAbstractTableModel(parent), m_ids(RowIds()), m_columns(columns), m_coverage(columns.size()),
          m_states(columns.size(), State::Counting)
    {
    }

    // Takes the result for one font, where column is its place in the list given to the
    // constructor. The state and the coverage are both in place before dataChanged goes out, since
    // views may read the cells at once. The whole column is announced because one result fills all
    // its rows.
    void Store(int column, const std::optional<FaceCoverage> &coverage)
    {
        m_states[column] = coverage ? State::Counted : State::Unreadable;
        m_coverage[column] = coverage.value_or(FaceCoverage{});
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }

    State StateOf(int column) const { return m_states.at(column); }
    QString SetId(int row) const { return m_ids.at(row); }
    // Null until the column is counted and for an unreadable font, so callers must test it. Only
    // after that does the coverage itself decide whether it has the set.
    const SetCoverage *Set(int row, int column) const
    {
        return m_states.at(column) == State::Counted ? m_coverage.at(column).set(m_ids.at(row)) : nullptr;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: a valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = index.row();
        const int column = index.column();
        const State state = m_states.at(column);
        // Without a count there is a text but no fraction or percentage, and by that the delegate
        // knows to leave out the bar.
        if (state != State::Counted) {
            if (role == Qt::DisplayRole)
                return state == State::Counting ? QStringLiteral("…") : QStringLiteral("読めません");
            return {};
        }
        // Sequences have a number but no size to compare it with, so this row too gives no
        // fraction and gets no bar.
        if (m_ids.at(row) == kSequences) {
            const int sequences = m_coverage.at(column).ideographicSequences;
            if (role == Qt::DisplayRole)
                return GroupedNumber(sequences);
            if (role == Qt::ToolTipRole)
                return QStringLiteral("%1\n異体字シーケンス %2")
                    .arg(m_columns.at(column).name, GroupedNumber(sequences));
            return {};
        }
        const SetCoverage *set = Set(row, column);
        if (!set)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return CoverageCount(*set);
        case PercentRole:
            return CoveragePercent(*set);
        case FractionRole:
            // The cast comes before the division; in whole numbers each incomplete set would give
            // 0. An empty set is guarded against division by zero.
            return set->size > 0 ? static_cast<double>(set->covered) / set->size : 0.0;
        case Qt::ToolTipRole:
            return QStringLiteral("%1\n%2 %3 (%4)")
                .arg(m_columns.at(column).name, CharacterSetName(m_ids.at(row)), CoverageCount(*set),
                     CoveragePercent(*set));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) {
            if (role == Qt::DisplayRole && section >= 0 && section < m_ids.size())
                return CharacterSetName(m_ids.at(section));
            return {};
        }
        if (section < 0 || section >= m_columns.size())
            return {};
        const CoverageColumn &column = m_columns.at(section);
        if (role == Qt::DisplayRole)
            return column.name;
        // The face's index counts from 0 and is told counting from 1: index 1 reads as the 2nd
        // face. For index 0 the file alone is shown.
        if (role == Qt::ToolTipRole)
            return column.face.index > 0
                ? QStringLiteral("%1 (%2 番目の書体)").arg(column.face.file).arg(column.face.index + 1)
                : column.face.file;
        return {};
    }

private:
    QStringList m_ids;
    QList<CoverageColumn> m_columns;
    QList<FaceCoverage> m_coverage;
    QList<State> m_states;
};

// The characters a font lacks of a set, one per cell.
class MissingCharactersModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the whole list as a reset, so the view drops its selection and current cell with
    // the old characters; rows of the old list mean nothing in the new one.
    void SetCharacters(const QList<char32_t> &codes)
    {
        beginResetModel();
        m_codes = codes;
        endResetModel();
    }

    char32_t Code(int row) const { return m_codes.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_codes.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const char32_t code = m_codes.at(index.row());
        // Converted from UCS-4 because a character beyond U+FFFF, such as U+20BB7, takes two
        // UTF-16 units in a QString and still has to be one cell.
        if (role == Qt::DisplayRole)
            return QString::fromUcs4(&code, 1);
        if (role == Qt::ToolTipRole)
            return CodePointText(code);
        return {};
    }

private:
    QList<char32_t> m_codes;
};

namespace {

// A cell of the table: the count on the left, the percentage on the right, a bar beneath.
class CoverageBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kBarHeight = 6;
    static constexpr int kPadding = 4;

    // Draws in two layers. The style paints the item's background and selection with the text
    // taken out, then the count, the percentage and the bar are painted over it by hand. Left in,
    // the text would be drawn twice.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        // Keeps the style from drawing a focus frame around the current cell.
        opt.state &= ~QStyle::State_HasFocus;
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect inner = opt.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const QVariant fraction = index.data(FractionRole);
        // With a bar, the text gives up the bar's height and a gap of 2 pixels at the bottom;
        // without one it is centred in the full height.
        const QRect textRect = fraction.isValid() ? inner.adjusted(0, 0, 0, -(kBarHeight + 2)) : inner;
        painter->save();
        painter->setPen(opt.palette.color(
            QPalette::Normal, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, index.data(PercentRole).toString());
        if (fraction.isValid()) {
            const double part = std::clamp(fraction.toDouble(), 0.0, 1.0);
            // QRect's bottom() is the last row inside it, hence the + 1: with a bottom of 33 and a
            // height of 6, the bar takes rows 28 to 33.
            const QRect bar(inner.left(), inner.bottom() - kBarHeight + 1, inner.width(), kBarHeight);
            painter->fillRect(bar, QColor(0xdd, 0xdd, 0xdd));
            // Rounded down, so a set that lacks a little still leaves a gap: 99.8% of 180 pixels
            // fills 179. The colour turns green only at the full fraction.
            const int filled = static_cast<int>(bar.width() * part);
            painter->fillRect(QRect(bar.left(), bar.top(), filled, bar.height()),
                              part >= 1.0 ? QColor(0x2e, 0x8b, 0x3e) : QColor(0x3a, 0x6e, 0xc8));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QFontMetrics metrics(option.font);
        // The text leaves room for a gap and the widest percentage beside the count. The height
        // adds up the parts paint() uses: padding above and below, a line of text, the gap and the
        // bar. Change them together.
        const int textWidth = metrics.horizontalAdvance(index.data().toString() + QStringLiteral("   100.0%"));
        return {std::max(textWidth + 2 * kPadding, 150), metrics.height() + kBarHeight + 2 + 2 * kPadding};
    }
};

// A cell of the grid: the character alone, centred, in the view's font.
class CharacterDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The whole cell shows the selection; the style would mark only the text's own box.
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Normal, QPalette::Highlight));
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        painter->restore();
    }

    // A square of one and a half times the font's line height, so a height of 40 gives 60. The
    // constructor works out the view's grid size by the same formula, and the two have to agree.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int side = QFontMetrics(option.font).height() * 3 / 2;
        return {side, side};
    }
};

}  // namespace

// Builds the table, the grid and the layout, then measures them, and only then connects the
// signals and starts the count. The order matters: the sizes need the model and delegates in
// place, and the first cell is chosen last so that its change reaches the connected handler.
CoverageWindow::CoverageWindow(const QList<CoverageColumn> &columns, QWidget *parent)
    : QWidget(parent, Qt::Window), m_columns(columns)
{
    setObjectName(QStringLiteral("CoverageWindow"));
    setWindowTitle(QStringLiteral("文字セット"));

    m_table = new CoverageTableModel(columns, this);
    m_tableView = new QTableView;
    m_tableView->setObjectName(QStringLiteral("CoverageTable"));
    m_tableView->setModel(m_table);
    m_tableView->setItemDelegate(new CoverageBarDelegate(m_tableView));
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setWordWrap(false);
    m_tableView->setShowGrid(true);
    // Sized once below, not by every cell each time a font's count comes: that measured every
    // column again for each result.
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_tableView->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    // Measured while the cell still says "…". The height doesn't depend on the text, so it holds
    // for later counts; the width is only a start, widened below for the headers.
    const QSize cell = m_tableView->itemDelegate()->sizeHint(QStyleOptionViewItem(), m_table->index(0, 0));
    m_tableView->horizontalHeader()->setDefaultSectionSize(std::max(cell.width() + 40, 180));
    m_tableView->verticalHeader()->setMinimumSectionSize(cell.height());
    m_tableView->verticalHeader()->setDefaultSectionSize(cell.height());

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("MissingLabel"));
    m_label->setWordWrap(true);

    m_missing = new MissingCharactersModel(this);
    m_grid = new QListView;
    m_grid->setObjectName(QStringLiteral("MissingCharacters"));
    m_grid->setModel(m_missing);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setWrapping(true);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSpacing(0);
    // No family of its own: where the window's font lacks a character, the desktop's fallback
    // draws it in a font that has it. The window's font draws alone, so the fallback is asked for.
    QFont characters = font();
    // A font sized in pixels reports a point size of -1, so the larger of the two is taken: at
    // least 9 × 2.2 = 19.8 points.
    characters.setPointSizeF(std::max(font().pointSizeF(), 9.0) * 2.2);
    characters.setStyleStrategy(QFont::PreferDefault);
    m_grid->setFont(characters);
    m_grid->setItemDelegate(new CharacterDelegate(m_grid));
    const int side = QFontMetrics(characters).height() * 3 / 2;
    // Fixed cells let the view place thousands of characters without asking the delegate about
    // each one.
    m_grid->setGridSize({side, side});

    auto *copy = new QAction(QStringLiteral("コピー"), m_grid);
    copy->setObjectName(QStringLiteral("CopyCharacters"));
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the grid itself has the focus, so copying in other widgets is
    // left to them.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &CoverageWindow::CopySelected);
    auto *selectAll = new QAction(QStringLiteral("すべて選択"), m_grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, m_grid, &QListView::selectAll);
    m_grid->addAction(copy);
    m_grid->addAction(selectAll);
    // The actions added above serve both as shortcuts and as the grid's context menu.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *lower = new QWidget;
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(m_label);
    lowerLayout->addWidget(m_grid, 1);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("CoverageSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_tableView);
    splitter->addWidget(lower);
    // Extra height goes to the grid; the table already shows all its rows at its minimum height.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // Tall enough for every set without scrolling; the fonts' columns as wide as their names, and
    // the window wide enough for them all, up to the screen's size.
    m_tableView->resizeRowsToContents();
    // The rows, the header, the frame's two edges and a horizontal scroll bar, which would
    // otherwise cover the last row when there are many fonts.
    const int tableHeight = m_tableView->verticalHeader()->length()
        + m_tableView->horizontalHeader()->sizeHint().height() + 2 * m_tableView->frameWidth()
        + m_tableView->horizontalScrollBar()->sizeHint().height();
    m_tableView->setMinimumHeight(tableHeight);
    QHeaderView *header = m_tableView->horizontalHeader();
    // One width for all, for the bars to compare.
    int sectionWidth = header->defaultSectionSize();
    // The widest header decides the width of all columns, never below the default set above.
    for (int column = 0; column < m_table->columnCount(); ++column)
        sectionWidth = std::max(sectionWidth, header->sectionSizeHint(column));
    header->setDefaultSectionSize(sectionWidth);
    const int tableWidth = m_tableView->verticalHeader()->sizeHint().width() + header->length()
        + 2 * m_tableView->frameWidth() + m_tableView->verticalScrollBar()->sizeHint().width()
        + layout->contentsMargins().left() + layout->contentsMargins().right();
    // Room below the table for about eight rows of characters, with 80 pixels over for the label
    // and margins. This is the size before any screen limits it.
    m_wanted = QSize(std::max(tableWidth, 560), tableHeight + 8 * side + 80);
    resize(m_wanted);

    // Runs for each change of the current cell, whether by mouse, keyboard or Choose(). A change
    // made while m_choosingFirst is set is the program's own; any other sets m_chosen for good,
    // after which a result no longer moves the choice.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                m_chosen = m_chosen || !m_choosingFirst;
                ShowMissing(current);
            });
    auto *close = new QShortcut(QKeySequence::Cancel, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    m_counting = new QFutureWatcher<std::optional<FaceCoverage>>(this);
    // Results arrive in any order, but each index is the font's place in m_columns and so its
    // column in the table. The handler runs on the window's thread, so the model needs no lock.
    connect(m_counting, &QFutureWatcherBase::resultReadyAt, this, [this](int column) {
        m_table->Store(column, m_counting->resultAt(column));
        // Only the first font's result may move the choice, and only while the user has made none.
        if (column == 0 && !m_chosen)
            ChooseFirstIncomplete();
        // The current cell may not have changed, and then no signal refills the grid. Its text
        // depends on the column's state, so it is made again now that the state is known.
        if (m_tableView->currentIndex().column() == column)
            ShowMissing(m_tableView->currentIndex());
    });
    connect(m_counting, &QFutureWatcherBase::finished, this, &CoverageWindow::Counted);
    // Set after the connections, so that no result is reported before someone listens. The
    // function given here runs on pool threads and must not touch widgets or models.
    m_counting->setFuture(
        QtConcurrent::mapped(m_columns, [](const CoverageColumn &column) { return CoverageOfFace(column.face); }));

    // Without fonts there is no cell to choose, and the label and grid stay empty. Otherwise the
    // first cell is current at once, before any count is in; the flag is up only around the call,
    // which is enough because the change is signalled within it.
    if (!columns.isEmpty()) {
        m_choosingFirst = true;
        Choose(0, 0);
        m_choosingFirst = false;
    }
}

// Fonts not yet begun are dropped, but one being counted can't be interrupted, so closing the
// window may wait for it. After this no work for the window is still running when its members go.
CoverageWindow::~CoverageWindow()
{
    m_counting->cancel();
    m_counting->waitForFinished();
}

// Filling the grid is left to the handler of the current cell's change. A call from outside the
// window counts as the user's choice, since m_choosingFirst is then false.
void CoverageWindow::Choose(int row, int column)
{
    m_tableView->setCurrentIndex(m_table->index(row, column));
}

// Until the user chooses, the first font's first set that it lacks characters of.
void CoverageWindow::ChooseFirstIncomplete()
{
    // Where the font is unreadable or lacks nothing, no row matches and the choice stays as it
    // was.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const SetCoverage *set = m_table->Set(row, 0);
        if (set && !set->complete()) {
            m_choosingFirst = true;
            Choose(row, 0);
            m_choosingFirst = false;
            return;
        }
    }
}

// Sets the label and the grid for one cell. The list stays empty in every case but the last, so
// the grid is cleared when there is nothing to list or no valid cell.
void CoverageWindow::ShowMissing(const QModelIndex &cell)
{
    QList<char32_t> codes;
    if (!cell.isValid()) {
        m_label->clear();
    } else {
        const QString id = m_table->SetId(cell.row());
        const QString font = m_columns.at(cell.column()).name;
        const QString set = CharacterSetName(id);
        const SetCoverage *coverage = m_table->Set(cell.row(), cell.column());
        // Asked first, because an unreadable font has no coverage in any row, and without this
        // test it would fall through to the list of missing characters.
        if (m_table->StateOf(cell.column()) == CoverageTableModel::State::Unreadable) {
            m_label->setText(QStringLiteral("%1 はフォントとして読めません").arg(font));
        } else if (id == kSequences) {
            m_label->setText(QStringLiteral("異体字シーケンスは数だけを示します"));
        } else if (coverage && coverage->complete()) {
            m_label->setText(QStringLiteral("%1 は%2をすべて含みます").arg(font, set));
        } else {
            // Reached for a set known to be incomplete and also while the font is still being
            // counted, when coverage is null. The list is made here on the window's own thread, so
            // it doesn't wait for the background count.
            codes = MissingFromSet(m_columns.at(cell.column()).face, id);
            m_label->setText(QStringLiteral("%1 にない%2: %3字 (別のフォントで表示)")
                                 .arg(font, set, GroupedNumber(static_cast<int>(codes.size()))));
        }
    }
    m_missing->SetCharacters(codes);
}

// The selection lists its cells in the order they were picked, so the rows are sorted first:
// picking 7, 2, 5 copies 2, 5, 7. The characters are joined without separators. With nothing
// selected the clipboard keeps what it had.
void CoverageWindow::CopySelected()
{
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<char32_t> codes;
    for (const int row : rows)
        codes.append(m_missing->Code(row));
    if (!codes.isEmpty())
        QGuiApplication::clipboard()->setText(QString::fromUcs4(codes.constData(), codes.size()));
}

namespace {

// A window's frame as the window manager drew it: none before it was framed.
QMargins FrameOf(const QWidget *window)
{
    // The difference between the window with and without its frame, side by side: an outer left of
    // 100 and an inner left of 104 give a margin of 4. Where both are the same, all margins are 0.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace

// Sizes and places the window before it is shown, so that it doesn't jump on the screen. Without a
// parent it is bounded by the primary screen and its place is left to the window manager.
CoverageWindow *ShowCoverageWindow(QWidget *parent, const QList<CoverageColumn> &columns)
{
    auto *window = new CoverageWindow(columns, parent);
    // The returned pointer is valid only until the window is closed; a caller that keeps it must
    // allow for that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own opens where the window manager likes: over its parent, as a dialog would.
    // Its own size, not its size hint, which is a column's width; within the free part of the
    // screen, its frame too.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The new window has no frame before it is shown, so its parent's is taken as the measure.
        const QMargins frame = parent ? FrameOf(parent->window()) : QMargins();
        window->resize(window->WantedSize().boundedTo(available.size().shrunkBy(frame)));
        if (parent) {
            // The rectangle includes the frame, as does the parent's whose centre it takes, so the
            // two are centred as they are seen.
            QRect placed(QPoint(0, 0), window->size().grownBy(frame));
            placed.moveCenter(parent->window()->frameGeometry().center());
            // right() is the last column inside, hence the + 1: on a free area from 0 to 1919, a
            // window 1000 wide may start from 0 to 920. The inner max keeps the upper bound from
            // falling below the lower, which std::clamp doesn't allow; a window too wide then
            // starts at the left edge.
            placed.moveLeft(std::clamp(placed.left(), available.left(),
                                       std::max(available.left(), available.right() + 1 - placed.width())));
            placed.moveTop(std::clamp(placed.top(), available.top(),
                                      std::max(available.top(), available.bottom() + 1 - placed.height())));
            // For a top-level window, move() places the corner of the frame, which is the corner
            // worked out here.
            window->move(placed.topLeft());
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
