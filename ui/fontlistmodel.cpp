#include "ui/fontlistmodel.h"

#include "fonts/fontfeatures.h"
#include "ui/listtexts.h"

#include <QPainter>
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
        return WithLackedFeatures(row, row.toolTip);
    case MissingRole:
        return Missing(row);
    case JapaneseRole:
        return row.details.japanese;
    case OtherNamesRole:
        return row.details.otherNames;
    case StylesRole:
        return row.details.styles;
    case LackedFeaturesRole:
        return LackedPageFeatures(row);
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

namespace {

// A filled dot at the end of a ticked row whose face lacks features the page is set with.
void PaintLackedFeaturesMark(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (index.data(Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked ||
        index.data(FontListModel::LackedFeaturesRole).toStringList().isEmpty())
        return;
    const int size = qMax(4, qMin(10, option.rect.height() - 6));
    const QRect dot(option.rect.right() - 3 - size, option.rect.center().y() - size / 2, size, size);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kLackedFeaturesMark);
    painter->drawEllipse(dot);
    painter->restore();
}

} // namespace

void FontListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem marked(option);
    if (index.data(FontListModel::MissingRole).toBool())
        marked.palette.setColor(QPalette::Text, option.palette.color(QPalette::Disabled, QPalette::Text));
    QStyledItemDelegate::paint(painter, marked, index);
    PaintLackedFeaturesMark(painter, option, index);
}
