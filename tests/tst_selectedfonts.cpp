// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/selectedfonts.h"
#include "testmain.h"

#include <QCoreApplication>

namespace {

// A script of ticks: "+name" ticks, "-name" unticks.
FontSelection Run(const QStringList &script)
{
    FontSelection table;
    for (const QString &step : script)
        ApplyFontCheck(table, step.mid(1), step.startsWith(QLatin1Char('+')));
    return table;
}

// Numbers run from 1 to count, so Ticks(200) ticks F1 to F200 and Ticks(201) adds F201, one tick
// too many for the 200 slots.
QStringList Ticks(int count, const QString &prefix = QStringLiteral("F"))
{
    QStringList script;
    for (int i = 1; i <= count; ++i)
        script << QStringLiteral("+%1%2").arg(prefix).arg(i);
    return script;
}

// Drops empty names from the end only. A gap inside the run stays in the list: slots A, empty, C
// come out as three entries, so a comparison with {"A", "C"} fails instead of hiding the gap.
QStringList Occupied(const FontSelection &table)
{
    QStringList names;
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        names << table[i];
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// Both ends are included, and a from above to gives an empty list. Names(1, 4) + Names(6, 200) is
// thus 199 names, F1 to F200 without F5.
QStringList Names(int from, int to, const QString &prefix = QStringLiteral("F"))
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("%1%2").arg(prefix).arg(i);
    return names;
}

}  // namespace

class SelectedFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void applyFontCheck_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("ticks fill slots in order") << QStringList{"+A", "+B", "+C"} << QStringList{"A", "B", "C"};
        QTest::newRow("201st tick stores nothing") << Ticks(201) << Names(1, 200);
        // F6 moves from slot 6 to slot 5 and so on up to F200, which ends in slot 199.
        QTest::newRow("untick slot 5 of 200 moves the rest down")
            << Ticks(200) + QStringList{"-F5"} << Names(1, 4) + Names(6, 200);
        QTest::newRow("after untick of slot 5 the next tick fills slot 200")
            << Ticks(200) + QStringList{"-F5", "+New"} << Names(1, 4) + Names(6, 200) + QStringList{"New"};
        QTest::newRow("untick slot 200 moves nothing") << Ticks(200) + QStringList{"-F200"} << Names(1, 199);
        // F201 came when the table was full and was not stored, so its untick finds no slot to
        // clear.
        QTest::newRow("untick of a name not held changes nothing")
            << Ticks(201) + QStringList{"-F201"} << Names(1, 200);
        // ApplyFontCheck stores a name again even if it is already held, so X takes slots 2 and 7.
        // The untick takes out the one in slot 2, and the later X moves down to slot 6.
        QTest::newRow("untick a name held twice clears the first copy")
            << QStringList{"+A", "+X", "+B", "+C", "+D", "+E", "+X", "+G", "-X"}
            << QStringList{"A", "B", "C", "D", "E", "X", "G"};
        QTest::newRow("names differing in case are different")
            << QStringList{"+Arial", "+arial", "-ARIAL", "-arial"} << QStringList{"Arial"};
        QTest::newRow("no trimming") << QStringList{"+A ", "-A"} << QStringList{"A "};
        QTest::newRow("untick the first of three renumbers")
            << QStringList{"+A", "+B", "+C", "-A"} << QStringList{"B", "C"};
        QTest::newRow("tick then untick leaves nothing") << QStringList{"+A", "-A"} << QStringList{};
    }

    void applyFontCheck()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        const FontSelection table = Run(script);
        QCOMPARE(Occupied(table), expected);
        QCOMPARE(SelectedFontCount(table), expected.size());
        // Slots are numbered from 1; slot 0 must stay empty whatever the script did.
        QVERIFY(table[0].isEmpty());
    }

    // "!" is クリア, which holds the names; "=" is 再表示 right after it, which shows them again.
    void applyListTick_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("held");

        QTest::newRow("ticks as ApplyFontCheck")
            << QStringList{"+A", "+B", "-A", "+C"} << QStringList{"B", "C"} << false;
        QTest::newRow("clear holds the names") << QStringList{"+A", "+B", "!"} << QStringList{"A", "B"} << true;
        // ApplyListTick itself resets the held flag, which it gets by reference: the first tick
        // after a clear drops the held names and leaves the flag false.
        QTest::newRow("a tick after clear starts anew")
            << QStringList{"+A", "+B", "!", "+C"} << QStringList{"C"} << false;
        QTest::newRow("a held name ticked again is there once")
            << QStringList{"+A", "+B", "!", "+A"} << QStringList{"A"} << false;
        QTest::newRow("redisplay after clear keeps them, a tick then adds")
            << QStringList{"+A", "+B", "!", "=", "+C"} << QStringList{"A", "B", "C"} << false;
        // Unlike with ApplyFontCheck, a list tick of a name already in the table takes no second
        // slot.
        QTest::newRow("a name ticked twice is stored once")
            << QStringList{"+A", "+B", "+A"} << QStringList{"A", "B"} << false;
        QTest::newRow("and its untick leaves nothing of it")
            << QStringList{"+A", "+B", "+A", "-A"} << QStringList{"B"} << false;
        QTest::newRow("an untick after clear starts anew too")
            << QStringList{"+A", "!", "-A"} << QStringList{} << false;
        QTest::newRow("a second clear holds the new names")
            << QStringList{"+A", "!", "+B", "!"} << QStringList{"B"} << true;
        // Without the clear the table would be full and New would be lost; the held names go
        // first, so New lands in slot 1.
        QTest::newRow("201st tick after clear of 200 stores")
            << Ticks(200) + QStringList{"!", "+New"} << QStringList{"New"} << false;
    }

    void applyListTick()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);
        QFETCH(bool, held);
        FontSelection table;
        bool isHeld = false;
        for (const QString &step : script) {
            // Neither mark touches the table; they change just the flag, and the next tick decides
            // what becomes of the names.
            if (step == QLatin1String("!"))
                isHeld = true;
            else if (step == QLatin1String("="))
                isHeld = false;
            else
                ApplyListTick(table, isHeld, step.mid(1), step.startsWith(QLatin1Char('+')));
        }
        QCOMPARE(Occupied(table), expected);
        QCOMPARE(isHeld, held);
    }

    void slotsStayGapless()
    {
        // A long random churn keeps the occupied slots an unbroken run from slot 1.
        FontSelection table;
        // The fixed seed gives the same steps on each run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int step = 0; step < 20000; ++step) {
            seed = seed * 1103515245u + 12345u;
            const QString name = QStringLiteral("N%1").arg((seed >> 8) % 250);
            ApplyFontCheck(table, name, (seed >> 20) % 2 == 0);
            const int count = SelectedFontCount(table);
            // Slot i must be empty exactly when i is above the count: with a count of 3, slots 1
            // to 3 hold names and the rest are empty.
            for (int i = 1; i <= kSelectedFontSlots; ++i)
                QCOMPARE(table[i].isEmpty(), i > count);
        }
    }
};

GLYVANTA_TEST_MAIN(SelectedFontsTest, QCoreApplication, (void)0)
#include "tst_selectedfonts.moc"
