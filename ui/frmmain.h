// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/selectedfonts.h"
#include "fonts/fontsource.h"
#include "fonts/openedfonts.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class ComparisonPageView;
class ComparisonSets;
struct ComparisonSet;
class FontFitter;
class FontFileIntake;
class FontSource;
class PageOptionsMenu;
class PreviewField;
class RowAxes;
class SampleField;
class SizeBox;
class WindowMenus;
class WindowPlacement;
struct PageOptions;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class FontFilterModel;
class FontListModel;
class QPushButton;
class QWebEngineProfile;
struct GlyphWindowRequest;

// The program's one window. It runs its start-up when made, and starts the browser engine when
// first shown, before it is on the screen; the two files live in
// programDirectory.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    frmMain(const QString &programDirectory, const FontSource &fonts, QWidget *parent = nullptr);
    ~frmMain() override;

    // Set once the exit button or a run-time error has ended the program.
    bool Ended() const { return m_ended; }
    int ExitCode() const { return m_exitCode; }
    // Set when the program ended to be started again, the view being lost for this run.
    bool RestartWanted() const { return m_restartWanted; }
    const FontSelection &Selection() const { return m_selectedFonts; }
    // Reads the font files and folders on a thread of its own; their fonts join the list.
    void OpenFontPaths(const QStringList &paths);
    // Every path given to OpenFontPaths, made absolute, each once: for a new start to open again.
    QStringList OpenedPaths() const;
    // Replaces the comparison with the saved set's, once the files it names are read.
    void OpenComparisonSet(const QString &path);
    ComparisonSets *Sets() const { return m_sets; }

signals:
    // The program is to end now, with this exit code; nothing more will be handled.
    void ProgramEnded(int exitCode);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    void StartHtmlView();
    void ShowPreviewFont(const QString &family);
    void LoadAtStart();
    void CreateMenusAndKeys();
    void MarkFonts();
    void ReadPageFonts();
    void RestartProgram();
    void RedisplayClicked();
    void ExitClicked();
    void ClearClicked();
    void RowClicked();
    void RowTicked(int row, bool ticked);
    void SampleBoxLeft();
    void ShowSampleInPreview();
    void Redisplay();
    void CreatePageOptions();
    void ApplyPageOptions();
    // Opened files read again: the preview and the page show what the rows are now.
    void ShowReread(const QStringList &rows);
    void ShowPageOptionsNotKept(const QString &text);
    GlyphWindowRequest GlyphWindowAsked() const;

    ComparisonSet CurrentComparison() const;
    void ApplyComparison(const ComparisonSet &set, const QStringList &rows);
    void TickFamilyWeights();
    QString Title() const;

    void ShowAxes();
    void UpdateFontCount();

    template <typename Handler>
    void Guarded(Handler handler);
    void End(int exitCode);

    const QString m_directory;
    std::unique_ptr<OpenedFontSource> m_opened;  // the installed fonts and the opened files
    const FontSource &m_fonts;
    FontFitter *m_fitter = nullptr;
    FontFileIntake *m_intake = nullptr;  // font files opened and installed
    WindowMenus *m_menus = nullptr;
    PageOptionsMenu *m_pageOptions = nullptr;
    SampleField *m_sampleField = nullptr;
    SizeBox *m_sizeField = nullptr;
    WindowPlacement *m_placement = nullptr;
    PreviewField *m_previewField = nullptr;
    FontListModel *m_rows = nullptr;
    FontFilterModel *m_shown = nullptr;
    FontSelection m_selectedFonts;
    // What url.html shows: the page the last run left, until this run first writes it.
    FontSelection m_pageFonts;
    QString m_pageText;  // and its text, whose sequences the boxes follow
    bool m_heldByClear = false;  // クリア left the table's names for 再表示
    QWebEngineProfile *m_profile = nullptr;
    QFuture<void> m_defaultFamilies;  // the engine's, resolved beforehand
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_restartWanted = false;
    bool m_painted = false;
    ComparisonSets *m_sets = nullptr;
    RowAxes *m_rowAxes = nullptr;  // 軸…

    // The controls; their object names (Label1_0 … Label1_4, List1, Text1, Text2, Label2,
    // WebBrowser1, Command1, Command2, Command3, Combo1) are the ones the tests find them by.
    std::array<QLabel *, 5> m_captions{};  // the first one counts the fonts
    QListView *m_fontList = nullptr;
    QLineEdit *m_sampleBox = nullptr;
    QLineEdit *m_previewBox = nullptr;
    QLabel *m_fallbackNote = nullptr;
    ComparisonPageView *m_pageView = nullptr;
    QPushButton *m_redisplayButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QComboBox *m_sizeBox = nullptr;
};
