// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/comparisonsets.h"

#include "core/filewrite.h"
#include "core/selectedfonts.h"
#include "ui/fontfitter.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QWidget>

// Saves the window's comparison to a file and opens it again, wording failures for the user. Open
// and the recent menu lead to OpenPath, which reads the set and has the font files it still needs
// opened through the hooks; Finish then matches fonts to rows and applies them. Fonts that are
// missing or beyond the window's slots wait in m_missing, and each shown font's kept JSON waits in
// m_kept under its row. Current puts both back, so that saving again does not lose them.
QString SetProblemText(const SetReading &reading, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    QString why;
    switch (reading.problem) {
    case SetProblem::None:
        return {};
    case SetProblem::Missing:
        why = QStringLiteral("%1 がありません。").arg(file);
        break;
    case SetProblem::NotRegular:
        why = QStringLiteral(
                  "%1 は普通のファイルではありません（フォルダー、名前付きパイプ、デバイス、リンク切れのリンクなど）。")
                  .arg(file);
        break;
    case SetProblem::TooLarge:
        why = QStringLiteral("%1 は比較のファイルとしては大きすぎます（%2 MiB まで）。")
                  .arg(file)
                  .arg(kMaxComparisonSetBytes / (1024 * 1024));
        break;
    case SetProblem::Unreadable:
        why = QStringLiteral("%1 を読めませんでした。").arg(file);
        break;
    case SetProblem::NotJson:
        why = QStringLiteral("%1 は比較のファイルではありません（UTF-8 の JSON として読めません）。").arg(file);
        break;
    case SetProblem::NotASet:
        why = QStringLiteral("%1 は Glyvanta の比較のファイルではありません。").arg(file);
        break;
    case SetProblem::OtherVersion:
        why = QStringLiteral("%1 は版 %2 の比較のファイルです。この Glyvanta が読めるのは版 %3 までです。")
                  .arg(file)
                  .arg(reading.version)
                  .arg(kComparisonSetVersion);
        break;
    case SetProblem::BadValue:
        why = QStringLiteral("%1 の「%2」の値が読めません。").arg(file, reading.key);
        break;
    }
    return QStringLiteral("比較を開けませんでした。今の比較はそのままです。\n\n") + why;
}

QString MissingSetFontsText(const QList<SetFont> &missing)
{
    QStringList lines;
    for (const SetFont &font : missing) {
        // The first name that is not empty wins: row, then family, then PostScript name. With no
        // row, family Foo Sans and PostScript name FooSans-Bold, the line reads Foo Sans with
        // FooSans-Bold in the brackets.
        QString name = !font.row.isEmpty() ? font.row : !font.family.isEmpty() ? font.family : font.postscript;
        QStringList facts;
        if (!font.postscript.isEmpty() && font.postscript != name)
            facts << font.postscript;
        if (!font.file.isEmpty())
            facts << QDir::toNativeSeparators(font.file);
        if (name.isEmpty())
            name = QStringLiteral("（名前のないフォント）");
        // The two-argument form of arg fills both places in one pass, so a percent sign and digit
        // inside a name is left alone.
        lines << (facts.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, facts.join(QStringLiteral("、"))));
    }
    return QStringLiteral(
               "比較のフォントのうち %1 個が見つかりませんでした。比較には残してあるので、保存し直しても消えません。\n\n")
               .arg(missing.size())
        + lines.join(QLatin1Char('\n'));
}

QString TitleWithSet(const QString &title, const QString &setName)
{
    return setName.isEmpty() ? title : QStringLiteral("%1 — %2").arg(setName, title);
}

