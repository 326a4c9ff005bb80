// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontlistmodel.h"

#include "fonts/fontfeatures.h"
#include "ui/coveragetext.h"
#include "ui/fontfiletexts.h"
#include "ui/facesizetext.h"
#include "ui/listtexts.h"

#include <QPainter>
#include <QSet>

#include <QApplication>
#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Lists font families as rows with ticks, tooltips and marks, filters them by name, Japanese and
// character coverage, and paints marks at a row's end. A row's costly answers are worked out when
// first needed and kept in the row. When a filter needs them for all rows, the model gathers them
// at once if few are unknown, or on other threads if many are, and Counted makes the filter run
// again as they arrive. Background answers are written by row number, so that work is stopped
// before rows are replaced or inserted.
bool Complete(const FaceCoverage &coverage, std::initializer_list<const char *> ids)
{
    for (const char *id : ids) {
        const SetCoverage *set = coverage.set(QString::fromLatin1(id));
        if (!set || !set->complete())
            return false;
    }
    return true;
}

// A face without kanji is said nothing of: its line would read 常用漢字 0/2136.
bool HasKanji(const FaceCoverage &coverage)
{
    for (const char *id : {"joyo", "jisx0208-1"})
        if (const SetCoverage *set = coverage.set(QString::fromLatin1(id)); set && set->covered > 0)
            return true;
    return false;
}

}  // namespace

bool MeetsNeed(const FaceCoverage &coverage, CoverageNeed need)
{
    switch (need) {
    case CoverageNeed::None:
        return true;
    case CoverageNeed::Joyo:
        return Complete(coverage, {"joyo"});
    case CoverageNeed::ToLevel2:
        return Complete(coverage, {"jisx0208-1", "jisx0208-2"});
    case CoverageNeed::ToLevel4:
        return Complete(coverage, {"jisx0208-1", "jisx0208-2", "jisx0213-3", "jisx0213-4"});
    // Permitted forms make up for what the set lacks, and the sum has to match exactly: of 2136
    // characters, 2130 covered and 6 permitted forms pass, 2130 and 5 do not. A face without the
    // set's count fails.
    case CoverageNeed::JoyoPermitted:
        if (const SetCoverage *joyo = coverage.set(QStringLiteral("joyo")))
            return joyo->covered + coverage.permittedForms == joyo->size;
        return false;
    }
    return false;
}

QString WithCoverageLine(const QString &toolTip, const QString &line, qsizetype faceLines)
{
    if (line.isEmpty())
        return toolTip;
    QStringList lines = toolTip.split(QLatin1Char('\n'));
    // The line goes above the last faceLines lines but never above the first line, which stays the
    // heading. Five lines with 2 face lines give place 3; two lines with 2 face lines give 1, not
    // 0.
    lines.insert(std::max<qsizetype>(1, lines.size() - faceLines), line);
    return lines.join(QLatin1Char('\n'));
}

FontListModel::FontListModel(const FontSource &fonts, QObject *parent) : QAbstractListModel(parent), m_fonts(fonts)
{
    // The filter and the count are made again at most ten times a second while rows come in.
    m_countedLater = new QTimer(this);
    m_countedLater->setSingleShot(true);
    m_countedLater->setInterval(100);
    connect(m_countedLater, &QTimer::timeout, this, &FontListModel::Counted);
}

FontListModel::~FontListModel()
{
    // The workers hold a reference to the font source, which may be destroyed soon after the
    // model, so they have to be done by now.
    StopAsking();
}

// Workers get copies of the rows' details and never touch m_rows; write runs on this object's
// thread. `running` has to be a member, because the finished handler keeps a reference to it after
// this call returns. While a run is on, a further request for the same question is dropped.
template <typename Answer, typename Ask, typename Write>
void FontListModel::AskInBackground(std::unique_ptr<QObject> &running, std::vector<int> rows, Ask ask, Write write)
{
    if (running)
        return;
    std::vector<FamilyDetails> details;
    details.reserve(rows.size());
    for (const int row : rows)
        details.push_back(m_rows[std::size_t(row)].details);
    auto *watcher = new QFutureWatcher<Answer>();
    running.reset(watcher);
    // Results keep the order of the input, so answer i belongs to rows[i]: with rows {3, 7},
    // answer 1 is written to row 7.
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this, [this, watcher, rows, write](int begin, int end) {
        for (int i = begin; i < end; ++i)
            write(m_rows[std::size_t(rows[std::size_t(i)])], watcher->resultAt(i));
        // The timer is started only when idle. Restarting it on each batch would put Counted off
        // for as long as answers keep coming.
        if (!m_countedLater->isActive())
            m_countedLater->start();
    });
    // The watcher is sending this signal, so it is deleted later and not here. The member is
    // emptied before Counted goes out, so a slot may start a new run, and the pending timer is
    // stopped because this Counted covers it.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, &running] {
        running.release()->deleteLater();
        m_countedLater->stop();
        emit Counted();
    });
    // The future is set after the connections are made, so that no early result is missed.
    watcher->setFuture(QtConcurrent::mapped(std::move(details), ask));
}

