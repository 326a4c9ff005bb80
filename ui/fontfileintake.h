// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfiles.h"
#include "fonts/openedfonts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ComparisonPageView;
class FontFileOpening;
class FontFilterModel;
class FontFitter;
class FontInstallActions;
class OpenedFileWatch;
class FontListModel;
class QAction;
class QEvent;
class QListView;
class QPoint;
class QTimer;
class QWidget;

// Font files that are not installed: opened from the list's menu, the window's keys, a drop on
// the window or the page, or a saved set; read on threads of their own and joined to the list a
// part at a time; their rows read again before they are used, and installed from the menu.
class FontFileIntake : public QObject
{
    Q_OBJECT
public:
    struct Window
    {
        // Runs a step of the window's, the program ending on a run-time error.
        std::function<void(const std::function<void()> &)> guarded;
        std::function<bool()> ended;
    };
    FontFileIntake(QListView *list, FontListModel *rows, FontFilterModel *shown, OpenedFontSource &opened,
                   ComparisonPageView *view, QWidget *window, FontFitter *fitter, const QString &directory,
                   Window hooks);

    // 開く…, フォルダーを開く… and the two install items, in the list menu's order.
    QList<QAction *> ListActions() const;
    // The items whose keys the window holds, to work from every control.
    QList<QAction *> KeyActions() const;
    // Before the list's menu shows, at the point it was asked at.
    void PrepareListMenu(const QPoint &at);

    // Reads the font files and folders on a thread of their own; their fonts join the list.
    void OpenPaths(const QStringList &paths);
    // Called once the files being opened are all rows.
    void WhenJoined(std::function<void()> joined);
    // Every path given to OpenPaths, made absolute, each once.
    QStringList OpenedPaths() const { return m_openedPaths; }
    // Whether an opened row may be drawn or installed now: its file read again where it changed.
    bool RowUsable(const QString &name);
    void UntickRow(const QString &name);
    void UntickLostRows();
    // A drag or a drop of files on the window: true when it was taken.
    bool Drop(QEvent *event);

signals:
    // Rows were added or installed: the count of fonts changes.
    void RowsChanged();
    void ReadingProgress(int filesRead);
    void ReadingFinished();
    // Opened files changed on disk: these rows show another version now, or went.
    void RowsReread(const QStringList &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenDialog(bool folder);
    void FilesRead(FontFileOpening *opening, const FontFileReading &reading);
    void Join(QList<QList<FontFileFace>> parts, QList<UnopenedPath> unopened);
    void UseAddedFonts(const OpenedFontSource::Added &added, QList<UnopenedPath> &unopened);
    void TakeReread(const QStringList &rows, const OpenedFontSource::Added &added);
    // Whether the page file names one of the families.
    bool PageNamesAnyOf(const QStringList &families) const;
    void ShowUnopened(const QString &summary);
    void Install(const QList<int> &chosen);
    QList<int> TickedNotInstalled() const;
    int RowOf(const QString &name) const;

    QListView *m_list;
    FontListModel *m_rows;
    FontFilterModel *m_shown;
    OpenedFontSource &m_opened;
    ComparisonPageView *m_view;
    QWidget *m_window;
    FontFitter *m_fitter;
    const QString m_directory;
    Window m_hooks;
    QAction *m_open = nullptr;
    QAction *m_openFolder = nullptr;
    FontInstallActions *m_installActions = nullptr;
    QTimer *m_readingProgress = nullptr;
    OpenedFileWatch *m_watch = nullptr;
    QList<FontFileOpening *> m_openings;
    QStringList m_openedPaths;
    QStringList m_overLimit;  // files whose renamed copies passed the bound, said once read
    QList<std::function<void()>> m_whenJoined;  // once the files being opened are rows
};
