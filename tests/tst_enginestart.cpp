// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/interpose/fallbackcut.h"
#include "fonts/interpose/startanswers.h"
#include "testmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QWebEngineProfile>

#include <future>
#include <memory>

// The engine asks for its default families once a process, with the first profile: this test
// must be the only one of its process that makes a profile.
class EngineStartTest : public QObject
{
    Q_OBJECT
private slots:
    void firstProfileFindsItsDefaultFamiliesResolved()
    {
        const QList<QFont::StyleHint> hints = EngineStyleHints();
        int before = QtFallbackQueries();
        // On another thread, as the window does while it is made.
        std::async(std::launch::async, [&] {
            for (const QFont::StyleHint hint : hints)
                ResolveDefaultFamily(hint);
        }).wait();
        QCOMPARE(QtFallbackQueries() - before, int(hints.size()));  // each one a search of its own
        // Qt asked exactly what was asked ahead for it: the list of every font and each sort.
        QCOMPARE(EarlyAnswersTaken(), 1 + int(hints.size()));

        before = QtFallbackQueries();
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        QCOMPARE(QtFallbackQueries() - before, 0);
    }
};

GLYVANTA_TEST_MAIN(EngineStartTest, QApplication, PrepareHtmlView(); UseFixtureFonts(); AskAheadForQt())
#include "tst_enginestart.moc"
