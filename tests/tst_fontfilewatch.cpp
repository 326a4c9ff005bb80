// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixturefonts.h"
#include "fonts/fontfilewatch.h"
#include "fonts/openedfonts.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two versions of one family whose squares differ in width, and another family.
QList<FixtureFamily> Families()
{
    // The position in this list is the number Fixture() puts into the file name, so the order
    // matters: 0 is the family Watched lists as installed, 1 and 2 are the versions of Watch Box,
    // 3 is Watch Other.
    QList<FixtureFamily> families{
        {QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}}};
    for (const char *name : {"Watch Box", "Watch Box", "Watch Other"}) {
        FixtureFamily file{QString::fromLatin1(name), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, {}};
        file.installed = false;
        families.append(file);
    }
    // The versions are what tells the two files apart: State() reads them back as "Version 1.000"
    // and "Version 2.000".
    families[1].version = QStringLiteral("1");
    families[2].version = QStringLiteral("2");
    return families;
}

// The number is padded with zeros to three digits: index 2 gives fixture002-0.ttf.
QString Fixture(int index)
{
    return FixtureFilesDirectory() + QStringLiteral("/fixture%1-0.ttf").arg(index, 3, 10, QLatin1Char('0'));
}

QByteArray Bytes(int index)
{
    return ReadAll(Fixture(index));
}

// Both versions carry this family name, so either can stand behind the same row. Watch Other does
// not, so it cannot.
const QString kRow = QStringLiteral("Watch Box");

// What is done to the watched file.
bool Do(const QString &action, const QString &path)
{
    // The new file is written in the same folder because rename() works only within one file
    // system. It replaces the old file in one step, so a reader meets the old bytes or the new
    // ones, not a mixture.
    const QString beside = path + QStringLiteral(".new");
    if (action == QLatin1String("rename v1") || action == QLatin1String("rename v2"))
        return WriteAll(beside, Bytes(action.endsWith(QLatin1Char('1')) ? 1 : 2))
            && ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
    // The same file is emptied and filled again, so a reader may meet it empty or partly written
    // in between. What is still buffered is written when the QFile goes out of scope, before the
    // caller goes on.
    if (action == QLatin1String("in place v1") || action == QLatin1String("in place v2")) {
        QFile file(path);
        const QByteArray bytes = Bytes(action.endsWith(QLatin1Char('1')) ? 1 : 2);
        return file.open(QIODevice::ReadWrite) && file.resize(0) && file.write(bytes) == bytes.size();
    }
    // Leaves the first half of version 2 in the file until a later action replaces it.
    if (action == QLatin1String("half v2")) {
        QFile file(path);
        const QByteArray bytes = Bytes(2).left(Bytes(2).size() / 2);
        return file.open(QIODevice::ReadWrite) && file.resize(0) && file.write(bytes) == bytes.size();
    }
    // A whole, readable font, but of a family the row does not name.
    if (action == QLatin1String("other font"))
        return WriteAll(beside, Bytes(3))
            && ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
    if (action == QLatin1String("text"))
        return WriteAll(beside, "not a font\n")
            && ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
    if (action == QLatin1String("remove"))
        return QFile::remove(path);
    // A misspelt action fails the caller's QVERIFY and does not pass as a change that did nothing.
    return false;
}

// What the row shows: the version drawn ("v1", "v2"), greyed ("lost"), or the version kept with
// what the file holds now ("v1, incomplete", "v1, not a font").
QString State(const OpenedFontSource &source)
{
    // A lost row is settled first, before its faces are looked at: the flag tells a file that
    // holds other fonts from one that is gone or unreadable.
    if (const std::optional<FontSource::LostFile> lost = source.Lost(kRow))
        return lost->changed ? QStringLiteral("other fonts") : QStringLiteral("lost");
    const QList<FaceFacts> faces = source.Faces(kRow);
    if (faces.size() != 1)
        return QStringLiteral("%1 faces").arg(faces.size());
    // The version is what the copy drawn holds, not what the row says.
    const QString drawn = faces.front().drawnFile.isEmpty() ? faces.front().file : faces.front().drawnFile;
    // The bytes are read anew, apart from what the source remembers. After "half v2" the watched
    // file is cut short, yet the copy drawn must still read as version 1.
    FontFileReading reading;
    FontFileReader().Read(drawn, reading);
    if (reading.faces.size() != 1)
        return QStringLiteral("the drawn file does not read");
    // A copy made for drawing has a family name of its own, and the name inside the copy must be
    // the one the source gives out. An empty drawnFamily means there is no copy to check.
    if (!faces.front().drawnFamily.isEmpty() && reading.faces.front().family != faces.front().drawnFamily)
        return QStringLiteral("the copy is named %1").arg(reading.faces.front().family);
    QString state = reading.faces.front().version == QLatin1String("Version 1.000") ? QStringLiteral("v1")
        : reading.faces.front().version == QLatin1String("Version 2.000")           ? QStringLiteral("v2")
                                                                                    : reading.faces.front().version;
    // None of the expected states contains "never read", so a usable row without a record of its
    // last reading fails the comparison.
    const std::optional<FontSource::FileRead> read = source.LastRead(kRow);
    if (!read)
        return state + QStringLiteral(", never read");
    // Other values add nothing, so a plain "v1" or "v2" also says that the last reading found
    // neither of these two conditions.
    if (read->now == FontSource::FileNow::Incomplete)
        state += QStringLiteral(", incomplete");
    else if (read->now == FontSource::FileNow::NotAFont)
        state += QStringLiteral(", not a font");
    return state;
}