void FontListModel::StopAsking()
{
    // Disconnecting comes first, so that no late answer is written to a row number that may soon
    // mean another family. Cancelling keeps waiting items from starting, and the wait covers those
    // already at work. Answers not delivered are dropped, and their rows stay unknown until asked
    // again. The cast holds because AskInBackground puts only watchers into these members.
    for (std::unique_ptr<QObject> *running : {&m_countingCoverage, &m_checkingJapanese})
        if (*running) {
            auto *watcher = static_cast<QFutureWatcherBase *>(running->get());
            watcher->disconnect(this);
            watcher->cancel();
            watcher->waitForFinished();
            running->reset();
        }
}

FontListModel::Row FontListModel::MakeRow(const QString &name) const
{
    Row row;
    row.details = m_fonts.Details(name);
    row.details.name = name;
    row.search = SearchEntry(row.details);
    // A family whose details already say it is not Japanese is settled here, so KeptAsJapanese is
    // later asked only of the others.
    if (!row.details.japanese)
        row.japanese = Mark::Missing;
    return row;
}

// Ticks and kept answers go with the old rows, even for a name that is in both lists. InsertNames
// is the way to add names and keep them.
void FontListModel::SetNames(const QStringList &names)
{
    StopAsking();
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        m_rows.push_back(MakeRow(name));
    endResetModel();
}

int FontListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool FontListModel::Missing(const Row &row) const
{
    // The condition groups as "no sample set, or all characters there". Until SetSample is called,
    // each row counts as covered and the font source is not asked.
    if (row.mark == Mark::Unknown)
        row.mark = !m_sampleSet || m_fonts.HasAllCharacters(row.details.name, m_sample) ? Mark::Covered : Mark::Missing;
    return row.mark == Mark::Missing;
}

QVariant FontListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Row &row = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return VisibleName(row.details.name);
    case NameRole:
        return row.details.name;
    case Qt::ForegroundRole:
        // Asked of the rows painted: the delegate sizes rows without it.
        if (Missing(row))
            return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return QVariant();
    case Qt::CheckStateRole:
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        // Null, not empty, means the tooltip has to be built; whatever makes it outdated assigns a
        // null string.
        if (row.toolTip.isNull()) {
            const QList<FaceFacts> faces = m_fonts.Faces(row.details.name);
            row.toolTip = FamilyToolTip(
                row.details, Missing(row) ? m_fonts.MissingCharacters(row.details.name, m_sample) : QString(), faces);
            // This line and the size line are placed by counting up from the end of the text, so
            // both have to go in before the file notes are appended below. The size line comes
            // second and lands under this one.
            if (const FaceCoverage *coverage = Coverage(index.row()); coverage && HasKanji(*coverage))
                row.toolTip = WithCoverageLine(row.toolTip, CoverageLine(*coverage), FaceLineCount(faces.size()));
            row.toolTip = WithCoverageLine(row.toolTip, FaceSizeLineOf(faces), FaceLineCount(faces.size()));
            if (const std::optional<FontSource::FileRead> read = m_fonts.LastRead(row.details.name))
                row.toolTip += QLatin1Char('\n') + FileReadNote(*read);
            if (!m_fonts.FilesNotInstalled(row.details.name).isEmpty())
                row.toolTip += QLatin1Char('\n') + NotInstalledNote(m_fonts.InstallRestricted(row.details.name));
            if (const std::optional<FontSource::LostFile> lost = m_fonts.Lost(row.details.name))
                row.toolTip += QLatin1Char('\n') + LostFileNote(*lost);
        }
        // The lacking features are added on each call and not kept in the row, so SetPageFeatures
        // need not drop the tooltips.
        return WithLackedFeatures(row, row.toolTip);
    case MissingRole:
        return Missing(row);
    case JapaneseRole:
        return Japanese(index.row());
    case OtherNamesRole:
        return row.details.otherNames;
    case StylesRole:
        return row.details.styles;
    case NotInstalledRole:
        return !m_fonts.FilesNotInstalled(row.details.name).isEmpty();
    case LackedFeaturesRole:
        return LackedPageFeatures(row);
    case FileKeptRole: {
        const std::optional<FontSource::FileRead> read = m_fonts.LastRead(row.details.name);
        return read && read->now != FontSource::FileNow::Read;
    }
    default:
        return QVariant();
    }
}