ComparisonSets::ComparisonSets(QWidget *list, QWidget *view, QWidget *window, const FontSource &fonts,
                               FontFitter *fitter, Window hooks)
    : QObject(window), m_window(window), m_fonts(fonts), m_fitter(fitter), m_hooks(std::move(hooks))
{
    m_save = new QAction(QStringLiteral("比較を保存…"), this);
    m_save->setObjectName(QStringLiteral("SaveComparisonSet"));
    m_open = new QAction(QStringLiteral("比較を開く…"), this);
    m_open->setObjectName(QStringLiteral("OpenComparisonSet"));
    auto *recent = new QMenu(QStringLiteral("最近の比較"), window);
    recent->setObjectName(QStringLiteral("RecentComparisonSets"));
    recent->menuAction()->setObjectName(QStringLiteral("RecentComparisonSets"));
    // Filled at each opening, so the menu shows the list as it stands in its file then.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecent(recent); });
    connect(m_save, &QAction::triggered, this, &ComparisonSets::Save);
    connect(m_open, &QAction::triggered, this, &ComparisonSets::Open);
    // The list and the view share the same actions and so the same slots; only the separator is
    // made for each.
    for (QWidget *menuOwner : {list, view}) {
        auto *separator = new QAction(this);
        separator->setObjectName(QStringLiteral("ComparisonSetsSeparator"));
        separator->setSeparator(true);
        menuOwner->addActions({separator, m_save, m_open, recent->menuAction()});
    }
}

// Starts from what the window shows and adds what it cannot know: the set's name, the kept JSON,
// and the fonts not shown, which go to the end.
ComparisonSet ComparisonSets::Current() const
{
    ComparisonSet set = m_hooks.current();
    set.name = m_set.name;
    set.kept = m_set.kept;
    // A font added since the set was opened has no entry in m_kept and gets an empty object.
    for (SetFont &font : set.fonts)
        font.kept = m_kept.value(font.row);
    set.fonts << m_missing;
    return set;
}