// Joins a source and a watch as the tests need them: the path is read into the source, the watch
// follows the source's files, and each reading goes back into the source. The members' order
// matters: source is built from installed, and watch is destroyed before the source it reports to.
// The connected lambda holds this, so the object must stay where it was made.
struct Watched
{
    // With drawn false, Recheck is left out and no copy of the first version is made. The row must
    // be added before it is rechecked, and the files to watch are known only after the adding.
    Watched(const QString &path, bool drawn = true) : source(installed)
    {
        source.Add(ReadFontPaths({path}).faces);
        // As the window asks before it draws the row.
        if (drawn)
            source.Recheck(kRow);
        // As the window takes them: the copies made with the reading.
        watch.SetPreparation(&OpenedFontSource::CopiesFor);
        // Readings are counted even when they change nothing in the source, which lets the tests
        // bound how often the file is read.
        QObject::connect(&watch, &FontFileWatch::Read, [this](const FontFileWatch::Reading &read) {
            ++readings;
            source.TakeReading(read.path, read.state, read.reading, read.copies);
        });
        watch.Watch(source.OpenedFiles());
    }
    // Watch Box is not listed here, so the row comes from the opened file alone.
    ListFontSource installed{QStringList{"Fixture Latin"}};
    OpenedFontSource source;
    FontFileWatch watch;
    int readings = 0;
};

}  // namespace