bool FontListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::CheckStateRole)
        return false;
    Row &row = m_rows[std::size_t(index.row())];
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    // An unchanged tick counts as done but sends no signal, so a slot that sets the same tick
    // again does not start a loop.
    if (row.ticked == ticked)
        return true;
    row.ticked = ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit Ticked(index.row(), ticked);
    return true;
}

Qt::ItemFlags FontListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

// Changing many ticks at once sends one dataChanged for the whole list and no Ticked, so whoever
// keeps its own record from Ticked has to update it after this call, TickNames or SetTicks.
void FontListModel::UntickAll()
{
    for (Row &row : m_rows)
        row.ticked = false;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

// Adds ticks and removes none, while SetTicks replaces them. With A ticked and B given, this
// leaves A and B ticked and SetTicks leaves only B. Names without a row are ignored.
void FontListModel::TickNames(const QStringList &names)
{
    const QSet<QString> wanted(names.begin(), names.end());
    for (Row &row : m_rows)
        if (wanted.contains(row.details.name))
            row.ticked = true;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void FontListModel::SetTicks(const QStringList &names)
{
    const QSet<QString> ticked(names.begin(), names.end());
    for (Row &row : m_rows)
        row.ticked = ticked.contains(row.details.name);
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void FontListModel::SetSample(const QString &characters)
{
    // The flag tells an empty sample from none, so the first call goes through even with an empty
    // text.
    if (m_sampleSet && characters == m_sample)
        return;
    m_sample = characters;
    m_sampleSet = true;
    // Only what depends on the sample is dropped. Coverage and the Japanese mark belong to the
    // font alone and are kept.
    for (Row &row : m_rows) {
        row.mark = Mark::Unknown;
        row.toolTip = QString();
    }
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {MissingRole, Qt::ForegroundRole, Qt::ToolTipRole});
}

// The set counts can be had alone, and sequences are counted when a caller first wants them, which
// asks the font source once more. A null answer is kept as an answer and not asked again. The row
// owns the result: the pointer must not be used after a recount, a Refresh of the row or a change
// of the list.
const FaceCoverage *FontListModel::Coverage(int row, bool withSequences) const
{
    const Row &r = m_rows[std::size_t(row)];
    if (!r.coverageAsked || (withSequences && r.coverage && !r.sequencesCounted)) {
        r.coverageAsked = true;
        r.sequencesCounted = withSequences;
        std::optional<FaceCoverage> coverage = withSequences ? m_fonts.Coverage(r.details.name)
                                                             : m_fonts.SetCoverage(r.details.name);
        r.coverage = coverage ? std::make_shared<const FaceCoverage>(std::move(*coverage)) : nullptr;
    }
    return r.coverage.get();
}

void FontListModel::CountAllCoverage()
{
    std::vector<int> unknown;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (!m_rows[row].coverageAsked)
            unknown.push_back(int(row));
    // The workers capture the font source and not the model. They call it from several threads at
    // once, so SetCoverage has to allow that.
    const FontSource &fonts = m_fonts;
    if (int(unknown.size()) > m_backgroundFrom) {
        using Answer = std::shared_ptr<const FaceCoverage>;
        AskInBackground<Answer>(
            m_countingCoverage, std::move(unknown),
            [&fonts](const FamilyDetails &details) {
                std::optional<FaceCoverage> coverage = fonts.SetCoverage(details.name);
                return coverage ? std::make_shared<const FaceCoverage>(std::move(*coverage)) : Answer();
            },
            [](Row &row, const Answer &coverage) {
                // The row may have been asked directly while the run was on, perhaps with
                // sequences; that answer is kept.
                if (row.coverageAsked)
                    return;
                row.coverage = coverage;
                row.coverageAsked = true;
                row.sequencesCounted = false;
            });
        return;
    }
    // Here the caller waits until all rows are done. Each worker writes only to its own row, as
    // the numbers are distinct, so no lock is needed.
    QtConcurrent::blockingMap(unknown, [this, &fonts](int index) {
        const Row &row = m_rows[std::size_t(index)];
        if (std::optional<FaceCoverage> coverage = fonts.SetCoverage(row.details.name))
            row.coverage = std::make_shared<const FaceCoverage>(std::move(*coverage));
        row.coverageAsked = true;
    });
}

bool FontListModel::Japanese(int row) const
{
    const Row &r = m_rows[std::size_t(row)];
    if (r.japanese == Mark::Unknown)
        r.japanese = KeptAsJapanese(m_fonts, r.details) ? Mark::Covered : Mark::Missing;
    return r.japanese == Mark::Covered;
}

void FontListModel::CheckAllJapanese()
{
    std::vector<int> unknown;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].japanese == Mark::Unknown)
            unknown.push_back(int(row));
    const FontSource &fonts = m_fonts;
    // As with coverage, a long list is asked in the background and a short one makes the caller
    // wait. The rows MakeRow settled are not in it.
    if (int(unknown.size()) > m_backgroundFrom) {
        AskInBackground<bool>(
            m_checkingJapanese, std::move(unknown),
            [&fonts](const FamilyDetails &details) { return KeptAsJapanese(fonts, details); },
            [](Row &row, bool japanese) {
                if (row.japanese == Mark::Unknown)
                    row.japanese = japanese ? Mark::Covered : Mark::Missing;
            });
        return;
    }
    QtConcurrent::blockingMap(unknown, [this, &fonts](int index) {
        const Row &row = m_rows[std::size_t(index)];
        row.japanese = KeptAsJapanese(fonts, row.details) ? Mark::Covered : Mark::Missing;
    });
}

