// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain.h"
#include "ui/fontlistmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

ListedFamily Family(const QString &name, const QString &characters, bool japanese)
{
    return ListedFamily{FamilyDetails{name, {}, {QStringLiteral("Regular")}, japanese}, characters};
}

// Counts the questions whether a family is meant for Japanese; those named in `meant` are.
class CountingSource : public ListFontSource
{
public:
    CountingSource(QList<ListedFamily> families, QStringList meant)
        : ListFontSource(std::move(families)), m_meant(std::move(meant))
    {
    }
    bool MeantForJapanese(const QString &family) const override
    {
        ++asked;
        return m_meant.contains(family);
    }
    mutable std::atomic<int> asked{0};

private:
    QStringList m_meant;
};

// Holds every answer until let go (or for ten seconds): a list asked at once would still be
// waiting when the call returns.
class HeldSource : public CountingSource
{
public:
    using CountingSource::CountingSource;
    bool MeantForJapanese(const QString &family) const override
    {
        Hold();
        return CountingSource::MeantForJapanese(family);
    }
    std::optional<FaceCoverage> SetCoverage(const QString &family) const override
    {
        Hold();
        return CountingSource::SetCoverage(family);
    }
    mutable std::atomic<bool> letGo{false};
    mutable std::atomic<int> answered{0};

private:
    void Hold() const
    {
        for (int i = 0; i < 1000 && !letGo; ++i)
            QThread::msleep(10);
        ++answered;
    }
};

QList<ListedFamily> Families()
{
    return {Family(QStringLiteral("Latin"), QStringLiteral("Aa"), false),
            Family(QStringLiteral("明朝"), QStringLiteral("Aaあ漢"), true),
            Family(QStringLiteral("Chinese Song"), QStringLiteral("Aaあ漢"), true),
            Family(QStringLiteral("Tab\tName"), QStringLiteral("Aaあ"), false),
            Family(QStringLiteral("Kana"), QStringLiteral("あ"), true)};
}

QStringList Names(const QAbstractItemModel &model, int role = FontListModel::NameRole)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(role).toString();
    return names;
}

