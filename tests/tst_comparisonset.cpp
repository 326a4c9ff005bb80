// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonset.h"
#include "core/filewrite.h"
#include "testfiles.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

// Checks how a comparison set goes from JSON bytes to a ComparisonSet and back, how it is read
// from and written to disk, and how the lists of recent sets, the folders and the file names are
// worked out. Most cases start from kExample and swap one piece of its text through Replaced, so a
// case differs from a valid set in a known place. Where a slot has a partner ending in _data, Qt
// Test runs the partner first and then the slot once per row. SetProblem is declared as a metatype
// here so that it can be a column of those rows.
Q_DECLARE_METATYPE(SetProblem)

namespace {

// The pieces of text that the cases replace, such as "index": 0 and "vertical": true, each occur
// once here. A second occurrence would be replaced too, since QByteArray::replace changes every
// match, so keep them unique when adding to this text.
const QByteArray kExample = R"({"glyvanta-set": 1, "name": "本文候補", "sample": "吾輩は猫である。", "size": "10.5",
 "options": {"vertical": true, "features": ["palt"]},
 "fonts": [{"row": "Noto Serif CJK JP", "family": "Noto Serif CJK JP", "style": "Regular",
            "postscript": "NotoSerifCJKjp-Regular",
            "file": "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "index": 0}]})";

QByteArray Replaced(const QByteArray &from, const QByteArray &to)
{
    // A copy is needed because replace works in place. Text that is not found leaves the copy as
    // the valid example, so a row of badBytes_data with a mistyped pattern fails by reading
    // without a problem.
    QByteArray text = kExample;
    return text.replace(from, to);
}

}  // namespace

// The class has no fields, so tests share only what belongs to the process, such as the
// environment and the test mode that folders() switches.
class ComparisonSetTest : public QObject
{
    Q_OBJECT
private slots:
    void example()
    {
        const SetReading reading = ParseComparisonSet(kExample);
        QCOMPARE(reading.problem, SetProblem::None);
        // QVERIFY leaves the test when it fails, so the dereference below is reached only with a
        // set present.
        QVERIFY(reading.set);
        const ComparisonSet &set = *reading.set;
        QCOMPARE(set.name, QStringLiteral("本文候補"));
        QCOMPARE(set.sample, QStringLiteral("吾輩は猫である。"));
        QCOMPARE(set.size, QStringLiteral("10.5"));
        QVERIFY(set.options.vertical);
        QCOMPARE(set.options.features, QStringList{QStringLiteral("palt")});
        QCOMPARE(set.fonts.size(), 1);
        QCOMPARE(set.fonts[0].postscript, QStringLiteral("NotoSerifCJKjp-Regular"));
        QCOMPARE(set.fonts[0].file, QStringLiteral("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"));
        QCOMPARE(set.fonts[0].index, 0);
        QCOMPARE(set.fonts[0].style, QStringLiteral("Regular"));
    }

    // What is written reads back as it was, and writing that again gives the same bytes.
    void roundTrip()
    {
        ComparisonSet set;
        // The quotation marks and the line break must be escaped in JSON, so this name fails to
        // come back if either direction mishandles escapes.
        set.name = QStringLiteral("見出し \"候補\"\n2");
        // A tab, a character that takes two UTF-16 units and a NUL in the middle. The "x" after
        // the NUL would be lost by code that takes the text as a C string.
        set.sample = QStringLiteral("あ\t𠮷") + QChar(0) + QStringLiteral("x");
        set.size = QStringLiteral("12");
        set.options.vertical = true;
        set.options.features = {QStringLiteral("palt"), QStringLiteral("jp04")};
        // The numbers and switches are set to values other than the ones a fresh set would plainly
        // have, such as 175 and -5, so the comparison of the whole options covers signs and
        // numbers as well as flags.
        set.options.lineHeightPercent = 175;
        set.options.letterSpacingPercent = -5;
        set.options.whiteOnBlack = true;
        set.options.boxMissing = true;
        // The index is 2 * 65536 + 3 = 131075, which does not fit in 16 bits: cut to that width it
        // would come back as 3. The second font has a row name and nothing else, the least that a
        // font here is given.
        set.fonts = {SetFont{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Bold"), QStringLiteral("A-Bold"),
                             QStringLiteral("/f/a.ttc"), (2 << 16) + 3},
                     SetFont{QStringLiteral("フィクスチャ明朝"), {}, {}, {}, {}, 0}};
        const QByteArray text = ComparisonSetText(set);
        QVERIFY(QString::fromUtf8(text).contains(QStringLiteral("フィクスチャ明朝")));  // UTF-8, not \u escapes
        const SetReading reading = ParseComparisonSet(text);
        QCOMPARE(reading.problem, SetProblem::None);
        const ComparisonSet &back = *reading.set;
        QCOMPARE(back.name, set.name);
        QCOMPARE(back.sample, set.sample);
        QCOMPARE(back.size, set.size);
        QCOMPARE(back.options, set.options);
        QCOMPARE(back.fonts.size(), 2);
        QCOMPARE(back.fonts[0].postscript, QStringLiteral("A-Bold"));
        QCOMPARE(back.fonts[0].index, (2 << 16) + 3);
        QCOMPARE(back.fonts[1].row, QStringLiteral("フィクスチャ明朝"));
        // The second writing starts from what was read, so a key that was read and also kept aside
        // as unknown would show here as a difference in the bytes.
        QCOMPARE(ComparisonSetText(back), text);
    }

    // A later version's keys, at the top, in the options and in a font, are written back.
    void unknownKeysKept()
    {
        // The same key, axes, is put at the top with 500 and in the font with 300, so a value
        // written back at the wrong level is noticed. The replacements run one after the other on
        // the result of the one before.
        const QByteArray later = Replaced("\"name\"", "\"axes\": {\"wght\": 500}, \"glyphs\": [\"永\"], \"name\"")
                                     .replace("\"vertical\": true", "\"vertical\": true, \"tcy\": 2")
                                     .replace("\"features\": [\"palt\"]", "\"features\": [\"palt\", \"zzzz\"]")
                                     .replace("\"index\": 0", "\"index\": 0, \"axes\": {\"wght\": 300}");
        const SetReading reading = ParseComparisonSet(later);
        QCOMPARE(reading.problem, SetProblem::None);
        ComparisonSet set = *reading.set;
        // An unknown feature is no error. It is left out of the options, and the check of the
        // written features below shows that it was kept elsewhere.
        QCOMPARE(set.options.features, QStringList{QStringLiteral("palt")});
        // One known value is replaced and one list is extended between reading and writing, so
        // that the writer has to merge new values with kept keys and cannot simply return the
        // bytes it was given.
        set.sample = QStringLiteral("changed");
        set.options.features.append(QStringLiteral("kern"));
        const QJsonObject written = QJsonDocument::fromJson(ComparisonSetText(set)).object();
        QCOMPARE(written.value(QStringLiteral("axes")).toObject().value(QStringLiteral("wght")).toInt(), 500);
        QCOMPARE(written.value(QStringLiteral("glyphs")).toArray().at(0).toString(), QStringLiteral("永"));
        QCOMPARE(written.value(QStringLiteral("sample")).toString(), QStringLiteral("changed"));
        const QJsonObject options = written.value(QStringLiteral("options")).toObject();
        QCOMPARE(options.value(QStringLiteral("tcy")).toInt(), 2);
        // The known features come first, in their own order, and the kept one follows: palt, then
        // the added kern, then zzzz. The parentheses around the array keep the macro from
        // splitting its arguments at the commas in the braces.
        QCOMPARE(options.value(QStringLiteral("features")).toArray(),
                 (QJsonArray{QStringLiteral("palt"), QStringLiteral("kern"), QStringLiteral("zzzz")}));
        const QJsonObject font = written.value(QStringLiteral("fonts")).toArray().at(0).toObject();
        QCOMPARE(font.value(QStringLiteral("axes")).toObject().value(QStringLiteral("wght")).toInt(), 300);
        // Keys of a later version do not raise the version: the set is still written as 1.
        QCOMPARE(written.value(QStringLiteral("glyvanta-set")).toInt(), 1);
    }

    // Each entry is spliced in straight after "index": 0 in the example's font, which is why the
    // entries begin with a comma. The empty entry leaves the example as it is.
    void axes_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("none: an older set") << QByteArray() << QStringList() << QList<double>();
        // An empty object counts as no coordinates: axes() expects the key to be absent when such
        // a set is written.
        QTest::newRow("empty") << QByteArray(", \"axes\": {}") << QStringList() << QList<double>();
        QTest::newRow("weight") << QByteArray(", \"axes\": {\"wght\": 300}") << QStringList{"wght"}
                                << QList<double>{300};
        // The text has wght first, but the tags are expected in sorted order, where the capital G
        // of GRAD comes before the small w. The values follow their tags, so -40 comes before
        // 650.5.
        QTest::newRow("custom and fractional") << QByteArray(", \"axes\": {\"wght\": 650.5, \"GRAD\": -40}")
                                               << QStringList{"GRAD", "wght"} << QList<double>{-40, 650.5};
        // The two spaces belong to the four characters of the tag and must not be trimmed.
        QTest::newRow("a tag with a space")
            << QByteArray(", \"axes\": {\"ab  \": 1}") << QStringList{"ab  "} << QList<double>{1};
    }

    // Coordinates of a font read back as written; the rest of the entry as without them.
    void axes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, tags);
        QFETCH(QList<double>, values);
        // With an empty entry the text is replaced by itself, so the first row reads the plain
        // example.
        const SetReading reading = ParseComparisonSet(Replaced("\"index\": 0", "\"index\": 0" + entry));
        QCOMPARE(reading.problem, SetProblem::None);
        const SetFont &font = reading.set->fonts.at(0);
        QCOMPARE(font.axes.keys(), tags);
        QCOMPARE(font.axes.values(), values);
        QCOMPARE(font.postscript, QStringLiteral("NotoSerifCJKjp-Regular"));

