// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfinding.h"
#include "fonts/fontsource.h"

#include <QAbstractListModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <memory>
#include <vector>

// What the coverage filter asks of a row's regular face: nothing, every 常用漢字, the JIS X 0208
// kanji of both levels, or the kanji of all four JIS levels.
// JoyoPermitted: every 常用漢字, in its official form or its permitted one (剝 or 剥).
enum class CoverageNeed { None, Joyo, ToLevel2, ToLevel4, JoyoPermitted };

bool MeetsNeed(const FaceCoverage &coverage, CoverageNeed need);

// The tooltip with the coverage line put after the row's own lines, before its faces' lines.
QString WithCoverageLine(const QString &toolTip, const QString &line, qsizetype faceLines);

// The font list's rows: a name each (the font's own as NameRole, as shown as DisplayRole), its
// facts, its tick; a row whose face lacks characters of the sample has the muted text colour as
// its ForegroundRole. Marks and tooltips are made for the rows that are asked about (the ones
// shown), and kept until the sample changes.
class FontListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole,  // QString: the font's own name
        MissingRole,  // bool: the sample has characters the row's face lacks
        JapaneseRole,  // bool: supports Japanese text and is meant for it
        OtherNamesRole,  // QStringList
        StylesRole,  // QStringList
        NotInstalledRole,  // bool: opened from a file, not installed
        LackedFeaturesRole,  // QStringList: page features the row's face does not have
        FileKeptRole,  // bool: its file is no font now, the version read is drawn
    };

    FontListModel(const FontSource &fonts, QObject *parent = nullptr);
    ~FontListModel() override;
    void SetNames(const QStringList &names);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString Name(int row) const { return m_rows[std::size_t(row)].details.name; }
    bool IsTicked(int row) const { return m_rows[std::size_t(row)].ticked; }
    const FamilySearch &Search(int row) const { return m_rows[std::size_t(row)].search; }
    // Every tick taken off, without a Ticked signal for any row.
    void UntickAll();
    // The rows of these names ticked, again without a Ticked signal.
    void TickNames(const QStringList &names);
    // The rows of these names ticked and every other row not, without a Ticked signal.
    void SetTicks(const QStringList &names);
    // The characters the marks are for; nothing is done when they are the same.
    void SetSample(const QString &characters);
    // What the row's regular face covers, asked of the font source once; null where unknown.
    // Without its variation sequences where only the sets are wanted.
    const FaceCoverage *Coverage(int row, bool withSequences = true) const;
    // The sets covered of every row not yet known, asked on the threads of the global pool: at
    // once for up to BackgroundFrom() rows, else while the window runs, Counted() said as rows
    // become known (CountingCoverage() meanwhile).
    void CountAllCoverage();
    bool CountingCoverage() const { return m_countingCoverage != nullptr; }
    // Whether the row supports Japanese and is meant for it, asked once.
    bool Japanese(int row) const;
    bool JapaneseKnown(int row) const { return m_rows[std::size_t(row)].japanese != Mark::Unknown; }
    bool CoverageKnown(int row) const { return m_rows[std::size_t(row)].coverageAsked; }
    // Every row not yet known, as CountAllCoverage does it.
    void CheckAllJapanese();
    bool CheckingJapanese() const { return m_checkingJapanese != nullptr; }
    // More unknown rows than this are asked while the window runs (a moment each at tens of
    // thousands of rows).
    void SetBackgroundFrom(int rows) { m_backgroundFrom = rows; }
    int BackgroundFrom() const { return m_backgroundFrom; }
    QList<FaceFacts> Faces(int row) const { return m_fonts.Faces(Name(row)); }
    // The rows of the names not in the list yet, each at its place in names (which keeps the
    // rows' order); the ticks stay.
    void InsertNames(const QStringList &names);
    // The row's facts are asked again (its mark and tooltip).
    void Refresh(int row);
    // The OpenType features the page is set with, as AppliedFeatures gives them.
    void SetPageFeatures(const QStringList &applied);

signals:
    // A row's tick was changed through setData (by the user, through the view).
    void Ticked(int row, bool ticked);
    // Rows became known while the window ran (a tenth of a second's worth, or the last).
    void Counted();

private:
    enum class Mark : signed char { Unknown, Covered, Missing };
    struct Row
    {
        FamilyDetails details;
        FamilySearch search;
        bool ticked = false;
        mutable Mark mark = Mark::Unknown;
        mutable QString toolTip;
        // Covered: supports Japanese and is meant for it; the one place the model keeps it (a
        // row that does not support it is Missing from the start).
        mutable Mark japanese = Mark::Unknown;
        mutable bool coverageAsked = false;
        mutable bool sequencesCounted = false;  // the coverage has its variation sequences
        mutable std::shared_ptr<const FaceCoverage> coverage;
    };
    // Asked on the pool for the rows at `rows`; answered in the window's thread, where the rows
    // are written. Dropped when the rows change.
    template <typename Answer, typename Ask, typename Write>
    void AskInBackground(std::unique_ptr<QObject> &running, std::vector<int> rows, Ask ask, Write write);
    void StopAsking();
    Row MakeRow(const QString &name) const;
    bool Missing(const Row &row) const;
    QStringList LackedPageFeatures(const Row &row) const;
    QString WithLackedFeatures(const Row &row, const QString &toolTip) const;

    const FontSource &m_fonts;
    std::vector<Row> m_rows;
    QString m_sample;
    bool m_sampleSet = false;
    QStringList m_pageFeatures;
    int m_backgroundFrom = 2000;
    std::unique_ptr<QObject> m_countingCoverage;  // the watcher of a count under way
    std::unique_ptr<QObject> m_checkingJapanese;
    QTimer *m_countedLater = nullptr;
};

// The rows shown for the typed text and the Japanese-only switch, in the model's order.
class FontFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit FontFilterModel(FontListModel *rows, QObject *parent = nullptr);
    void SetFilter(const QString &typedKey, bool japaneseOnly);
    // Every row's coverage is counted when a need is first set.
    void SetCoverageNeed(CoverageNeed need);
    CoverageNeed Need() const { return m_need; }
    bool Filtering() const { return !m_typedKey.isEmpty() || m_japaneseOnly || m_need != CoverageNeed::None; }
    FontListModel *Rows() const { return m_rows; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    FontListModel *m_rows;
    QString m_typedKey;
    bool m_japaneseOnly = false;
    CoverageNeed m_need = CoverageNeed::None;
};

// The colour of the dot on a ticked row whose face lacks features the page is set with.
inline const QColor kLackedFeaturesMark(0xE0, 0x7A, 0x00);

// Draws the row (in its ForegroundRole's colour), and that dot.
class FontListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Sized without the colour, so that the mark is asked only of the rows painted.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A dot at the row's end for a font opened from a file and not installed.
    static void PaintNotInstalledMark(QPainter *painter, const QRect &row);
    static QColor NotInstalledMarkColor() { return QColor(0x1E, 0x70, 0xD8); }
    // A ring there instead, for a row whose file is no font now (or not whole yet).
    static QColor FileKeptMarkColor() { return QColor(0xE0, 0x6C, 0x00); }
};