// Both models with Qt's model tester watching every change, as the window has them.
struct Models
{
    CountingSource source{Families(), {QStringLiteral("明朝"), QStringLiteral("Kana")}};
    FontListModel rows{source};
    FontFilterModel shown{&rows};
    QAbstractItemModelTester rowsTester{&rows, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester shownTester{&shown, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

}  // namespace

class FontListModelTest : public QObject
{
    Q_OBJECT
private slots:
    // Every change the window makes, under QAbstractItemModelTester.
    void modelsKeepQtsRules()
    {
        Models m;
        m.rows.SetNames({QStringLiteral("Latin"), QStringLiteral("Kana")});
        QCOMPARE(m.shown.rowCount(), 2);
        m.rows.InsertNames({QStringLiteral("Latin"), QStringLiteral("明朝"), QStringLiteral("Chinese Song"),
                            QStringLiteral("Kana"), QStringLiteral("Tab\tName")});
        m.rows.SetSample(QStringLiteral("あ"));
        QVERIFY(m.rows.setData(m.rows.index(1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!m.rows.setData(m.rows.index(1), QStringLiteral("x"), Qt::EditRole));
        m.shown.SetFilter(QString(), true);
        QCOMPARE(Names(m.shown), (QStringList{QStringLiteral("明朝"), QStringLiteral("Kana")}));
        m.shown.SetFilter(QString(), false);
        m.rows.UntickAll();
        m.rows.Refresh(0);
        m.rows.SetPageFeatures({QStringLiteral("palt")});
        m.rows.SetNames({});
        QCOMPARE(m.shown.rowCount(), 0);
        QVERIFY(!QTest::currentTestFailed());
    }

    // The font's own name through a role of its own; what is shown may differ, and the list is
    // not edited, so it has no edit role.
    void theRealNameHasARoleOfItsOwn()
    {
        Models m;
        m.rows.SetNames({QStringLiteral("Tab\tName"), QStringLiteral("Latin")});
        QCOMPARE(Names(m.rows), (QStringList{QStringLiteral("Tab\tName"), QStringLiteral("Latin")}));
        QCOMPARE(Names(m.rows, Qt::DisplayRole),
                 (QStringList{QStringLiteral("Tab\u2409Name"), QStringLiteral("Latin")}));
        QCOMPARE(FontListModel::NameRole, int(Qt::UserRole));
        QVERIFY(!m.rows.index(0).data(Qt::EditRole).isValid());
        QCOMPARE(m.shown.index(0, 0).data(FontListModel::NameRole).toString(), QStringLiteral("Tab\tName"));
    }

    void rowsLackingCharactersAreGrey_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QStringList>("grey");
        QTest::newRow("no sample yet") << QString() << QStringList();
        QTest::newRow("kana") << QStringLiteral("あ") << QStringList{QStringLiteral("Latin")};
        QTest::newRow("kanji") << QStringLiteral(
            "漢") << QStringList{QStringLiteral("Latin"), QStringLiteral("Tab\tName"), QStringLiteral("Kana")};
        QTest::newRow("Latin") << QStringLiteral("a") << QStringList{QStringLiteral("Kana")};
    }

    // The muted text colour through Qt::ForegroundRole, which any view and delegate draw; said
    // again when the sample changes.
    void rowsLackingCharactersAreGrey()
    {
        QFETCH(QString, sample);
        QFETCH(QStringList, grey);
        Models m;
        QStringList names;
        for (const ListedFamily &family : Families())
            names << family.details.name;
        m.rows.SetNames(names);
        QSignalSpy changed(&m.rows, &QAbstractItemModel::dataChanged);
        if (!sample.isNull()) {
            m.rows.SetSample(sample);
            QCOMPARE(changed.size(), 1);
            QVERIFY(changed[0][2].value<QList<int>>().contains(Qt::ForegroundRole));
        }
        const QColor muted = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        QStringList greyRows;
        for (int row = 0; row < m.rows.rowCount(); ++row) {
            const QVariant foreground = m.rows.index(row).data(Qt::ForegroundRole);
            if (!foreground.isValid())
                continue;
            QCOMPARE(foreground.value<QBrush>().color(), muted);
            greyRows << m.rows.Name(row);
        }
        QCOMPARE(greyRows, grey);
    }

    // Whether a row is meant for Japanese is asked once a row, and never of a family that does
    // not support Japanese, however often the row, the role and the filter ask.
    void theJapaneseFactIsAskedOnce()
    {
        Models m;
        QStringList names;
        for (const ListedFamily &family : Families())
            names << family.details.name;
        m.rows.SetNames(names);
        for (int pass = 0; pass < 3; ++pass) {
            QCOMPARE(m.rows.index(1).data(FontListModel::JapaneseRole).toBool(), true);
            QCOMPARE(m.rows.Japanese(0), false);
            QCOMPARE(m.rows.Japanese(2), false);
        }
        QCOMPARE(m.source.asked.load(), 2);  // 明朝, Chinese Song
        m.shown.SetFilter(QString(), true);
        m.shown.SetFilter(SearchKey(QStringLiteral("Kana")), true);
        QCOMPARE(m.source.asked.load(), 3);  // and Kana, once
        QCOMPARE(Names(m.shown), QStringList{QStringLiteral("Kana")});
    }

    // Past BackgroundFrom() unknown rows, switching a filter on returns at once; the rows come
    // in while the window runs, the filter and Counted() following them.
    void rowsAreAskedWhileTheWindowRuns_data()
    {
        QTest::addColumn<bool>("coverage");
        QTest::newRow("日本語フォントのみ") << false;
        QTest::newRow("a coverage filter") << true;
    }
    void rowsAreAskedWhileTheWindowRuns()
    {
        QFETCH(bool, coverage);
        HeldSource source{Families(), {QStringLiteral("明朝"), QStringLiteral("Kana")}};
        FontListModel rows{source};
        FontFilterModel shown{&rows};
        QAbstractItemModelTester tester{&shown, QAbstractItemModelTester::FailureReportingMode::QtTest};
        QStringList names;
        for (const ListedFamily &family : Families())
            names << family.details.name;
        rows.SetNames(names);
        rows.SetBackgroundFrom(2);
        QSignalSpy counted(&rows, &FontListModel::Counted);
        // Those not known yet are asked (the tester's tooltips have asked some already), and only
        // those that support Japanese are asked the Japanese question.
        int asked = 0;
        for (int row = 0; row < rows.rowCount(); ++row)
            asked += coverage ? !rows.CoverageKnown(row) : !rows.JapaneseKnown(row);
        QVERIFY(asked > 2);
        if (coverage)
            shown.SetCoverageNeed(CoverageNeed::ToLevel2);
        else
            shown.SetFilter(QString(), true);
        QCOMPARE(source.answered.load(), 0);
        QVERIFY(coverage ? rows.CountingCoverage() : rows.CheckingJapanese());
        QCOMPARE(shown.rowCount(), 0);
        source.letGo = true;
        QTRY_VERIFY(!rows.CountingCoverage() && !rows.CheckingJapanese());
        QVERIFY(!counted.isEmpty());
        QCOMPARE(source.answered.load(), asked);
        for (int row = 0; row < rows.rowCount(); ++row)
            QVERIFY(coverage ? rows.CoverageKnown(row) : rows.JapaneseKnown(row));
        if (!coverage)
            QCOMPARE(Names(shown), (QStringList{QStringLiteral("明朝"), QStringLiteral("Kana")}));
        // Asked no more: known rows are not asked again, and a new list is asked anew.
        shown.SetFilter(QString(), !coverage);
        QCOMPARE(source.answered.load(), asked);
        rows.SetNames(names);
        QVERIFY(!rows.CountingCoverage() && !rows.CheckingJapanese());
    }

    void newRowsGoInInRanges_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("ranges");  // "first-last" of each rowsInserted
        const QString a = QStringLiteral("Latin");
        const QString b = QStringLiteral("明朝");
        const QString c = QStringLiteral("Chinese Song");
        const QString d = QStringLiteral("Tab\tName");
        const QString e = QStringLiteral("Kana");
        QTest::newRow("into an empty list")
            << QStringList() << QStringList{a, b, c} << QStringList{QStringLiteral("0-2")};
        QTest::newRow("before, between and after") << QStringList{b, d} << QStringList{a, b, c, e, d}
                                                   << QStringList{QStringLiteral("0-0"), QStringLiteral("2-3")};
        QTest::newRow("at the end") << QStringList{a, b} << QStringList{a, b, c, d, e}
                                    << QStringList{QStringLiteral("2-4")};
        QTest::newRow("nothing new") << QStringList{a, b} << QStringList{a, b} << QStringList();
    }

    // A run of new names next to each other is one insertion, and the ticks stay with their rows.
    void newRowsGoInInRanges()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, ranges);
        Models m;
        m.rows.SetNames(before);
        if (!before.isEmpty())
            QVERIFY(m.rows.setData(m.rows.index(int(before.size()) - 1), Qt::Checked, Qt::CheckStateRole));
        QSignalSpy inserted(&m.rows, &QAbstractItemModel::rowsInserted);
        m.rows.InsertNames(after);
        QStringList seen;
        for (const QList<QVariant> &signal : inserted)
            seen << QStringLiteral("%1-%2").arg(signal[1].toInt()).arg(signal[2].toInt());
        QCOMPARE(seen, ranges);
        QCOMPARE(Names(m.rows), after);
        QCOMPARE(Names(m.shown), after);
        for (int row = 0; row < m.rows.rowCount(); ++row)
            QCOMPARE(m.rows.IsTicked(row), !before.isEmpty() && m.rows.Name(row) == before.last());
    }
};

GLYVANTA_TEST_MAIN(FontListModelTest, QApplication, )
#include "tst_fontlistmodel.moc"
