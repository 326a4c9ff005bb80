// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonset.h"
#include "fonts/setfonts.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FontFitter;
class FontSource;
class QAction;
class QMenu;
class QWidget;

// The words for a set that could not be read.
QString SetProblemText(const SetReading &reading, const QString &path);
// The one message for the fonts of a set that were not found.
QString MissingSetFontsText(const QList<SetFont> &missing);
// The window's title with a set open.
QString TitleWithSet(const QString &title, const QString &setName);

// 比較を保存… / 比較を開く… / 最近の比較 in the list's and the page's menus, and the set that was
// opened last: its fonts that were not found and its keys this program does not know are
// written back when it is saved again.
class ComparisonSets : public QObject
{
    Q_OBJECT
public:
    // What of the window a set is made of and put back into.
    struct Window
    {
        std::function<ComparisonSet()> current;  // the ticked rows as fonts, the sample, size, options
        // The set with the fonts found, each under its row.
        std::function<void(const ComparisonSet &, const QStringList &rows)> apply;
        // Opens font files; `joined` is called once their fonts are rows.
        std::function<void(const QStringList &files, std::function<void()> joined)> openFiles;
    };
    ComparisonSets(QWidget *list, QWidget *view, QWidget *window, const FontSource &fonts, FontFitter *fitter,
                   Window hooks);

    // With a dialog of its own.
    void Save();
    void Open();
    // Says why, in a message box, when it cannot.
    bool SaveTo(const QString &path);
    // Where fonts of the set are in files not yet opened, they are opened first and the set is
    // put into the window when their fonts are rows.
    void OpenPath(const QString &path);
    // The opened or saved set's name; empty when none.
    QString Name() const { return m_set.name; }
    QString Path() const { return m_path; }
    // The set as it would be saved now.
    ComparisonSet Current() const;
    QAction *SaveAction() const { return m_save; }
    QAction *OpenAction() const { return m_open; }

signals:
    // A set was opened or saved: the window's title says its name.
    void NameChanged(const QString &name);

private:
    void Finish(const QString &path, const ComparisonSet &set, int attempt);
    void FillRecent(QMenu *menu);
    void Remember(const QString &path);
    void Say(const QString &text, const QString &objectName);

    QWidget *m_window;
    const FontSource &m_fonts;
    FontFitter *m_fitter;
    Window m_hooks;
    QAction *m_save = nullptr;
    QAction *m_open = nullptr;
    ComparisonSet m_set;  // as opened or saved
    QString m_path;
    QList<SetFont> m_missing;  // fonts of the set not found, kept for its next save
    QHash<QString, QJsonObject> m_kept;  // by row: the entries as read
    int m_attempt = 0;  // the set being opened; an older one's fonts arriving late are left
};
