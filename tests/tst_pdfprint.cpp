// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/comparisonpage.h"
#include "errorbox.h"
#include "fixturefonts.h"
#include "fonts/fontconfigsource.h"
#include "modaldialog.h"
#include "testfiles.h"
#include "testmain.h"
#include "testprocess.h"
#include "testwindow.h"
#include "ui/htmlview.h"
#include "ui/printjob.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two small families stand in for the fonts of the system, so results do not depend on what is
// installed. Fixture Latin is the one the tests tick and later look for inside the PDF.
QList<FixtureFamily> Families()
{
    QString ascii;
    // Runs from 0x21 to 0x7E, the 94 visible ASCII characters; the space before them and the
    // control code 0x7F after them stay out.
    for (char16_t c = 0x21; c < 0x7F; ++c)
        ascii += QChar(c);
    return {
        {QStringLiteral("Fixture Gothic"),
         QStringLiteral("フィクスチャゴシック"),
         {QStringLiteral("latin"), QStringLiteral("kana"), QStringLiteral("kanji")},
         {QStringLiteral("Regular")},
         ascii},
        {QStringLiteral("Fixture Latin"), {}, {QStringLiteral("latin")}, {QStringLiteral("Regular")}, ascii},
    };
}

// PDF tools count in points, 72 to the inch of 25.4 mm, so 15 mm is about 42.5 and an A4 page
// about 595.3 by 841.9.
constexpr double kMargin = 15 / 25.4 * 72;  // 15 mm in points
constexpr double kA4Width = 210 / 25.4 * 72;
constexpr double kA4Height = 297 / 25.4 * 72;

// The boxes of the words of a PDF's first page, in points: left, top, right, bottom.
QList<QRectF> WordBoxes(const QString &pdf)
{
    // With -bbox pdftotext writes one word element for each word, with its corners measured from
    // the top left. The option -l 1 stops after the first page and the last dash sends the result
    // to standard output. If the tool gives nothing, the list stays empty and CheckMargins fails
    // on its count.
    const RunResult run = Run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"));
    QList<QRectF> boxes;
    for (auto match = word.globalMatch(QString::fromUtf8(run.output)); match.hasNext();) {
        const auto m = match.next();
        boxes.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// The page's text stays 15 mm clear of every edge of an A4 page.
void CheckMargins(const QString &pdf)
{
    const QList<QRectF> boxes = WordBoxes(pdf);
    // Must come before front() below, which needs at least one box. A failed check returns from
    // this helper only, but Qt Test still marks the calling test as failed.
    QVERIFY(boxes.size() >= 4);
    QRectF all = boxes.front();
    for (const QRectF &box : boxes)
        all |= box;
    QVERIFY2(all.left() >= kMargin && all.top() >= kMargin,
             qPrintable(QStringLiteral("%1, %2").arg(all.left()).arg(all.top())));
    // The far limits are about 595.3 - 42.5 = 552.8 points across and 841.9 - 42.5 = 799.4 down.
    QVERIFY(all.right() <= kA4Width - kMargin && all.bottom() <= kA4Height - kMargin);
    QVERIFY2(all.left() < kMargin + 20, qPrintable(QString::number(all.left())));  // and not much more
}

// Text and fonts kept, no picture of the page.
void CheckVector(const QString &pdf)
{
    // simplified() turns line ends and runs of spaces into single spaces, so the phrases are found
    // even where the PDF breaks the line between their words.
    const QString text =
        QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).output).simplified();
    QVERIFY2(text.contains(QStringLiteral("1 Fixture Latin")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Vector 42")), qPrintable(text));
    const QStringList fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf}).output).split(QLatin1Char('\n'));
    // An embedded subset has a prefix before its font name, so the row is searched for the name
    // anywhere in it. pdffonts answers yes or no in its columns, and the row needs a yes.
    const QStringList lines = fonts.filter(QStringLiteral("FixtureLatin-Regular"));
    QVERIFY2(!lines.isEmpty(), qPrintable(fonts.join(QLatin1Char('\n'))));
    QVERIFY2(lines.front().contains(QStringLiteral(" yes ")), qPrintable(lines.front()));
    const QStringList images = QString::fromUtf8(
                                   Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).output)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 2);  // the heading and its rule: no image
}

// Adds to the common test window the two steps shared by the PDF tests: bringing up a page with
// known text in one known font, and saving it by way of the real dialog.
class FixtureWindow : public Window
{
public:
    explicit FixtureWindow(const QString &directory) : Window(directory, std::make_unique<FontconfigSource>()) { }