        // Written, the coordinates are one key of the font's entry and nothing else differs: a
        // program that does not know them keeps them and reads all the rest.
        const QJsonObject written = QJsonDocument::fromJson(ComparisonSetText(*reading.set)).object();
        // Qt's JSON classes hand out values, not references. The font taken from the array is
        // therefore a copy, and after the change it has to be put back into the array and the
        // array into the object. The object in written stays as it was.
        QJsonObject withoutAxes = written;
        QJsonArray fonts = written.value(QStringLiteral("fonts")).toArray();
        QJsonObject first = fonts.at(0).toObject();
        QCOMPARE(first.contains(QStringLiteral("axes")), !tags.isEmpty());
        first.remove(QStringLiteral("axes"));
        fonts.replace(0, first);
        withoutAxes.insert(QStringLiteral("fonts"), fonts);
        // The set to compare with has the coordinates taken out in both places that hold them: the
        // parsed axes and the entry kept from the file.
        ComparisonSet plain = *reading.set;
        plain.fonts[0].axes.clear();
        plain.fonts[0].kept.remove(QStringLiteral("axes"));
        QCOMPARE(withoutAxes, QJsonDocument::fromJson(ComparisonSetText(plain)).object());
        QCOMPARE(written.value(QStringLiteral("glyvanta-set")).toInt(), 1);
        // Reading what was written must give the same numbers, the fraction of 650.5 and the sign
        // of -40 included.
        const SetReading again = ParseComparisonSet(ComparisonSetText(*reading.set));
        QCOMPARE(again.set->fonts.at(0).axes, font.axes);
    }

    // A font put back at its instance loses the coordinates it was read with.
    void axesClearedAreNotWrittenBack()
    {
        // The set is copied out of the temporary reading within this statement, so nothing refers
        // to the reading once it is gone.
        ComparisonSet set =
            *ParseComparisonSet(Replaced("\"index\": 0", "\"index\": 0, \"axes\": {\"wght\": 300}")).set;
        // The entry as read still holds the coordinates in kept, beside the parsed ones in axes.
        // This is the condition the test needs: a writer that starts from kept would bring the 300
        // back after axes is cleared.
        QCOMPARE(set.fonts[0].kept.value(QStringLiteral("axes")).toObject().value(QStringLiteral("wght")).toInt(), 300);
        set.fonts[0].axes.clear();
        const QJsonObject written = QJsonDocument::fromJson(ComparisonSetText(set)).object();
        QVERIFY(!written.value(QStringLiteral("fonts")).toArray().at(0).toObject().contains(QStringLiteral("axes")));
        // The kept entry still says 300, so reading 720 shows that axes decides what is written.
        set.fonts[0].axes.insert(QStringLiteral("wght"), 720);
        QCOMPARE(ParseComparisonSet(ComparisonSetText(set)).set->fonts[0].axes.value(QStringLiteral("wght")), 720.0);
    }

    // The key column is the path of the value at fault, such as fonts[0].index, and stays empty
    // unless the problem is BadValue. The version column is filled when the set states another
    // version, and is 0 elsewhere.
    void badBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SetProblem>("problem");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("version");
        QTest::newRow("empty") << QByteArray() << SetProblem::NotJson << QString() << 0;
        QTest::newRow("not JSON") << QByteArray("[glyvanta page options 1]\n") << SetProblem::NotJson << QString() << 0;
        // Half of the example leaves its outer object open, as a file that was not written to its
        // end would.
        QTest::newRow("cut short") << kExample.left(kExample.size() / 2) << SetProblem::NotJson << QString() << 0;
        // This is valid JSON, but its top level is not an object, and it is reported like text
        // that is no JSON.
        QTest::newRow("an array") << QByteArray("[1, 2]") << SetProblem::NotJson << QString() << 0;
        // The byte 0x96 cannot begin a character in UTF-8, so the text is refused and not read
        // with replacement characters in the name.
        QTest::newRow("not UTF-8") << Replaced("本文候補", "\x96\x7b\x95\xb6") << SetProblem::NotJson << QString() << 0;
        // The text has 19 UTF-16 units, so it takes 19 * 2 = 38 bytes without its terminator.
        // fromRawData does not copy, which is fine for a literal because it lives as long as the
        // program.
        QTest::newRow("UTF-16") << QByteArray::fromRawData(reinterpret_cast<const char *>(u"{\"glyvanta-set\": 1}"), 38)
                                << SetProblem::NotJson << QString() << 0;
        // An object without the glyvanta-set key is told apart from broken JSON.
        QTest::newRow("another program's JSON")
            << QByteArray(R"({"name": "x"})") << SetProblem::NotASet << QString() << 0;
        QTest::newRow("version 2") << Replaced("\"glyvanta-set\": 1", "\"glyvanta-set\": 2") << SetProblem::OtherVersion
                                   << QString() << 2;
        QTest::newRow("version 0") << Replaced("\"glyvanta-set\": 1", "\"glyvanta-set\": 0") << SetProblem::OtherVersion
                                   << QString() << 0;
        // A version of the wrong type is a bad value, not another version, so the key is reported
        // and the version stays 0.
        QTest::newRow("version as text") << Replaced("\"glyvanta-set\": 1", "\"glyvanta-set\": \"1\"")
                                         << SetProblem::BadValue << QStringLiteral("glyvanta-set") << 0;
        // A fraction must not be rounded down to version 1 and accepted.
        QTest::newRow("version 1.5") << Replaced("\"glyvanta-set\": 1", "\"glyvanta-set\": 1.5") << SetProblem::BadValue
                                     << QStringLiteral("glyvanta-set") << 0;
        QTest::newRow("size a number") << Replaced("\"10.5\"", "10.5") << SetProblem::BadValue << QStringLiteral("size")
                                       << 0;
        QTest::newRow("vertical a string") << Replaced("\"vertical\": true", "\"vertical\": \"yes\"")
                                           << SetProblem::BadValue << QStringLiteral("options.vertical") << 0;
        // 137 is a proper number but not an accepted line height, whereas the 175 in roundTrip()
        // is read back.
        QTest::newRow("line height not offered") << Replaced("\"vertical\": true", "\"lineHeight\": 137")
                                                 << SetProblem::BadValue << QStringLiteral("options.lineHeight") << 0;
        // The second replacement adds the closing brace for the object opened by the first.
        // Without it the text would be broken JSON, and the row would meet NotJson instead of the
        // check on the type.
        QTest::newRow("fonts an object") << Replaced("\"fonts\": [", "\"fonts\": {\"a\": [").replace("}]}", "}]}}")
                                         << SetProblem::BadValue << QStringLiteral("fonts") << 0;
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it becomes 0, which would pass as a
        // valid index.
        QTest::newRow("index too large for an int") << Replaced("\"index\": 0", "\"index\": 4294967296")
                                                    << SetProblem::BadValue << QStringLiteral("fonts[0].index") << 0;
        // The range has to be checked while the value is still a double, because C++ leaves the
        // conversion of an out-of-range double to an integer undefined.
        QTest::newRow("index beyond any integer") << Replaced("\"index\": 0", "\"index\": 8.9e116")
                                                  << SetProblem::BadValue << QStringLiteral("fonts[0].index") << 0;
        QTest::newRow("negative index") << Replaced("\"index\": 0", "\"index\": -1") << SetProblem::BadValue
                                        << QStringLiteral("fonts[0].index") << 0;
        // The bad font goes in front of the example's good one, so the position in the key is 0.
        // One bad font refuses the whole set.
        QTest::newRow("a font naming nothing") << Replaced("\"fonts\": [", "\"fonts\": [{\"index\": 1}, ")
                                               << SetProblem::BadValue << QStringLiteral("fonts[0]") << 0;
        QTest::newRow("a font a string") << Replaced("\"fonts\": [", "\"fonts\": [\"Noto\", ") << SetProblem::BadValue
                                         << QStringLiteral("fonts[0]") << 0;
        // For the rows about axes the key ends at axes: neither the tag nor its value is named.
        QTest::newRow("axes a number") << Replaced("\"index\": 0", "\"index\": 0, \"axes\": 300")
                                       << SetProblem::BadValue << QStringLiteral("fonts[0].axes") << 0;
        QTest::newRow("axis value a string") << Replaced("\"index\": 0", "\"index\": 0, \"axes\": {\"wght\": \"300\"}")
                                             << SetProblem::BadValue << QStringLiteral("fonts[0].axes") << 0;
        QTest::newRow("axis value null") << Replaced("\"index\": 0", "\"index\": 0, \"axes\": {\"wght\": null}")
                                         << SetProblem::BadValue << QStringLiteral("fonts[0].axes") << 0;
        QTest::newRow("axis tag of five") << Replaced("\"index\": 0", "\"index\": 0, \"axes\": {\"weigh\": 300}")
                                          << SetProblem::BadValue << QStringLiteral("fonts[0].axes") << 0;
        QTest::newRow("axis tag not ASCII") << Replaced("\"index\": 0", "\"index\": 0, \"axes\": {\"太さあ\": 300}")
                                            << SetProblem::BadValue << QStringLiteral("fonts[0].axes") << 0;
        // These are spaces, which are no JSON either, so TooLarge shows that the size is judged
        // ahead of the content. The one byte over the limit tests the boundary itself.
        QTest::newRow("huge") << QByteArray(kMaxComparisonSetBytes + 1, ' ') << SetProblem::TooLarge << QString() << 0;
    }

    void badBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SetProblem, problem);
        QFETCH(QString, key);
        QFETCH(int, version);
        const SetReading reading = ParseComparisonSet(bytes);
        QCOMPARE(reading.problem, problem);
        // A reading with a problem carries no set, not even a partly filled one.
        QVERIFY(!reading.set);
        QCOMPARE(reading.key, key);
        QCOMPARE(reading.version, version);
    }

    void files_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<SetProblem>("problem");
        QTest::newRow("regular") << QStringLiteral("regular") << SetProblem::None;
        QTest::newRow("a link to a set") << QStringLiteral("link") << SetProblem::None;
        QTest::newRow("missing") << QStringLiteral("missing") << SetProblem::Missing;
        QTest::newRow("fifo") << QStringLiteral("fifo") << SetProblem::NotRegular;
        QTest::newRow("device link") << QStringLiteral("device link") << SetProblem::NotRegular;
        // A link that leads nowhere is not the same as a missing file: the name exists, so the
        // answer is NotRegular and not Missing.
        QTest::newRow("dangling link") << QStringLiteral("dangling link") << SetProblem::NotRegular;
        QTest::newRow("directory") << QStringLiteral("directory") << SetProblem::NotRegular;
        QTest::newRow("huge, all JSON") << QStringLiteral("huge") << SetProblem::TooLarge;
        QTest::newRow("sparse, larger than memory") << QStringLiteral("sparse") << SetProblem::TooLarge;
    }

    // Nothing but a regular file is read, and nothing read or refused is changed.
    void files()
    {
        QFETCH(QString, kind);
        QFETCH(SetProblem, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.glyvanta"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        // Holds what the file should still contain after the reading. It is cleared for the kinds
        // whose content is not compared.
        QByteArray bytes = kExample;
        if (kind == QLatin1String("regular")) {
            QVERIFY(WriteAll(path, bytes));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(WriteAll(elsewhere, bytes));
            // The first argument is the target and the second the link that is made, so path
            // becomes a link to elsewhere.
            QVERIFY(QFile::link(elsewhere, path));
        } else if (kind == QLatin1String("huge")) {
            // The padding alone fills the limit, and the rest of the example takes the file over
            // it. The text stays valid JSON, so the refusal can come only from the size.
            bytes = Replaced("\"name\"", "\"pad\": \"" + QByteArray(kMaxComparisonSetBytes, 'x') + "\", \"name\"");
            QVERIFY(WriteAll(path, bytes));
        } else if (kind == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Growing the file to 64 GiB writes no data where the file system supports sparse
            // files, so this is quick. The QFile closes at the end of this block, before the
            // reading starts.
            QVERIFY(file.resize(qint64(64) * 1024 * 1024 * 1024));
            bytes.clear();
        } else if (kind != QLatin1String("missing")) {
            // What remains here are the fifo, the two links and the directory. The missing kind
            // creates nothing.
            QVERIFY(MakeSpecialFile(kind, path, elsewhere));
            bytes.clear();
        }
        // An ordinary open of a FIFO for reading waits until something opens it for writing.
        // Nothing does so here, so a reader that opened it that way would hang the test.
        const SetReading reading = ReadComparisonSet(path);
        QCOMPARE(reading.problem, problem);
        QCOMPARE(bool(reading.set), problem == SetProblem::None);
        if (problem == SetProblem::None)
            QCOMPARE(reading.set->name, QStringLiteral("本文候補"));
        // The other kinds are left out because there is no plain content to compare, and reading
        // the FIFO or the 64 GiB file back would stall the test.
        if (kind == QLatin1String("regular") || kind == QLatin1String("huge") || kind == QLatin1String("link"))
            QCOMPARE(ReadAll(path), bytes);
    }

    void writtenWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.glyvanta"));
        // A file is there already, so the writing has to replace its content, not merely create
        // it.
        QVERIFY(WriteAll(path, "old"));
        ComparisonSet set = *ParseComparisonSet(kExample).set;
        WriteComparisonSet(path, set);
        QCOMPARE(ReadAll(path), ComparisonSetText(set));
        // Hidden names are listed too, so a temporary file left beside the set would be found. The
        // check comes before the FIFO is made in the same folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("set.glyvanta")});
        const QString fifo = dir.filePath(QStringLiteral("fifo.glyvanta"));
        QVERIFY(MakeSpecialFile(QStringLiteral("fifo"), fifo, {}));
        // Writing must end in an error the caller can catch when the target is a FIFO.
        QVERIFY_THROWS_EXCEPTION(FileError, WriteComparisonSet(fifo, set));
    }

    void folders()
    {
        // The expected folder is asked of Qt, because in test mode it is not the user's real one
        // and depends on the Qt in use.
        const QString test = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QCOMPARE(DefaultSetFolder(), test + QStringLiteral("/glyvanta/sets"));
        QCOMPARE(RecentSetsPath(), test + QStringLiteral("/glyvanta/recent-sets.json"));
        // As the program finds them, outside the tests' own folders.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_DATA_HOME", "/data/home");
        QCOMPARE(DefaultSetFolder(), QStringLiteral("/data/home/glyvanta/sets"));
        QCOMPARE(RecentSetsPath(), QStringLiteral("/data/home/glyvanta/recent-sets.json"));
        // The XDG base directory rules say that a relative path here is to be ignored, so the
        // fallback under the home folder is expected, the same as with the variable unset.
        qputenv("XDG_DATA_HOME", "relative");
        QCOMPARE(DefaultSetFolder(), QDir::home().filePath(QStringLiteral(".local/share/glyvanta/sets")));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(DefaultSetFolder(), QDir::home().filePath(QStringLiteral(".local/share/glyvanta/sets")));
        // The tests after this one, such as fileNames() and recent(), run in the same process, so
        // the mode is put back.
        QStandardPaths::setTestModeEnabled(true);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QStringLiteral("本文候補") << QStringLiteral("本文候補.glyvanta");
        // Both kinds of slash are replaced one for one, so the name cannot lead into another
        // folder.
        QTest::newRow("slashes") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c.glyvanta");
        // The dot is kept and an underscore goes in front of it, unlike the slashes, which are
        // replaced. The file would otherwise be hidden.
        QTest::newRow("hidden") << QStringLiteral(".x") << QStringLiteral("_.x.glyvanta");
        QTest::newRow("empty") << QString() << QStringLiteral("比較.glyvanta");
        // A name of dots alone gets the same default as an empty one, not an underscore in front.
        QTest::newRow("dots") << QStringLiteral("..") << QStringLiteral("比較.glyvanta");
        QTest::newRow("a line break") << QStringLiteral("a\nb") << QStringLiteral("a_b.glyvanta");
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(SetFileName(name), file);
        // U+6F22 takes three bytes in UTF-8, so the name would need 600 bytes, while common Linux
        // file systems allow 255. The ending takes 9, which leaves 246 bytes, or 82 of these
        // characters.
        const QString longName = SetFileName(QString(200, QChar(0x6F22)));
        QVERIFY(longName.toUtf8().size() <= 255);
        // The name is what gets shortened. The ending has to survive.
        QVERIFY(longName.endsWith(QStringLiteral(".glyvanta")));
    }

    void recent()
    {
        QStringList recent;
        // Sets 0 to 11 are added, each at the front. With 11 first and 2 last the list holds 10
        // paths, and the two oldest, 0 and 1, have dropped out.
        for (int i = 0; i < 12; ++i)
            recent = WithRecentSet(recent, QStringLiteral("/s/%1.glyvanta").arg(i));
        QCOMPARE(recent.size(), kRecentSetCount);
        QCOMPARE(recent.front(), QStringLiteral("/s/11.glyvanta"));
        QCOMPARE(recent.back(), QStringLiteral("/s/2.glyvanta"));
        // The path is already in the list, so it moves to the front. The length stays the same and
        // no other path is lost: the order becomes 5, 11, 10 and so on.
        recent = WithRecentSet(recent, QStringLiteral("/s/5.glyvanta"));
        QCOMPARE(recent.size(), kRecentSetCount);
        QCOMPARE(recent.mid(0, 3),
                 (QStringList{QStringLiteral("/s/5.glyvanta"), QStringLiteral("/s/11.glyvanta"),
                              QStringLiteral("/s/10.glyvanta")}));
        QCOMPARE(ParseRecentSets(RecentSetsText(recent)), recent);
        QCOMPARE(ParseRecentSets("garbage"), QStringList());
        // A bad entry is skipped without spoiling the rest: the relative path and the number go,
        // and the repeated path is kept once.
        QCOMPARE(ParseRecentSets(R"({"glyvanta-recent-sets": 1, "sets": ["relative", 3, "/a", "/a"]})"),
                 QStringList{QStringLiteral("/a")});

        QTemporaryDir dir;
        // The folder named deeper does not exist yet, so saving has to create it.
        const QString file = dir.filePath(QStringLiteral("deeper/recent-sets.json"));
        QVERIFY(SaveRecentSets(file, recent));
        QCOMPARE(LoadRecentSets(file), recent);
        // A missing file gives an empty list, as on a first start.
        QCOMPARE(LoadRecentSets(dir.filePath(QStringLiteral("none"))), QStringList());
    }
};

// The macro's last argument is left empty because these tests need no fonts or views prepared. The
// moc file is included after it because a class with Q_OBJECT that is defined in a .cpp file needs
// its generated code in the same file.
GLYVANTA_TEST_MAIN(ComparisonSetTest, QCoreApplication, )
#include "tst_comparisonset.moc"
