// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/nativepath.h"
#include "fonts/fontfiles.h"

#include "fixturefonts.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QThread>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

// Tests the reading of font files from paths: what is told of each face, which problem is given
// for each bad input, how folders are walked, and how a face is copied under another name. Fixture
// fonts are made from FileFixtures() and found again by numbered file names, while damaged files,
// links and odd names are made in a temporary folder for each test. Most tests go through
// ReadFontPaths, which walks the given paths and gathers faces and unopened paths in one result;
// ReadOne goes to the reader directly for a single file. The last line sets up English system
// messages and the fixtures, and both are needed by the expected values.
Q_DECLARE_METATYPE(FontFileProblem)

namespace {

// The place in the returned list is the number in the file name, and the number after the dash is
// the style: fixture003-1.ttf is the Light style of "Files Plain". The collection keeps both
// styles in fixture000.ttc. Putting a family in the middle renumbers those after it and breaks the
// names used in the tests.
QList<FixtureFamily> FileFixtures()
{
    auto notInstalled = [](const QString &name) {
        FixtureFamily family;
        family.family = name;
        family.installed = false;
        return family;
    };
    FixtureFamily collection = notInstalled(QStringLiteral("Files Collection"));
    collection.japaneseName = QStringLiteral("ファイル集");
    collection.coverage = QStringList{QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")};
    collection.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Bold")};
    collection.collection = true;
    collection.fsType = 2;
    // Comes back from the file as "Version 2.500", as 1.25 below comes back as "Version 1.250";
    // families without a version are expected to give an empty text.
    collection.version = QStringLiteral("2.5");
    FixtureFamily woff2 = notInstalled(QStringLiteral("Files Woff2"));
    woff2.flavor = QStringLiteral("woff2");
    FixtureFamily woff = notInstalled(QStringLiteral("Files Woff"));
    woff.flavor = QStringLiteral("woff");
    woff.fsType = 8;
    woff.version = QStringLiteral("1.25");
    FixtureFamily plain = notInstalled(QStringLiteral("Files Plain"));
    plain.styles = QStringList{QStringLiteral("Regular"), QStringLiteral("Light")};
    FixtureFamily bitmap = notInstalled(QStringLiteral("Files Bitmap"));
    bitmap.bitmap = true;
    FixtureFamily installed;
    installed.family = QStringLiteral("Fixture Latin");
    return {collection, woff2, woff, plain, bitmap, installed};
}

QString Fixture(const QString &name)
{
    return FixtureFilesDirectory() + QLatin1Char('/') + name;
}

// Names, sizes and times of everything under a folder, to show that reading wrote nothing.
QStringList Tree(const QString &folder)
{
    QStringList entries;
    // System is needed for fifos and dangling links to be listed at all. Links to folders are not
    // followed, so a link loop cannot keep the listing going.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link gets -1 because size() would tell the size of the file it points to.
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(it.filePath())
                           .arg(info.isSymLink() ? -1 : info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // QDirIterator promises no order, and two listings are compared as whole lists.
    entries.sort();
    return entries;
}

// Skips the walk over folders, so a test sees what the reader itself makes of one path.
FontFileReading ReadOne(const QString &path)
{
    FontFileReading reading;
    FontFileReader().Read(path, reading);
    return reading;
}

}  // namespace

// Each slot ending in _data gives the rows for the slot of the same name, which Qt Test runs once
// for each row.
class TestFontFiles : public QObject
{
    Q_OBJECT

private slots:
    // The fonts this process added stay in fontconfig's configuration, whose patterns a leak
    // checker cannot follow.
    void cleanupTestCase() { FcConfigAppFontClear(nullptr); }

    // The index serves both as the place in the list of faces read and as the face's number within
    // its file, which is why only the collection has a row with 1. An fsType of 4 is what a
    // fixture has when FileFixtures() sets none.
    void facesOfEachFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("faceCount");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("japaneseFamily");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("fsType");
        QTest::addColumn<bool>("japanese");
        const auto ttc = int(FontFileFormat::Collection);
        QTest::newRow("collection, first face") << "fixture000.ttc" << 0 << 2 << ttc << "Files Collection"
                                                << "ファイル集"
                                                << "Regular" << 400 << "Version 2.500" << 2 << true;
        QTest::newRow("collection, second face") << "fixture000.ttc" << 1 << 2 << ttc << "Files Collection"
                                                 << "ファイル集"
                                                 << "Bold" << 700 << "Version 2.500" << 2 << true;
        QTest::newRow("woff2") << "fixture001-0.woff2" << 0 << 1 << int(FontFileFormat::Woff2) << "Files Woff2"
                               << ""
                               << "Regular" << 400 << "" << 4 << false;
        QTest::newRow("woff") << "fixture002-0.woff" << 0 << 1 << int(FontFileFormat::Woff) << "Files Woff"
                              << ""
                              << "Regular" << 400 << "Version 1.250" << 8 << false;
        QTest::newRow("truetype, light") << "fixture003-1.ttf" << 0 << 1 << int(FontFileFormat::TrueType)
                                         << "Files Plain"
                                         << ""
                                         << "Light" << 300 << "" << 4 << false;
    }

    void facesOfEachFormat()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        const FontFileReading reading = ReadOne(Fixture(file));
        // value(0) gives an empty entry when nothing is unopened, where at(0) would be out of
        // range.
        QVERIFY2(reading.unopened.isEmpty(), qPrintable(reading.unopened.value(0).path));
        QFETCH(int, faceCount);
        // A failed comparison leaves the function, so the at(index) that follows cannot run past
        // the end of a short list.
        QCOMPARE(reading.faces.size(), faceCount);
        const FontFileFace &face = reading.faces.at(index);
        QCOMPARE(face.path, Fixture(file));
        QCOMPARE(face.index, index);
        QCOMPARE(face.faceCount, faceCount);
        QTEST(int(face.format), "format");
        QCOMPARE(face.outlines, QStringLiteral("TrueType"));
        QTEST(face.family, "family");
        // Compared with the same column as the family: even for the Light face the older family
        // name is expected without the style in it.
        QTEST(face.legacyFamily, "family");
        QTEST(face.japaneseFamily, "japaneseFamily");
        QTEST(face.style, "style");
        QTEST(face.weight, "weight");
        QCOMPARE(face.width, 5);
        QVERIFY(!face.italic);
        QTEST(face.version, "version");
        QTEST(face.fsType, "fsType");
        QTEST(face.japanese, "japanese");
        QFETCH(QString, family);
        QFETCH(QString, style);
        QCOMPARE(face.fullName, family + QLatin1Char(' ') + style);
        // Spaces go and the dash stays: "Files Collection" and "Bold" give "FilesCollection-Bold".
        QCOMPARE(face.postScriptName, QString(family + QLatin1Char('-') + style).remove(QLatin1Char(' ')));
        QVERIFY(face.HasCharacter(U'A'));
        // This character does not fit in 16 bits, so the lookup has to take whole code points.
        QVERIFY(!face.HasCharacter(U'\U0001F600'));
        QFETCH(bool, japanese);
        // Only the collection covers kana and kanji. The other faces have the Latin letter and
        // miss the rest, told in the order of the text.
        QCOMPARE(face.MissingCharacters(QStringLiteral("Aあ漢")), japanese ? QString() : QStringLiteral("あ漢"));
    }