// Each test copies version 1 to box.ttf in a temporary folder, opens it through Watched and
// changes it with Do(). The watch reports while the event loop runs, so most results are awaited
// with QTRY_COMPARE, which runs the loop until the value matches or time runs out. A plain
// comparison straight after a change could still see the old state.
class FontFileWatchTest : public QObject
{
    Q_OBJECT
private slots:
    void aChangedFileIsReadAgain_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");  // what the row shows after the first change
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        QTest::newRow("renamed over") << "rename v2"
                                      << "v2"
                                      << "rename v1"
                                      << "v1";
        QTest::newRow("rewritten in place") << "in place v2"
                                            << "v2"
                                            << "in place v1"
                                            << "v1";
        // The row keeps drawing version 1 while the file is cut short, and moves on when the file
        // is whole again.
        QTest::newRow("half written, then whole") << "half v2"
                                                  << "v1, incomplete"
                                                  << "in place v2"
                                                  << "v2";
        QTest::newRow("removed, then restored") << "remove"
                                                << "lost"
                                                << "rename v2"
                                                << "v2";
        QTest::newRow("replaced by a text file") << "text"
                                                 << "v1, not a font"
                                                 << "rename v2"
                                                 << "v2";
        // Once the file has held another family, the row does not come back, even when Watch Box
        // returns to the same path. A removed file is different: its row recovers.
        QTest::newRow("replaced by other fonts") << "other font"
                                                 << "other fonts"
                                                 << "rename v2"
                                                 << "other fonts";
    }

    void aChangedFileIsReadAgain()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, second);
        QFETCH(QString, last);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("box.ttf"));
        QVERIFY(WriteAll(path, Bytes(1)));
        Watched w(path);
        QCOMPARE(State(w.source), QStringLiteral("v1"));
        // One file is watched, under the path it was opened by.
        QCOMPARE(w.watch.Files(), QStringList{path});
        QVERIFY(Do(first, path));
        QTRY_COMPARE(State(w.source), then);
        QVERIFY(Do(second, path));
        QTRY_COMPARE(State(w.source), last);
    }

    void aFileChangingAllTheTimeIsShownOnceStill()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("box.ttf"));
        QVERIFY(WriteAll(path, Bytes(1)));
        Watched w(path);
        // A hundred changes a second for a second, the event loop running between them.
        QElapsedTimer storm;
        storm.start();
        // Rounds divisible by three write half a file, the other odd ones version 1, the other
        // even ones version 2: half, v1, v2, half, v2, v1, and so on.
        int changes = 0;
        while (storm.elapsed() < 1000) {
            QVERIFY(Do(changes % 3 == 0  ? QStringLiteral("half v2")
                           : changes % 2 ? QStringLiteral("rename v1")
                                         : QStringLiteral("rename v2"),
                       path));
            // Counted, because writing takes time too and the loop may make fewer than a hundred
            // rounds. The check at the end is a ratio: with 80 changes, 19 readings pass (76 < 80)
            // and 20 do not.
            ++changes;
            QTest::qWait(10);
        }
        // The storm may stop at any of the three changes, so one more sets a known end.
        QVERIFY(Do(QStringLiteral("rename v2"), path));
        QTRY_COMPARE(State(w.source), QStringLiteral("v2"));
        // One reading for many changes.
        QVERIFY2(w.readings * 4 < changes,
                 qPrintable(QStringLiteral("%1 readings for %2 changes").arg(w.readings).arg(changes)));
    }

    void aRowNeverDrawnTakesTheNewFileAsItIs()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("box.ttf"));
        QVERIFY(WriteAll(path, Bytes(1)));
        Watched w(path, false);
        QVERIFY(Do(QStringLiteral("rename v2"), path));
        // What the row says, not what the file holds: the row is drawn from the file.
        QTRY_COMPARE(w.source.Faces(kRow).value(0).version, QStringLiteral("Version 2.000"));
        // With no copy, State() reads the watched file itself.
        QCOMPARE(State(w.source), QStringLiteral("v2"));
        // No copy: nothing drew the first version.
        QCOMPARE(w.source.Faces(kRow).value(0).drawnFile, QString());
        QCOMPARE(w.source.Faces(kRow).value(0).drawnFamily, QString());
        // Drawn once its file went bad, it is drawn in what was read.
        QVERIFY(Do(QStringLiteral("text"), path));
        // LastRead is awaited here, not State(): without a copy State() would open the file, which
        // is now text, and say that it does not read.
        QTRY_COMPARE(w.source.LastRead(kRow).value_or(FontSource::FileRead{}).now, FontSource::FileNow::NotAFont);
        // The first Recheck of this row has to make the copy from version 2 as it was last read,
        // since the file no longer holds a font. It therefore reports a change and one font added.
        const OpenedFontSource::Rechecked drawn = w.source.Recheck(kRow);
        QVERIFY(drawn.usable && drawn.changed);
        QCOMPARE(drawn.added.usable.size(), 1);
        QVERIFY(!w.source.Faces(kRow).value(0).drawnFamily.isEmpty());
        QCOMPARE(State(w.source), QStringLiteral("v2, not a font"));
    }

    void aRowNeverDrawnWhoseFileWentBadIsGreyed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("box.ttf"));
        QVERIFY(WriteAll(path, Bytes(1)));
        Watched w(path, false);
        // Nothing kept what it was read from.
        QVERIFY(Do(QStringLiteral("half v2"), path));
        // A drawn row would show "v1, incomplete" here. This one has no copy to fall back on, so
        // it is lost.
        QTRY_COMPARE(State(w.source), QStringLiteral("lost"));
        QVERIFY(!w.source.Recheck(kRow).usable);
        // The font had an A, but a lost row claims no characters at all.
        QVERIFY(!w.source.HasAllCharacters(kRow, QStringLiteral("A")));
        QVERIFY(Do(QStringLiteral("in place v2"), path));
        // Being lost for this reason is not final: a whole file at the same path brings the row
        // back with the new version.
        QTRY_COMPARE(w.source.Faces(kRow).value(0).version, QStringLiteral("Version 2.000"));
        QCOMPARE(State(w.source), QStringLiteral("v2"));
        QVERIFY(w.source.Recheck(kRow).usable);
    }

    void aRowDrawnBeforeTheWatchReadsItReadsTheFileItself()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("box.ttf"));
        QVERIFY(WriteAll(path, Bytes(1)));
        Watched w(path);
        // No event loop runs between this change and the Recheck below, so the source has to look
        // at the file itself.
        QVERIFY(Do(QStringLiteral("half v2"), path));
        // Asked before it is drawn: the version read stays, marked, and the row may be used.
        const OpenedFontSource::Rechecked half = w.source.Recheck(kRow);
        QVERIFY(half.usable);
        QCOMPARE(State(w.source), QStringLiteral("v1, incomplete"));
        QVERIFY(Do(QStringLiteral("in place v2"), path));
        // Version 2 is whole now, so the row changes over to it, and one font is added for drawing
        // it.
        const OpenedFontSource::Rechecked whole = w.source.Recheck(kRow);
        QVERIFY(whole.usable && whole.changed);
        QCOMPARE(whole.added.usable.size(), 1);
        QCOMPARE(State(w.source), QStringLiteral("v2"));
        // The watch then finds nothing new.
        const int readings = w.readings;
        // Gives the watch time to report the two changes the source already knows of. One late
        // reading is allowed, a second is not.
        QTest::qWait(500);
        QCOMPARE(State(w.source), QStringLiteral("v2"));
        QVERIFY(w.readings <= readings + 1);
    }
};

// The fixture files must exist before a test asks for their bytes, so they are set up from the
// same list that numbers them.
GLYVANTA_TEST_MAIN(FontFileWatchTest, QCoreApplication, UseFixtureFonts(Families()))
#include "tst_fontfilewatch.moc"