    // Gives false at the first step that fails, so callers must check it before they use the page.
    // The text is typed before the font is ticked, and the closing wait is for that text in the
    // view, because the view loads in its own time.
    bool ShowWithPage()
    {
        if (!ShowAndLoad())
            return false;
        text1->setText(QStringLiteral("Vector 42"));
        const int row = Row(QStringLiteral("Fixture Latin"));
        if (row < 0 || !AndReload([&] { ClickCheckBox(row); }))
            return false;
        return QTest::qWaitFor([&] { return ViewText(view).contains(QStringLiteral("Vector 42")); }, kViewTimeout);
    }

    // Saves through the dialog, typing name into its name field in folder; returns at once.
    void SaveAs(const QString &folder, const QString &name)
    {
        // The handler is set up before the key is pressed, so that it is there when the dialog
        // opens. It copies folder and name because it may run after this function has returned.
        WhenShown<QFileDialog>([folder, name](QFileDialog *dialog) {
            dialog->setDirectory(folder);
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            // Queued, so that the dialog is accepted only after this handler has returned to the
            // event loop.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        // The key goes to whatever has the focus, so the window must be shown and hold it before
        // SaveAs is called.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
};

// A folder the program may not write to, even as root.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path) : m_path(path)
    {
        // Root is not stopped by permission bits, so the folder is mounted onto itself and that
        // mount is made read-only. The two ways fail with different system messages, and reason
        // keeps the one to expect.
        if (::geteuid() == 0) {
            // Records the first mount alone. If making it read-only fails, made stays false, but
            // the destructor still takes the mount away.
            m_mounted = Run(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}).code == 0;
            made = m_mounted
                && Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), path}).code
                    == 0;
            reason = QStringLiteral("Read-only file system");
        } else {
            made = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            reason = QStringLiteral("Permission denied");
        }
    }
    // Undoes whichever way was used, so the temporary folder around it can be deleted afterwards.
    // The object must therefore be destroyed before that folder's owner.
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            Run(QStringLiteral("umount"), {m_path});
        else
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // To be checked after construction, since a failed set-up does not throw.
    bool made = false;
    QString reason;

private:
    QString m_path;
    bool m_mounted = false;
};

// Whether some process holds the FIFO open for writing, or waits to.
bool FifoHasWriter(const QString &path)
{
    // O_NONBLOCK lets the open succeed at once without a writer, where a normal open would hang.
    // The read then gives 0 if nobody has the other end, and -1 if a writer is there but has sent
    // nothing, so any result but 0 means a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    ::close(fd);
    return got != 0;  // 0: end of file, no writer
}

}  // namespace

// Saves and prints real PDFs through the window's own dialogs and then examines the files with
// command-line tools. Handlers and signal spies are set up before the key that starts the work,
// because the dialog or signal may come at once. Each window test has its own temporary folder and
// window; the tests of the print settings need neither and check plain values.
class PdfPrintTest : public QObject
{
    Q_OBJECT
private slots:
    // If this fails, Qt Test skips the other slots, which need the fixture fonts.
    void initTestCase() { QVERIFY(!FixtureFontsDirectory().isEmpty()); }