// Adds the names that have no row yet and keeps the existing rows with their ticks and answers,
// including rows that names leaves out. Names must be in the rows' order, each once, because the
// search only goes forward. With rows A, C, E and names A, B, C, D, B is queued until C is met and
// goes in before it, then D goes in after C, which gives A, B, C, D, E.
void FontListModel::InsertNames(const QStringList &names)
{
    StopAsking();
    QSet<QString> known;
    for (const Row &row : m_rows)
        known.insert(row.details.name);
    std::size_t at = 0;
    std::vector<Row> run;  // new rows that go in together before m_rows[at]
    const auto insertRun = [&] {
        if (run.empty())
            return;
        // The last row is inclusive: two new rows at 3 are announced as 3 to 4.
        beginInsertRows(QModelIndex(), int(at), int(at + run.size() - 1));
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::make_move_iterator(run.begin()),
                      std::make_move_iterator(run.end()));
        endInsertRows();
        at += run.size();
        run.clear();
    };
    for (const QString &name : names) {
        if (known.contains(name)) {
            insertRun();
            while (at < m_rows.size() && m_rows[at].details.name != name)
                ++at;
            if (at < m_rows.size())
                ++at;
            continue;
        }
        run.push_back(MakeRow(name));
        known.insert(name);
    }
    insertRun();
}

// Drops what depends on the font's file or the sample, so that it is asked again when next needed.
// The tick, the details and the Japanese mark stay, and a row number out of range is ignored.
void FontListModel::Refresh(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[std::size_t(row)].mark = Mark::Unknown;
    m_rows[std::size_t(row)].toolTip = QString();
    // Its file may hold another version now.
    m_rows[std::size_t(row)].coverageAsked = false;
    m_rows[std::size_t(row)].coverage.reset();
    emit dataChanged(index(row), index(row), {MissingRole, Qt::ForegroundRole, NotInstalledRole, Qt::ToolTipRole});
}

QStringList FontListModel::LackedPageFeatures(const Row &row) const
{
    if (m_pageFeatures.isEmpty())
        return {};
    return LackedSettingFeatures(m_fonts.LayoutFeatures(row.details.name), m_pageFeatures);
}

QString FontListModel::WithLackedFeatures(const Row &row, const QString &toolTip) const
{
    const QString lacks = LackedFeaturesText(LackedPageFeatures(row));
    return lacks.isEmpty() ? toolTip : toolTip + QLatin1Char('\n') + lacks;
}

void FontListModel::SetPageFeatures(const QStringList &applied)
{
    if (applied == m_pageFeatures)
        return;
    m_pageFeatures = applied;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {LackedFeaturesRole, Qt::ToolTipRole});
}

FontFilterModel::FontFilterModel(FontListModel *rows, QObject *parent) : QSortFilterProxyModel(parent), m_rows(rows)
{
    // Ticks and marks change no row's place: the filter is run when it changes, not on each.
    setDynamicSortFilter(false);
    setSourceModel(rows);
    // Answers coming in matter only to a filter that uses them; with a name filter alone the rows
    // shown cannot change.
    connect(rows, &FontListModel::Counted, this, [this] {
        if (m_japaneseOnly || m_need != CoverageNeed::None)
            invalidateFilter();
    });
}

