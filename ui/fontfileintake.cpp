// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfileintake.h"

#include "core/comparisonpage.h"
#include "core/nativepath.h"
#include "fonts/fontcatalogue.h"
#include "fonts/fontinstall.h"
#include "ui/fontfileopening.h"
#include "ui/fontfiletexts.h"
#include "ui/fontfileuse.h"
#include "ui/fontfitter.h"
#include "ui/fontinstallactions.h"
#include "ui/fontlistmodel.h"
#include "ui/htmlview.h"
#include "ui/openedfilewatch.h"
#include "ui/windownotes.h"

#include <QAction>
#include <QChildEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

// Takes font files from a dialog, a drop or a caller through OpenPaths, has them read in the
// background, and joins their faces to the list in parts on the event loop. Join adds a part to
// the shared OpenedFontSource, makes its files usable for drawing, updates the rows, and queues
// itself for what is left. Code that may cause a reread holds on to names and looks the row number
// up afterwards, as rows can be inserted meanwhile. Install goes through RowUsable first and marks
// a row installed once each of its files has an installed path.
FontFileIntake::FontFileIntake(QListView *list, FontListModel *rows, FontFilterModel *shown, OpenedFontSource &opened,
                               ComparisonPageView *view, QWidget *window, FontFitter *fitter, const QString &directory,
                               Window hooks)
    : QObject(window), m_list(list), m_rows(rows), m_shown(shown), m_opened(opened), m_view(view), m_window(window),
      m_fitter(fitter), m_directory(directory), m_hooks(std::move(hooks))
{
    m_open = new QAction(QStringLiteral("開く…"), list);
    m_open->setObjectName(QStringLiteral("OpenFontFiles"));
    m_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_openFolder = new QAction(QStringLiteral("フォルダーを開く…"), list);
    m_openFolder->setObjectName(QStringLiteral("OpenFontFolder"));
    m_openFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_installActions = new FontInstallActions(list);
    connect(m_open, &QAction::triggered, this, [this] { OpenDialog(false); });
    connect(m_openFolder, &QAction::triggered, this, [this] { OpenDialog(true); });
    connect(m_installActions, &FontInstallActions::InstallRow, this, [this](int row) {
        // A negative row stands for the list's current one. The view counts filtered rows and
        // Install counts source rows, hence the mapping; with no current row this stays -1, which
        // Install drops.
        if (row < 0)
            row = m_shown->mapToSource(m_list->currentIndex()).row();
        m_hooks.guarded([&] { Install({row}); });
    });
    connect(m_installActions, &FontInstallActions::InstallTicked, this,
            [this] { m_hooks.guarded([&] { Install(TickedNotInstalled()); }); });
    m_watch = new OpenedFileWatch(opened, this);
    connect(m_watch, &OpenedFileWatch::Reread, this,
            [this](const QStringList &changed, const OpenedFontSource::Added &added) {
                m_hooks.guarded([&] { TakeReread(changed, added); });
            });
    window->setAcceptDrops(true);
    // An event filter sees only the object it is installed on, so the page's child widgets need it
    // too; children added later get it in eventFilter.
    view->installEventFilter(this);
    for (QWidget *child : view->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_readingProgress = new QTimer(this);
    // The reading threads only store a count, so the window asks for it five times a second and
    // shows the sum over the openings still running.
    m_readingProgress->setInterval(200);
    connect(m_readingProgress, &QTimer::timeout, this, [this] {
        int read = 0;
        for (const FontFileOpening *opening : std::as_const(m_openings))
            read += opening->FilesRead();
        emit ReadingProgress(read);
    });
}

QList<QAction *> FontFileIntake::ListActions() const
{
    return {m_open, m_openFolder, m_installActions->RowAction(), m_installActions->TickedAction()};
}

QList<QAction *> FontFileIntake::KeyActions() const
{
    return {m_open, m_openFolder};
}

void FontFileIntake::WhenJoined(std::function<void()> joined)
{
    // Nothing is called here, even when no file is being read: the function waits for a Join that
    // finishes with no opening left.
    m_whenJoined.append(std::move(joined));
}

void FontFileIntake::UntickRow(const QString &name)
{
    m_rows->setData(m_rows->index(RowOf(name)), Qt::Unchecked, Qt::CheckStateRole);
}

bool FontFileIntake::eventFilter(QObject *watched, QEvent *event)
{
    // The page never loads a dropped file: the drop opens its fonts.
    if (event->type() == QEvent::ChildAdded)
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    // Returning true keeps the event from the page's widget. Drag enter and move have to be taken
    // as well, since Qt delivers a drop only where the drag was accepted.
    if (Drop(event))
        return true;
    return QObject::eventFilter(watched, event);
}

void FontFileIntake::OpenDialog(bool folder)
{
    if (m_hooks.ended())
        return;
    QFileDialog dialog(m_window,
                       folder ? QStringLiteral("フォルダーを開く") : QStringLiteral("フォントファイルを開く"));
    dialog.setObjectName(QStringLiteral("OpenFontsDialog"));
    dialog.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    if (!folder)
        dialog.setNameFilters(
            {QStringLiteral(
                 "フォントファイル (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.TTF *.OTF *.TTC *.OTC *.WOFF *.WOFF2)"),
             QStringLiteral("すべてのファイル (*)")});
    // The dialog runs an event loop of its own, so the window may have ended by now; OpenPaths
    // asks ended() again.
    if (dialog.exec() == QDialog::Accepted)
        OpenPaths(dialog.selectedFiles());
}

void FontFileIntake::OpenPaths(const QStringList &paths)
{
    if (paths.isEmpty() || m_hooks.ended())
        return;
    // Only this record drops repeats. The reading below gets the paths as given, so a path opened
    // a second time is read again.
    for (const QString &path : paths)
        if (const QString absolute = QFileInfo(path).absoluteFilePath(); !m_openedPaths.contains(absolute))
            m_openedPaths.append(absolute);
    // A child of this object, so destroying the intake stops the reading and waits for it.
    // Finished is emitted through the event loop, so it cannot come before the connection below is
    // made.
    auto *opening = new FontFileOpening(paths, this);
    m_openings.append(opening);
    connect(opening, &FontFileOpening::Finished, this,
            [this, opening](const FontFileReading &reading) { FilesRead(opening, reading); });
    m_readingProgress->start();
}

void FontFileIntake::FilesRead(FontFileOpening *opening, const FontFileReading &reading)
{
    m_openings.removeOne(opening);
    // This runs inside the opening's own signal, where deleting it at once would destroy the
    // sender in mid-emission.
    opening->deleteLater();
    // Several openings can run side by side; the progress ends with the last of them.
    if (m_openings.isEmpty()) {
        m_readingProgress->stop();
        emit ReadingFinished();
    }
    Join(OpenedFontSource::Parts(reading.faces, 200), reading.unopened);
}

void FontFileIntake::Join(QList<QList<FontFileFace>> parts, QList<UnopenedPath> unopened)
{
    // A part at a time, the window answering between them.
    m_hooks.guarded([&] {
        // With three parts, the first call takes one and queues two, the second leaves one, and
        // the third takes it and goes on to the closing steps. A reading that found no faces goes
        // straight there, so its unopened paths are still reported.
        if (!parts.isEmpty()) {
            const OpenedFontSource::Added added = m_opened.Add(parts.takeFirst());
            // May append to unopened, which is why the summary waits for the last part.
            UseAddedFonts(added, unopened);
            m_overLimit += added.overLimit;
            // A page shown before its fonts were opened (the one a new start shows again) is
            // drawn in them now.
            if (!added.usable.isEmpty() && PageNamesAnyOf(added.rows))
                m_view->ReloadForNewFonts();
        }
        if (parts.isEmpty()) {
            m_watch->WatchOpened();
            QString summary = UnopenedSummary(unopened);
            // The exchange empties m_overLimit, so the next opening does not name the same files
            // again.
            if (!m_overLimit.isEmpty())
                summary += (summary.isEmpty() ? QString() : QStringLiteral("\n\n"))
                    + RenamedOverLimitText(std::exchange(m_overLimit, {}), m_opened.Bounds());
            ShowUnopened(summary);
            // The list is emptied before the calls: each function runs once, and one that
            // registers another does not change the list being walked.
            if (m_openings.isEmpty())
                for (const auto &joined : std::exchange(m_whenJoined, {}))
                    joined();
            return;
        }
        // A zero timer fires after the events already waiting. With this object as its context,
        // the call is dropped if the intake is destroyed first.
        QTimer::singleShot(0, this, [this, parts, unopened] { Join(parts, unopened); });
    });
}

bool FontFileIntake::PageNamesAnyOf(const QStringList &families) const
{
    // A plain text search, so a family whose name is part of a longer one on the page matches too;
    // the cost is one extra redraw.
    const QString page = ReadComparisonPage(m_directory);
    return std::any_of(families.begin(), families.end(), [&](const QString &family) { return page.contains(family); });
}

void FontFileIntake::UseAddedFonts(const OpenedFontSource::Added &added, QList<UnopenedPath> &unopened)
{
    // A file that was read well can still be refused here; it joins the caller's list and is
    // reported with the others.
    for (const QString &path : added.usable)
        if (!UseFontFile(path))
            unopened.append({path, FontFileProblem::Damaged, {}});
    if (!added.rows.isEmpty()) {
        // The model is given the full list from the source, not just added.rows.
        m_rows->InsertNames(ListInstalledFonts(m_opened));
        emit RowsChanged();
    }
}

void FontFileIntake::TakeReread(const QStringList &rows, const OpenedFontSource::Added &added)
{
    QList<UnopenedPath> unopened;
    UseAddedFonts(added, unopened);
    // Runs after UseAddedFonts, so RowOf finds positions that already count the inserted rows.
    for (const QString &name : rows)
        m_rows->Refresh(RowOf(name));
    emit RowsReread(rows);
    QString summary = UnopenedSummary(unopened);
    if (!added.overLimit.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral("\n\n"))
            + RereadOverLimitText(added.overLimit, m_opened.Bounds());
    ShowUnopened(summary);
}

bool FontFileIntake::RowUsable(const QString &name)
{
    // An unchanged file costs only this check. A changed one may insert rows and show a message,
    // so row numbers a caller took before the call may no longer hold.
    const OpenedFontSource::Rechecked rechecked = m_opened.Recheck(name);
    if (!rechecked.changed)
        return rechecked.usable;
    QList<UnopenedPath> unopened;
    UseAddedFonts(rechecked.added, unopened);
    m_rows->Refresh(RowOf(name));
    ShowUnopened(UnopenedSummary(unopened));
    return rechecked.usable;
}

int FontFileIntake::RowOf(const QString &name) const
{
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->Name(row) == name)
            return row;
    // No row bears the name.
    return -1;
}

