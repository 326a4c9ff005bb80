#include "fixturefonts.h"
#include "fonts/fallbacktrim.h"
#include "testmain.h"
#include "ui/htmlview.h"

#include <QApplication>
#include <QWebEngineProfile>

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
        for (const QFont::StyleHint hint : hints)
            ResolveDefaultFamily(hint);
        QCOMPARE(QtFallbackQueries() - before, int(hints.size()));  // each one a search of its own

        before = QtFallbackQueries();
        const std::unique_ptr<QWebEngineProfile> profile(NewComparisonProfile());
        QCOMPARE(QtFallbackQueries() - before, 0);
    }
};

GLYVANTA_TEST_MAIN(EngineStartTest, QApplication, PrepareHtmlView(); UseFixtureFonts())
#include "tst_enginestart.moc"