void FontFilterModel::SetFilter(const QString &typedKey, bool japaneseOnly)
{
    if (typedKey == m_typedKey && japaneseOnly == m_japaneseOnly)
        return;
    m_typedKey = typedKey;
    m_japaneseOnly = japaneseOnly;
    // The rows are asked together before the filter runs, otherwise filterAcceptsRow would ask
    // them one after another. If the answers come later, this first pass hides the rows still
    // unknown.
    if (japaneseOnly)
        m_rows->CheckAllJapanese();
    invalidateFilter();
}

void FontFilterModel::SetCoverageNeed(CoverageNeed need)
{
    if (need == m_need)
        return;
    m_need = need;
    if (need != CoverageNeed::None)
        m_rows->CountAllCoverage();
    invalidateFilter();
}

// The cheap test of the name comes first. When no background run is on, a row still unknown is
// asked on the spot, so the filter also works for rows added since. A row without coverage fails
// any need.
bool FontFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!FamilyShown(m_rows->Search(sourceRow), m_typedKey, false))
        return false;
    // A row still being asked about is shown once it is known.
    if (m_japaneseOnly && m_rows->CheckingJapanese() && !m_rows->JapaneseKnown(sourceRow))
        return false;
    if (m_japaneseOnly && !m_rows->Japanese(sourceRow))
        return false;
    if (m_need == CoverageNeed::None)
        return true;
    if (m_rows->CountingCoverage() && !m_rows->CoverageKnown(sourceRow))
        return false;
    // No need depends on sequences, so they are not counted here.
    const FaceCoverage *coverage = m_rows->Coverage(sourceRow, false);
    return coverage && MeetsNeed(*coverage, m_need);
}

namespace {

// A filled dot at the end of a ticked row whose face lacks features the page is set with.
void PaintLackedFeaturesMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, int inset)
{
    if (index.data(Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked
        || index.data(FontListModel::LackedFeaturesRole).toStringList().isEmpty())
        return;
    // The dot leaves 6 pixels of the row's height free and stays between 4 and 10: a row 12 high
    // gets 6, one 30 high gets 10.
    const int size = qMax(4, qMin(10, option.rect.height() - 6));
    const QRect dot(option.rect.right() - 3 - inset - size, option.rect.center().y() - size / 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kLackedFeaturesMark);
    painter->drawEllipse(dot);
    painter->restore();
}

}  // namespace

void FontListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The feature mark stands left of the not-installed one.
    const bool notInstalled = index.data(FontListModel::NotInstalledRole).toBool();
    if (notInstalled && index.data(FontListModel::FileKeptRole).toBool()) {
        // A ring in place of the filled dot, and a little larger, marks a row whose file's last
        // state is other than Read.
        const int size = qMax(6, option.rect.height() / 3 + 2);
        const QRect mark(option.rect.right() - size - 2, option.rect.center().y() - size / 2, size, size);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(FileKeptMarkColor(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(mark);
        painter->restore();
    } else if (notInstalled) {
        PaintNotInstalledMark(painter, option.rect);
    }
    // The inset repeats the dot size of PaintNotInstalledMark plus a gap, so the two have to
    // change together. In a row 18 high the dot is 6 wide and the feature mark moves 10 to the
    // left.
    PaintLackedFeaturesMark(painter, option, index, notInstalled ? qMax(4, option.rect.height() / 3) + 4 : 0);
}

QSize FontListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // As QStyledItemDelegate sizes a row, without asking its colour: rows that are not painted
    // are sized too, and the colour needs the row's mark.
    QStyleOptionViewItem sized(option);
    sized.index = index;
    // Only text and check box are counted. If data comes to answer a role that changes a row's
    // size, such as an icon or a font, it has to be added here too.
    sized.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    sized.text = displayText(index.data(Qt::DisplayRole), sized.locale);
    sized.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &sized, QSize(), widget);
}

void FontListDelegate::PaintNotInstalledMark(QPainter *painter, const QRect &row)
{
    // A third of the row's height but at least 4, so that it stays visible in low rows: 18 gives
    // 6, 9 gives 4.
    const int size = qMax(4, row.height() / 3);
    const QRect mark(row.right() - size - 3, row.center().y() - size / 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(NotInstalledMarkColor());
    painter->drawEllipse(mark);
    painter->restore();
}