void ComparisonSets::Save()
{
    const QString folder = DefaultSetFolder();
    QDir().mkpath(folder);
    // A set that already has a file is offered that file again; otherwise the name is made from
    // the set's.
    const QString start = !m_path.isEmpty() ? m_path : QDir(folder).filePath(SetFileName(m_set.name));
    QFileDialog dialog(m_window, QStringLiteral("比較を保存"), start,
                       QStringLiteral("Glyvanta の比較 (*.%1)").arg(kComparisonSetSuffix));
    dialog.setObjectName(QStringLiteral("SaveSetDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kComparisonSetSuffix);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveTo(dialog.selectedFiles().front());
}

bool ComparisonSets::SaveTo(const QString &path)
{
    ComparisonSet set = Current();
    // Saved under another file, the set takes that file's name.
    if (set.name.isEmpty() || QFileInfo(path).absoluteFilePath() != QFileInfo(m_path).absoluteFilePath())
        set.name = QFileInfo(path).completeBaseName();
    try {
        WriteComparisonSet(path, set);
    } catch (const FileError &error) {
        Say(QStringLiteral("比較を保存できませんでした。\n\n") + error.message(), QStringLiteral("SetFailureBox"));
        return false;
    }
    // Changed only after the write has succeeded: a failed save leaves the old name and path in
    // force.
    m_set = set;
    m_path = QFileInfo(path).absoluteFilePath();
    Remember(m_path);
    emit NameChanged(m_set.name);
    return true;
}

void ComparisonSets::Open()
{
    const QString folder = DefaultSetFolder();
    // Opening does not create the default folder as saving does; without it the dialog starts in
    // the home folder.
    QFileDialog dialog(m_window, QStringLiteral("比較を開く"), QDir(folder).exists() ? folder : QDir::homePath(),
                       QStringLiteral("Glyvanta の比較 (*.%1);;すべてのファイル (*)").arg(kComparisonSetSuffix));
    dialog.setObjectName(QStringLiteral("OpenSetDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenPath(dialog.selectedFiles().front());
}

void ComparisonSets::OpenPath(const QString &path)
{
    const SetReading reading = ReadComparisonSet(path);
    // Returns before m_attempt moves on, so an unreadable file neither changes the current set nor
    // cancels an opening still under way.
    if (!reading.set) {
        Say(SetProblemText(reading, path), QStringLiteral("SetFailureBox"));
        return;
    }
    const int attempt = ++m_attempt;
    QStringList files;
    const SetFontIndex index(m_fonts);
    // Several fonts of a set can lie in one file, which is asked for once.
    for (const SetFont &font : reading.set->fonts)
        if (index.Find(font, true).how == SetFontFound::FileToOpen && !files.contains(font.file))
            files << font.file;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (files.isEmpty()) {
        Finish(absolute, *reading.set, attempt);
        return;
    }
    const ComparisonSet set = *reading.set;
    // The callback holds its own copies, so it does not depend on this function still running when
    // the files are open.
    m_hooks.openFiles(files, [this, absolute, set, attempt] { Finish(absolute, set, attempt); });
}

void ComparisonSets::Finish(const QString &path, const ComparisonSet &set, int attempt)
{
    // Only the latest opening may finish. If set A took attempt 1 and set B then took 2, A's
    // callback finds 1 against 2 and leaves B alone.
    if (attempt != m_attempt)
        return;
    // Searched afresh, since the files opened in between can change what is found. The results are
    // in the order of set.fonts, and the loop pairs them by index.
    const QList<SetFontResult> found = FindSetFonts(set.fonts, m_fonts, false);
    QStringList rows;
    QList<SetFont> missing;
    QList<SetFont> over;
    QHash<QString, QJsonObject> kept;
    QList<SetFont> shown;
    for (qsizetype i = 0; i < set.fonts.size(); ++i) {
        // Two fonts of the set can resolve to the same row; the first one takes it. Missing fonts
        // are sorted out before the slots are counted, so they use none up.
        if (found[i].how == SetFontFound::Missing || rows.contains(found[i].row)) {
            if (found[i].how == SetFontFound::Missing)
                missing << set.fonts[i];
            continue;
        }
        // The window shows kSelectedFontSlots fonts: the rest stay in the set for its next save.
        if (rows.size() == kSelectedFontSlots) {
            over << set.fonts[i];
            continue;
        }
        rows << found[i].row;
        // Keyed by the row found now, which may differ from the one in the file, because Current
        // looks it up by the window's rows.
        kept.insert(found[i].row, set.fonts[i].kept);
        shown << set.fonts[i];
        shown.back().row = found[i].row;
    }
    // All four are replaced before the hook runs, so a call to Current from within apply already
    // sees the new set.
    m_set = set;
    m_path = path;
    m_missing = missing + over;
    m_kept = kept;
    ComparisonSet applied = set;
    applied.fonts = shown;
    m_hooks.apply(applied, rows);
    Remember(path);
    // Only the shown name falls back to the file's; m_set.name stays empty until SaveTo gives it
    // one.
    emit NameChanged(set.name.isEmpty() ? QFileInfo(path).completeBaseName() : set.name);
    if (!missing.isEmpty())
        Say(MissingSetFontsText(missing), QStringLiteral("MissingSetFontsBox"));
    if (!over.isEmpty())
        Say(QStringLiteral(
                "比較には %1 個のフォントがあります。表示できるのは %2 個までなので、残りの %3 個は比較に残したまま表示していません。")
                .arg(rows.size() + over.size())
                .arg(kSelectedFontSlots)
                .arg(over.size()),
            QStringLiteral("OverSetFontsBox"));
}

void ComparisonSets::FillRecent(QMenu *menu)
{
    // Clearing also deletes the actions the menu made at its last opening.
    menu->clear();
    const QStringList recent = LoadRecentSets(RecentSetsPath());
    if (recent.isEmpty()) {
        menu->addAction(QStringLiteral("（なし）"))->setEnabled(false);
        return;
    }
    for (const QString &path : recent) {
        QAction *item = menu->addAction(QFileInfo(path).completeBaseName());
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenPath(path); });
    }
    // QMenu does not show its actions' tooltips by default, and here they hold the full path that
    // tells equal names apart.
    menu->setToolTipsVisible(true);
}

void ComparisonSets::Remember(const QString &path)
{
    // The list is not held in memory: it is read, extended and written back each time.
    const QString file = RecentSetsPath();
    SaveRecentSets(file, WithRecentSet(LoadRecentSets(file), path));
}

void ComparisonSets::Say(const QString &text, const QString &objectName)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, m_window);
    box->setObjectName(objectName);
    // open() returns without waiting for an answer, so the box has to outlive this function and
    // delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (m_fitter)
        m_fitter->Fit(box);
    box->open();
}
