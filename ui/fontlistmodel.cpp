#include "ui/fontlistmodel.h"

#include "ui/fontfiletexts.h"
#include "ui/listtexts.h"

#include <QPainter>
#include <QSet>

#include <QPalette>

FontListModel::FontListModel(const FontSource &fonts, QObject *parent) : QAbstractListModel(parent), m_fonts(fonts)
{
}

void FontListModel::SetNames(const QStringList &names)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(std::size_t(names.size()));
    for (const QString &name : names) {
        Row row;
        row.details = m_fonts.Details(name);
        row.details.name = name;
        row.search = SearchEntry(row.details);
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

int FontListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

bool FontListModel::Missing(const Row &row) const
{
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
    case Qt::EditRole:
        return row.details.name;
    case Qt::CheckStateRole:
        return row.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        if (row.toolTip.isNull())
            row.toolTip = FamilyToolTip(row.details,
                                        Missing(row) ? m_fonts.MissingCharacters(row.details.name, m_sample) : QString(),
                                        m_fonts.Faces(row.details.name));
        if (const QStringList files = m_fonts.FilesNotInstalled(row.details.name); !files.isEmpty())
            row.toolTip += QLatin1Char('\n') + NotInstalledNote(m_fonts.InstallRestricted(row.details.name));
        return row.toolTip;
    case MissingRole:
        return Missing(row);
    case JapaneseRole:
        return row.details.japanese;
    case OtherNamesRole:
        return row.details.otherNames;
    case StylesRole:
        return row.details.styles;
    case NotInstalledRole:
        return !m_fonts.FilesNotInstalled(row.details.name).isEmpty();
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

void FontListModel::UntickAll()
{
    for (Row &row : m_rows)
        row.ticked = false;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void FontListModel::SetSample(const QString &characters)
{
    if (m_sampleSet && characters == m_sample)
        return;
    m_sample = characters;
    m_sampleSet = true;
    for (Row &row : m_rows) {
        row.mark = Mark::Unknown;
        row.toolTip = QString();
    }
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {MissingRole, Qt::ToolTipRole});
}

void FontListModel::InsertNames(const QStringList &names)
{
    QSet<QString> known;
    for (const Row &row : m_rows)
        known.insert(row.details.name);
    std::size_t at = 0;
    for (const QString &name : names) {
        if (known.contains(name)) {
            while (at < m_rows.size() && m_rows[at].details.name != name)
                ++at;
            if (at < m_rows.size())
                ++at;
            continue;
        }
        Row row;
        row.details = m_fonts.Details(name);
        row.details.name = name;
        row.search = SearchEntry(row.details);
        beginInsertRows(QModelIndex(), int(at), int(at));
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::move(row));
        endInsertRows();
        ++at;
        known.insert(name);
    }
}

void FontListModel::Refresh(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[std::size_t(row)].mark = Mark::Unknown;
    m_rows[std::size_t(row)].toolTip = QString();
    emit dataChanged(index(row), index(row), {MissingRole, NotInstalledRole, Qt::ToolTipRole});
}

FontFilterModel::FontFilterModel(FontListModel *rows, QObject *parent) : QSortFilterProxyModel(parent), m_rows(rows)
{
    // Ticks and marks change no row's place: the filter is run when it changes, not on each.
    setDynamicSortFilter(false);
    setSourceModel(rows);
}

void FontFilterModel::SetFilter(const QString &typedKey, bool japaneseOnly)
{
    if (typedKey == m_typedKey && japaneseOnly == m_japaneseOnly)
        return;
    m_typedKey = typedKey;
    m_japaneseOnly = japaneseOnly;
    invalidateFilter();
}

bool FontFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return FamilyShown(m_rows->Search(sourceRow), m_typedKey, m_japaneseOnly);
}

void FontListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem marked(option);
    if (index.data(FontListModel::MissingRole).toBool())
        marked.palette.setColor(QPalette::Text, option.palette.color(QPalette::Disabled, QPalette::Text));
    QStyledItemDelegate::paint(painter, marked, index);
    if (index.data(FontListModel::NotInstalledRole).toBool())
        PaintNotInstalledMark(painter, option.rect);
}

void FontListDelegate::PaintNotInstalledMark(QPainter *painter, const QRect &row)
{
    const int size = qMax(4, row.height() / 3);
    const QRect mark(row.right() - size - 3, row.center().y() - size / 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(NotInstalledMarkColor());
    painter->drawEllipse(mark);
    painter->restore();
}