void FontFileIntake::UntickLostRows()
{
    // Names are gathered before any check, because RowUsable may insert rows and would shift a
    // walk by number.
    QStringList ticked;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row))
            ticked.append(m_rows->Name(row));
    for (const QString &name : std::as_const(ticked))
        if (!RowUsable(name))
            m_rows->setData(m_rows->index(RowOf(name)), Qt::Unchecked, Qt::CheckStateRole);
}

void FontFileIntake::ShowUnopened(const QString &summary)
{
    if (summary.isEmpty())
        return;
    // One message for every path, and the window answers while it is shown.
    ShowNote(m_window, m_fitter, QMessageBox::Warning, QStringLiteral("UnopenedFilesBox"), summary);
}

QList<int> FontFileIntake::TickedNotInstalled() const
{
    QList<int> rows;
    // A row whose file was lost has nothing to copy, so it is left out of the count in the menu
    // and of the installation.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row) && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool()
            && !m_opened.Lost(m_rows->Name(row)))
            rows.append(row);
    return rows;
}

void FontFileIntake::PrepareListMenu(const QPoint &at)
{
    // Over empty space indexAt gives an invalid index, so row is -1 and the menu gets an empty
    // name and no row to install.
    const int row = m_shown->mapToSource(m_list->indexAt(at)).row();
    const bool notInstalled = row >= 0 && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool()
        && !m_opened.Lost(m_rows->Name(row));
    m_installActions->Prepare(row, row >= 0 ? m_rows->Name(row) : QString(), notInstalled,
                              int(TickedNotInstalled().size()));
}