    // The kind picks the branch in badInput() that makes the input. "missing" has no branch there
    // on purpose of the row: nothing is made, and the path stays absent.
    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        // A column of this type needs the metatype declared at the top of the file.
        QTest::addColumn<FontFileProblem>("problem");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a font") << "not a font" << FontFileProblem::NotAFont << "";
        QTest::newRow("truncated") << "truncated" << FontFileProblem::Truncated << "";
        QTest::newRow("truncated woff") << "truncated woff" << FontFileProblem::Truncated << "";
        QTest::newRow("damaged header table") << "damaged" << FontFileProblem::Damaged << "";
        QTest::newRow("empty") << "empty" << FontFileProblem::Empty << "";
        QTest::newRow("2 GB, sparse") << "2 GB" << FontFileProblem::TooLarge << "";
        QTest::newRow("fifo") << "fifo" << FontFileProblem::Fifo << "";
        QTest::newRow("device") << "device link" << FontFileProblem::Device << "";
        // The only row with a reason, which is the system's own message; it matches because the
        // set-up asks for English messages.
        QTest::newRow("unreadable") << "unreadable" << FontFileProblem::Unreadable << "Permission denied";
        QTest::newRow("link loop") << "link loop" << FontFileProblem::LinkLoop << "";
        QTest::newRow("missing") << "missing" << FontFileProblem::Missing << "";
        QTest::newRow("dangling link") << "dangling link" << FontFileProblem::Missing << "";
        QTest::newRow("bitmap font") << "bitmap" << FontFileProblem::OtherFormat << "";
        QTest::newRow("folder without fonts") << "folder without fonts" << FontFileProblem::NoFontsInFolder << "";
        QTest::newRow("folder of 10,000 files") << "10,000 files" << FontFileProblem::NoFontsInFolder << "";
    }

    // Each given alone, as a file of a folder's own name would be; never a face, one reason each.
    void badInput()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The name ends like a font's for every kind, folders included, so the outcome depends on
        // what is there and not on the name.
        const QString path = dir.filePath(QStringLiteral("bad.ttf"));
        const QByteArray font = ReadAll(Fixture(QStringLiteral("fixture003-0.ttf")));
        if (kind == QLatin1String("not a font")) {
            QVERIFY(WriteAll(path, "This is a text file that is long enough.\n"));
        } else if (kind == QLatin1String("truncated")) {
            QVERIFY(WriteAll(path, font.left(font.size() / 2)));
        } else if (kind == QLatin1String("truncated woff")) {
            const QByteArray woff = ReadAll(Fixture(QStringLiteral("fixture002-0.woff")));
            // A WOFF header states the length of the whole file, so a single byte less already
            // makes it truncated.
            QVERIFY(WriteAll(path, woff.left(woff.size() - 1)));
        } else if (kind == QLatin1String("damaged")) {
            // The font header's bytes zeroed where the table directory says they are.
            QByteArray broken = font;
            // In a TrueType file the table records start at byte 12 and take 16 bytes each. The
            // bound on the next line keeps the match within the first ten records, as the same
            // four letters could also turn up in table data.
            const qsizetype record = broken.indexOf("head", 12);
            QVERIFY(record > 0 && record < 12 + 16 * 10);
            // Going through unsigned char keeps bytes from 0x80 up positive; a negative value
            // would set all the higher bits when the parts are joined.
            const auto at = [&](qsizetype i) { return qsizetype(static_cast<unsigned char>(broken.at(i))); };
            // The offset is stored high byte first, 8 bytes into the record: 00 00 01 2C gives 256
            // + 44 = 300.
            const qsizetype offset = (at(record + 8) << 24) | (at(record + 9) << 16) | (at(record + 10) << 8)
                | at(record + 11);
            // The length takes bytes 12 to 15 of the record. The lower two are enough for this
            // table, which is 54 bytes long.
            const qsizetype length = (at(record + 14) << 8) | at(record + 15);
            // As many zeros as bytes taken out, so the file keeps its size and the other tables
            // stay where the directory says.
            broken.replace(offset, length, QByteArray(length, '\0'));
            QVERIFY(WriteAll(path, broken));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(WriteAll(path, {}));
        } else if (kind == QLatin1String("2 GB")) {
            QVERIFY(WriteAll(path, font));
            // Lengthens the file to 2,147,483,648 bytes without writing them, so it takes little
            // room on disk. It still begins with a whole font, leaving its size as the reason to
            // refuse it.
            QVERIFY(::truncate(QFile::encodeName(path).constData(), 2LL << 30) == 0);
        } else if (kind == QLatin1String("fifo") || kind == QLatin1String("device link")) {
            QVERIFY(MakeSpecialFile(kind, path, dir.filePath(QStringLiteral("elsewhere"))));
        } else if (kind == QLatin1String("unreadable")) {
            // Permissions do not stop root from reading, so the file would open and the row would
            // fail.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            QVERIFY(WriteAll(path, font));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("link loop")) {
            // bad.ttf points to other.ttf and other.ttf back to bad.ttf, so neither leads to a
            // file.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.ttf")), path));
            QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other.ttf"))));
        } else if (kind == QLatin1String("dangling link")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ttf")), path));
        } else if (kind == QLatin1String("bitmap")) {
            // The bitmap font goes under a .ttf name, and is still to be told apart by its
            // content.
            QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture004-0.bdf")), path));
        } else if (kind == QLatin1String("folder without fonts")) {
            QVERIFY(QDir().mkpath(path + QStringLiteral("/sub")));
            QVERIFY(WriteAll(path + QStringLiteral("/sub/readme.txt"), "not a font"));
        } else if (kind == QLatin1String("10,000 files")) {
            QVERIFY(QDir().mkpath(path));
            // All these files together have to give one entry for the folder, not one for each
            // file.
            for (int i = 0; i < 10000; ++i)
                QVERIFY(WriteAll(path + QStringLiteral("/file%1.txt").arg(i), {}));
        }
        // Taken once the input is made and before it is read, so any difference at the end comes
        // from the reading.
        const QStringList before = Tree(dir.path());

        const FontFileReading reading = ReadFontPaths({path});
        QVERIFY(reading.faces.isEmpty());
        QFETCH(FontFileProblem, problem);
        QFETCH(QString, reason);
        // The whole list is compared, so a second entry for the same path would fail as well.
        QCOMPARE(reading.unopened, (QList<UnopenedPath>{{path, problem, reason}}));
        QCOMPARE(Tree(dir.path()), before);
    }

    void namesThatNeedNoQuoting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "a font file.ttf";
        QTest::newRow("hash") << "#1.ttf";
        // The %20 has to stay three characters; decoding it as in a URL would look for a file that
        // is not there.
        QTest::newRow("percent") << "100%20.ttf";
        QTest::newRow("question mark") << "why?.ttf";
        QTest::newRow("quotes") << "it's \"quoted\".ttf";
        QTest::newRow("newline") << "two\nlines.ttf";
        QTest::newRow("Japanese") << "明朝 体.ttf";
    }

    void namesThatNeedNoQuoting()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-0.ttf")), path));
        // Given as a file and then found through its folder, the font must come back under the
        // same path.
        for (const QString &given : {path, dir.path()}) {
            const FontFileReading reading = ReadFontPaths({given});
            QCOMPARE(reading.unopened, QList<UnopenedPath>());
            QCOMPARE(reading.faces.size(), 1);
            QCOMPARE(reading.faces.at(0).path, path);
            QCOMPARE(reading.faces.at(0).family, QStringLiteral("Files Plain"));
        }
        // Adding the font to the running process takes the path along another way than reading it,
        // so the odd names are tried there too.
        QVERIFY(UseFontFileInProcess(path));
    }

    // Folders with their subfolders, links followed but every file once, loops ended, and the
    // files of a folder in name order; other files of a folder passed over.
    void walkingFolders()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("fonts"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/b/deeper")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/a")));
        // The ending is in capitals to show that the walk does not go by its case.
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-0.ttf")), root + QStringLiteral("/a/one.TTF")));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture000.ttc")), root + QStringLiteral("/b/deeper/two.ttc")));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture001-0.woff2")), root + QStringLiteral("/three.woff2")));
        QVERIFY(WriteAll(root + QStringLiteral("/b/LICENSE.txt"), "licence"));
        QVERIFY(QFile::link(root, root + QStringLiteral("/b/deeper/loop")));
        QVERIFY(QFile::link(root + QStringLiteral("/a/one.TTF"), root + QStringLiteral("/b/alias.ttf")));
        // This link lies outside the root, so giving it reaches the folder b by a second path.
        QVERIFY(QFile::link(root + QStringLiteral("/b"), dir.filePath(QStringLiteral("b link"))));

        // The first path gives one.TTF. The root then adds two.ttc and three.woff2, passing over
        // one.TTF, its alias and the loop. The link to b and the path with ".." lead only to files
        // already given, so three paths come out, each as it was first reached.
        FontPathWalker walker({root + QStringLiteral("/a/one.TTF"), root, dir.filePath(QStringLiteral("b link")),
                               root + QStringLiteral("/a/../a/one.TTF")});
        QStringList walked;
        while (const auto path = walker.Next())
            walked.append(*path);
        QCOMPARE(walked,
                 (QStringList{root + QStringLiteral("/a/one.TTF"), root + QStringLiteral("/b/deeper/two.ttc"),
                              root + QStringLiteral("/three.woff2")}));
        // Repeated files, the loop and the licence text are passed over without being told as
        // problems.
        QCOMPARE(walker.TakeUnopened(), QList<UnopenedPath>());

        const FontFileReading reading = ReadFontPaths({root});
        // One face each from one.TTF and three.woff2 and two from the collection make four.
        QCOMPARE(reading.faces.size(), 4);
        QCOMPARE(reading.unopened, QList<UnopenedPath>());
    }

    // Names in bytes that are not UTF-8, as archives from Japanese Windows give them: the file
    // named itself, and in a folder so named.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A hex escape runs on as long as hex digits follow. The letters t, H and g end theirs
        // here; a letter from a to f in such a place would become part of the number.
        const QByteArray folder = QFile::encodeName(dir.path()) + "/\x83t\x83H\x83\x93\x83g";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const QByteArray file = folder + "/sj\x83t\x83H.ttf";
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-0.ttf")), dir.filePath(QStringLiteral("plain.ttf"))));
        // The copy is made under a plain name and then renamed by its bytes, because QFile takes a
        // QString and could not be given this name directly.
        QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("plain.ttf"))).constData(), file.constData()),
                 0);
        for (const QByteArray &named : {file, folder}) {
            const FontFileReading reading = ReadFontPaths({PathFromNative(named)});
            QCOMPARE(reading.unopened, QList<UnopenedPath>());
            QCOMPARE(reading.faces.size(), 1);
            // Turned back into bytes, the path has to be exactly the name on disk, also when the
            // file was found through its folder.
            QCOMPARE(NativePath(reading.faces.at(0).path), file);
            QCOMPARE(reading.faces.at(0).family, QStringLiteral("Files Plain"));
            // What is made of it later reads the same file.
            QVERIFY(IdentityOf(reading.faces.at(0).path).has_value());
            QVERIFY(!FaceUnderOtherName(reading.faces.at(0), QStringLiteral("Other")).path.isEmpty());
            // The path made for Qt must be free of such bytes and still lead to the same content,
            // which the following lines check by comparing the files and by reading through it.
            const QString forQt = PathForQt(reading.faces.at(0).path);
            QVERIFY(!HasNativeBytes(forQt));
            QVERIFY(SameFileBytes(forQt, reading.faces.at(0).path));
            QCOMPARE(ReadOne(forQt).faces.size(), 1);
        }
    }

    // A file listed by the walk and gone before it is read; a fault of one file does not end the
    // reading of the others, and every fault is told once.
    void problemsGatheredInOneList()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath(QStringLiteral("gone.otf"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-0.ttf")), gone));
        QVERIFY(WriteAll(dir.filePath(QStringLiteral("text.otf")), "text"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-1.ttf")), dir.filePath(QStringLiteral("z.ttf"))));
        const QString missing = dir.filePath(QStringLiteral("never.ttf"));
        // The callback runs before each file is read, so removing the file here puts the loss
        // between the walk and the reading. Returning true lets the reading go on.
        const FontFileReading reading = ReadFontPaths({missing, dir.path()}, [&](int, const QString &path) {
            if (path == gone)
                QFile::remove(gone);
            return true;
        });
        QCOMPARE(reading.faces.size(), 1);
        QCOMPARE(reading.faces.at(0).style, QStringLiteral("Light"));
        // The path missing from the start comes first, then the faults of the folder's files in
        // name order. The good z.ttf comes last in that order and is still read.
        QCOMPARE(reading.unopened,
                 (QList<UnopenedPath>{{missing, FontFileProblem::Missing, {}},
                                      {gone, FontFileProblem::Missing, {}},
                                      {dir.filePath(QStringLiteral("text.otf")), FontFileProblem::NotAFont, {}}}));
    }

    // A long reading tells how far it is and stops when told, on a thread of its own.
    void progressAndStopping()
    {
        QTemporaryDir dir;
        // Two digits in each name make name order the same as number order; without the zero, f10
        // would come before f2.
        for (int i = 0; i < 20; ++i)
            QVERIFY(QFile::copy(Fixture(QStringLiteral("fixture003-0.ttf")),
                                dir.filePath(QStringLiteral("f%1.ttf").arg(i, 2, 10, QLatin1Char('0')))));
        QList<int> counts;
        FontFileReading reading;
        // The thread writes to counts and reading by reference. They are looked at only after
        // wait() has returned, so the two threads do not touch them at once.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            reading = ReadFontPaths({dir.path()}, [&](int done, const QString &) {
                counts.append(done);
                return done < 12;
            });
        }));
        thread->start();
        QVERIFY(thread->wait(60000));
        // The callback gets 0 to 12, which is 13 calls, and returns false at 12. By then f00 to
        // f11 are read, so there are 12 faces and f11.ttf is the last.
        QCOMPARE(counts.size(), 13);
        QCOMPARE(counts.first(), 0);
        QCOMPARE(counts.last(), 12);
        QCOMPARE(reading.faces.size(), 12);
        QCOMPARE(reading.faces.last().path, dir.filePath(QStringLiteral("f11.ttf")));
    }

    // A face of a collection or a web font, copied in memory under another name: every name of
    // its own gone, the rest of it as it was.
    void faceUnderOtherName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::newRow("collection, second face") << "fixture000.ttc" << 1;
        QTest::newRow("woff2") << "fixture001-0.woff2" << 0;
        QTest::newRow("woff") << "fixture002-0.woff" << 0;
    }

    void faceUnderOtherName()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        const FontFileReading original = ReadOne(Fixture(file));
        // Checked before at(index), which must not be asked for a face the file does not have.
        QVERIFY(original.faces.size() > index);
        const FontFileFace &face = original.faces.at(index);
        // Only the path is kept from the returned value, and the copy has to be readable through
        // it afterwards.
        const QString copyPath = FaceUnderOtherName(face, QStringLiteral("Other Name #2")).path;
        QVERIFY(copyPath.startsWith(QStringLiteral("/proc/")));
        const FontFileReading copied = ReadOne(copyPath);
        QCOMPARE(copied.unopened, QList<UnopenedPath>());
        QCOMPARE(copied.faces.size(), 1);
        const FontFileFace &copy = copied.faces.at(0);
        QCOMPARE(copy.family, QStringLiteral("Other Name #2"));
        QCOMPARE(copy.legacyFamily, QStringLiteral("Other Name #2"));
        QCOMPARE(copy.japaneseFamily, QString());
        QCOMPARE(copy.fullName, QStringLiteral("Other Name #2 ") + face.style);
        // The space is dropped from the PostScript name while the # stays.
        QCOMPARE(copy.postScriptName, QStringLiteral("OtherName#2-") + face.style);
        // Whatever the source was, collection or web font, the copy is a plain TrueType file with
        // one face.
        QCOMPARE(copy.format, FontFileFormat::TrueType);
        QCOMPARE(copy.style, face.style);
        QCOMPARE(copy.weight, face.weight);
        QCOMPARE(copy.fsType, face.fsType);
        QCOMPARE(copy.version, face.version);
        QCOMPARE(copy.japanese, face.japanese);
        // Compares the characters in the two sets, which are separate objects for the original and
        // the copy.
        QVERIFY(FcCharSetEqual(copy.characters.get(), face.characters.get()));
    }

    // Restricted means that bit 0x0002 is set and neither 0x0004 nor 0x0008 is. 0x0202 is
    // restricted, as the higher bit does not count; 0x0006 and 0x000A are not, because the milder
    // permission wins; 0x0108 lacks the restricting bit altogether.
    void embeddingRestriction_data()
    {
        QTest::addColumn<int>("fsType");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("installable") << 0x0000 << false;
        QTest::newRow("restricted") << 0x0002 << true;
        QTest::newRow("restricted, bitmap only") << 0x0202 << true;
        QTest::newRow("restricted and preview") << 0x0006 << false;
        QTest::newRow("restricted and editable") << 0x000A << false;
        QTest::newRow("preview and print") << 0x0004 << false;
        QTest::newRow("editable, no subsetting") << 0x0108 << false;
    }

    void embeddingRestriction()
    {
        QFETCH(int, fsType);
        QTEST(EmbeddingRestricted(fsType), "restricted");
    }
};

// The English messages are for the "Permission denied" expected in badInput_data(). No window
// system is needed, so a QCoreApplication is enough.
GLYVANTA_TEST_MAIN(TestFontFiles, QCoreApplication, UseEnglishSystemMessages(); UseFixtureFonts(FileFixtures()))
#include "tst_fontfiles.moc"