    void savedPdfHasMarginsTextAndFonts()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        w.text1->setFocus();
        QSignalSpy saved(w.view, &QWebEngineView::pdfPrintingFinished);
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("saved.pdf"));
        // A fixed mask makes the mode predictable: 0666 without the bits of 022 is 0644. It holds
        // for the whole process, so it is put back as soon as the wait ends, before a check can
        // leave the slot.
        const mode_t umask = ::umask(022);
        w.SaveAs(dir.path(), QStringLiteral("saved.pdf"));
        const bool done = saved.wait(kViewTimeout);
        ::umask(umask);
        QVERIFY(done);
        // The mode a new file of the user gets.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
        QCOMPARE(saved.at(0).at(0).toString(), pdf);
        QCOMPARE(saved.at(0).at(1).toBool(), true);
        CheckVector(pdf);
        CheckMargins(pdf);
        // Also matches hidden files and names that go on after .pdf, so a leftover partial file
        // would be found.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden),
                 QStringList{"saved.pdf"});
    }

    void aNameWithADoubleQuoteIsSavedAsTyped()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        QSignalSpy saved(w.view, &QWebEngineView::pdfPrintingFinished);
        // Qt's file dialog takes double quotes in its name field as marks around separate names,
        // so this one could be cut down to y.pdf. The checks below look for such a file in the
        // chosen folder and in the documents folder.
        w.SaveAs(dir.path(), QStringLiteral("dq\"y.pdf"));
        QVERIFY(saved.wait(kViewTimeout));
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("dq\"y.pdf"));
        QCOMPARE(saved.at(0).at(0).toString(), pdf);
        QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath(QStringLiteral("y.pdf"))));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!QFile::exists(QDir(documents).filePath(QStringLiteral("y.pdf"))));
    }

    void failedSaveIsToldAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("new file in a read-only folder") << "read-only";
        QTest::newRow("old file in a read-only folder") << "old file";
        QTest::newRow("a FIFO") << "fifo";
    }

    void failedSaveIsToldAndKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        const QString pdf = QDir(folder).filePath(QStringLiteral("比較.pdf"));
        const QByteArray old("%PDF-1.4 the user's old file\n");
        // The old file and the FIFO must be made before the folder becomes read-only, as
        // afterwards nothing can be created in it.
        if (kind == QLatin1String("old file"))
            QVERIFY(WriteAll(pdf, old));
        if (kind == QLatin1String("fifo"))
            QVERIFY(MakeSpecialFile(QStringLiteral("fifo"), pdf, QString()));
        // Declared after dir and so destroyed before it, which makes the folder writable again
        // before it is removed. For the FIFO it stays empty, because there the file is the
        // obstacle and not the folder.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        QString reason = QStringLiteral("通常のファイルではなく、名前付きパイプです");
        if (kind != QLatin1String("fifo")) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder);
            QVERIFY(readOnly->made);
            reason = readOnly->reason;
        }

        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        ErrorBoxWatcher watcher;
        QSignalSpy saved(w.view, &QWebEngineView::pdfPrintingFinished);
        w.SaveAs(folder, QStringLiteral("比較.pdf"));
        QVERIFY(saved.wait(kViewTimeout));
        QCOMPARE(saved.at(0).at(1).toBool(), false);
        const QString told =
            QStringLiteral("PDF を保存できませんでした。\n\nファイルを書き込めません: %1 (%2)").arg(pdf, reason);
        // Only the last box is compared, since the question about replacing the file may come
        // before it.
        QTRY_VERIFY(!watcher.texts.isEmpty() && watcher.texts.back() == told);
        QCOMPARE(watcher.title, QStringLiteral("Glyvanta"));
        // Before it, only the file dialog's question whether to replace what is there.
        QCOMPARE(watcher.texts.size(), kind == QLatin1String("read-only") ? 1 : 2);
        if (kind == QLatin1String("old file"))
            QCOMPARE(ReadAll(pdf), old);
        if (kind == QLatin1String("fifo"))
            QVERIFY(QFileInfo(pdf).exists() && !QFileInfo(pdf).isFile());
        // QDir::System is needed for the FIFO to be listed. Counting hidden files as well shows
        // that the failed save left nothing beside the file that was there.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                 kind == QLatin1String("read-only") ? 0 : 1);

        // A save that failed must not keep the program from ending, so the spy expects exactly one
        // end signal.
        QSignalSpy ended(w.window.get(), &frmMain::ProgramEnded);
        w.Exit();
        QCOMPARE(ended.count(), 1);
        if (kind == QLatin1String("fifo"))
            QVERIFY(!FifoHasWriter(pdf));  // nothing left waiting to write into it
    }

    void printingToAFileKeepsTextAndFonts()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("printed.pdf"));
        bool toFile = false;
        // Capturing by reference works because the dialog runs inside the key press below: toFile
        // is checked straight after it.
        WhenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            toFile = file && file->isEnabled();
            if (file)
                file->setText(pdf);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        w.list->setFocus();
        QTest::keyClick(w.list, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(toFile);
        // The file is written after the dialog closes. It is read again until the end mark of a
        // PDF stands at its end, with or without a line end, since a half-written file would fail
        // the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(pdf).endsWith("%%EOF\n") || ReadAll(pdf).endsWith("%%EOF"), kViewTimeout);
        CheckVector(pdf);
        CheckMargins(pdf);
    }

    void menuShowsItsKeys()
    {
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        QStringList shown;
        WhenMenuShown([&](QMenu *menu) {
            // A separator has neither text nor shortcut and comes out as a lone tab, so the list
            // also fixes where the groups divide.
            for (const QAction *action : menu->actions())
                shown << action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
            menu->close();
        });
        // The web view passes its input to an inner widget, its focus proxy, so the click has to
        // be sent there.
        QTest::mouseClick(w.view->focusProxy(), Qt::RightButton, {}, QPoint(200, 200));
        QTRY_VERIFY(!shown.isEmpty());
        // The page's options follow, the most used with its key; then the sets and the proof sheet.
        QCOMPARE(shown,
                 (QStringList{"PDFとして保存…\tCtrl+Shift+S",
                              "印刷…\tCtrl+P",
                              "\t",
                              "縦書き(&T)\tCtrl+T",
                              "OpenType機能(&O)\t",
                              "行間(&L)\t",
                              "字間(&S)\t",
                              "白地に黒(&W)\t",
                              "黒地に白(&B)\t",
                              "欠けた字を□で示す(&M)\t",
                              "ウォーターフォール(&A)\t",
                              "縦中横(&Y)\t",
                              "字詰め(&J)\t",
                              "既定に戻す(&D)\t",
                              "文字を比べる…\tCtrl+G",
                              "\t",
                              "比較を保存…\t",
                              "比較を開く…\t",
                              "最近の比較\t",
                              "見本帳PDF…\tCtrl+Alt+S"}));
    }

    void keysWorkFromEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *name : {"List1", "Text1", "Text2", "Combo1", "Command1", "WebBrowser1"})
            QTest::newRow(name) << name;
    }

    void keysWorkFromEveryControl()
    {
        QFETCH(QString, control);
        QTemporaryDir dir;
        FixtureWindow w(dir.path());
        QVERIFY(w.ShowWithPage());
        QWidget *target = w.window->findChild<QWidget *>(control);
        QVERIFY(target);
        // As with the web view, a control may hand its focus to another widget. Keys must go to
        // that one, and the focus check below compares with it.
        if (target->focusProxy())
            target = target->focusProxy();
        // Saving first, then printing, from the same control. Each dialog is rejected, so nothing
        // is written or printed; only the name of the dialog that opened counts.
        for (const bool print : {false, true}) {
            // A closed dialog leaves no window active where no window manager runs.
            w.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
            target->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), target);
            QString dialogName;
            if (print)
                WhenShown<QPrintDialog>([&](QPrintDialog *dialog) {
                    dialogName = dialog->objectName();
                    dialog->reject();
                });
            else
                WhenShown<QFileDialog>([&](QFileDialog *dialog) {
                    dialogName = dialog->objectName();
                    dialog->reject();
                });
            QTest::keyClick(target, print ? Qt::Key_P : Qt::Key_S,
                            print ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            QTRY_COMPARE(dialogName, print ? QStringLiteral("PrintDialog") : QStringLiteral("SavePdfDialog"));
        }
    }

    void jobOptions_data()
    {
        using Sides = PrintSettings::Sides;
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        // The enum is carried as an int in the table and cast back in the test.
        QTest::addColumn<int>("sides");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QStringList>("options");
        // For a single copy no option about collating is sent, although collate is true; it
        // appears from two copies up.
        QTest::newRow("as it comes") << 1 << true << int(Sides::One) << true
                                     << QStringList{"copies=1", "sides=one-sided", "print-color-mode=color"};
        QTest::newRow("three, collated, long edge")
            << 3 << true << int(Sides::LongEdge) << true
            << QStringList{"copies=3", "multiple-document-handling=separate-documents-collated-copies",
                           "sides=two-sided-long-edge", "print-color-mode=color"};
        QTest::newRow("two, not collated, short edge, grey")
            << 2 << false << int(Sides::ShortEdge) << false
            << QStringList{"copies=2", "multiple-document-handling=separate-documents-uncollated-copies",
                           "sides=two-sided-short-edge", "print-color-mode=monochrome"};
        // Zero copies are raised to one, so a job always asks for at least one.
        QTest::newRow("no copies asked for") << 0 << true << int(Sides::One) << true
                                             << QStringList{"copies=1", "sides=one-sided", "print-color-mode=color"};
    }

    // What the print dialog set reaches the print system.
    void jobOptions()
    {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, sides);
        QFETCH(bool, colour);
        QFETCH(QStringList, options);
        PrintSettings settings;
        settings.copies = copies;
        settings.collate = collate;
        settings.sides = PrintSettings::Sides(sides);
        settings.colour = colour;
        QStringList made;
        // Each pair is joined as name=value. The lists are compared in order, so the sequence
        // copies, collating, sides, colour is fixed as well.
        for (const auto &option : PrintJobOptions(settings))
            made << QString::fromLatin1(option.first + '=' + option.second);
        QCOMPARE(made, options);
    }

    void settingsComeFromThePrinter()
    {
        QPrinter printer;
        // PDF output needs no printer on the machine, so the test gives the same result anywhere.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setCopyCount(4);
        printer.setCollateCopies(false);
        printer.setColorMode(QPrinter::GrayScale);
        const PrintSettings settings = SettingsOf(printer);
        QCOMPARE(settings.copies, 4);
        QCOMPARE(settings.collate, false);
        QCOMPARE(settings.colour, false);
        // No duplex mode was set above, and the printer object then counts as one-sided.
        QCOMPARE(settings.sides, PrintSettings::Sides::One);
    }
};

// These tests show windows and so need a full QApplication. System messages are set to English
// because the failed saves are compared with texts such as "Permission denied", and the fixture
// families replace the fonts of the machine.
GLYVANTA_TEST_MAIN(PdfPrintTest, QApplication, PrepareHtmlView(); UseEnglishSystemMessages();
                   UseFixtureFonts(Families()))
#include "tst_pdfprint.moc"
