#include "fixturefonts.h"
#include "fonts/interpose/fallbackcut.h"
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

        before = QtFallbackQueries();
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        QCOMPARE(QtFallbackQueries() - before, 0);
    }
};

GLYVANTA_TEST_MAIN(EngineStartTest, QApplication, PrepareHtmlView(); UseFixtureFonts())
#include "tst_enginestart.moc"