void FontFileIntake::Install(const QList<int> &chosen)
{
    QStringList problems;
    QStringList already;
    // By name: a file read again may add rows and move the others.
    QStringList names;
    // Drops -1, the answer for no current row, and rows that are installed already.
    for (const int row : chosen)
        if (row >= 0 && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool())
            names.append(m_rows->Name(row));
    for (const QString &name : std::as_const(names)) {
        // The file is checked again right before copying, as it may have changed since it was
        // opened; a lost one is reported and the next name taken.
        if (!RowUsable(name)) {
            problems.append(LostFileText(name, m_opened.Lost(name).value_or(FontSource::LostFile{})));
            continue;
        }
        // Looked up only after RowUsable, which may have moved the row.
        const int row = RowOf(name);
        const QStringList files = m_opened.FilesNotInstalled(name);
        // The same font is there already: nothing is copied, but the row becomes an installed one
        // and the user is told where the font lies.
        if (const QHash<QString, QString> installed = m_opened.InstalledAlready(name); !installed.isEmpty()) {
            already.append(AlreadyInstalledLine(name, installed.value(files.value(0))));
            m_opened.SetInstalled(name, installed);
            m_rows->Refresh(row);
            continue;
        }
        bool allowed = false;
        if (m_opened.InstallRestricted(name)) {
            QMessageBox question(QMessageBox::Question, QStringLiteral("Glyvanta"),
                                 RestrictedInstallQuestion(QFileInfo(files.value(0)).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, m_window);
            question.setObjectName(QStringLiteral("RestrictedInstallQuestion"));
            question.setDefaultButton(QMessageBox::No);
            m_fitter->Fit(&question);
            // No is the default, and closing the box counts as No. Only this font is skipped; the
            // remaining names go on.
            if (question.exec() != QMessageBox::Yes)
                continue;
            allowed = true;
        }
        QHash<QString, QString> copies;
        for (const QString &file : files) {
            try {
                const Installation done = InstallFontFile(file, UserFontFolder(), allowed);
                // A file that needs leave gets no entry, so the size check below keeps its row as
                // not installed. One found already installed does count, with the path it has.
                if (done.outcome != InstallOutcome::NeedsLeave)
                    copies.insert(file, done.path);
                if (done.outcome == InstallOutcome::AlreadyInstalled)
                    already.append(AlreadyInstalledLine(name, done.path));
            } catch (const FontInstallError &error) {
                // A failure ends this file only; the row's other files are still tried.
                problems.append(InstallErrorText(error));
            }
        }
        // With two files and one failure, copies holds 1 of 2: the row stays not installed and can
        // be chosen again.
        if (copies.size() == files.size()) {
            m_opened.SetInstalled(name, copies);
            m_rows->Refresh(row);
        }
    }
    emit RowsChanged();  // an installed row counts among the installed now
    // Problems are gathered over the whole run and shown in one message instead of one per font.
    if (!problems.isEmpty())
        SayItFailed(m_window, m_fitter, QStringLiteral("インストールできなかったフォントがあります。"),
                    problems.join(QLatin1Char('\n')));
    if (!already.isEmpty())
        ShowNote(m_window, m_fitter, QMessageBox::Information, QStringLiteral("AlreadyInstalledBox"),
                 AlreadyInstalledText(already));
}

bool FontFileIntake::Drop(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Qt derives the drag enter and drag move events from QDropEvent, so the cast holds for the
    // three types let through above.
    auto *drop = static_cast<QDropEvent *>(event);
    QStringList paths;
    if (drop->mimeData())
        for (const QUrl &url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.append(PathFromFileUrl(url));
    // Without a local file the event is left to its usual handling. A mixed drag is taken for its
    // local files, the other addresses being passed over.
    if (paths.isEmpty() || m_hooks.ended())
        return false;
    drop->acceptProposedAction();
    // Enter and move only accept the drag; files are opened on the drop itself.
    if (type == QEvent::Drop)
        OpenPaths(paths);
    return true;
}
