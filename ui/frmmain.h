// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/selectedfonts.h"
#include "fonts/fontfiles.h"
#include "fonts/fontsource.h"
#include "fonts/openedfonts.h"
#include "fonts/variations.h"

#include <QHash>

#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class ComparisonPageView;
class ComparisonSets;
class ProofSheets;
struct ComparisonSet;
class FontFitter;
class FontFileOpening;
class FontInstallActions;
class QAction;
class QTimer;
class FontSource;
class ListFinder;
class PageOptionsMenu;
struct PageOptions;
class QHelpEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class FontFilterModel;
class FontListModel;
class QPushButton;
class QWebEngineProfile;
struct PrintSettings;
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
    const FontSelection &Selection() const { return SelectedFonts; }
    // Reads the font files and folders on a thread of its own; their fonts join the list.
    void OpenFontPaths(const QStringList &paths);
    // Every path given to OpenFontPaths, made absolute, each once: for a new start to open again.
    QStringList OpenedPaths() const { return m_openedPaths; }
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
    void Form_Load();
    void CreateMenusAndKeys();
    void MarkFonts();
    void ShowItemToolTip(const QHelpEvent *event);
    void SavePdf();
    void PrintPage();
    void PrintPdf(const QByteArray &pdf, const QString &file, const QString &printer, const QString &title,
                  const PrintSettings &settings);
    void SayItFailed(const QString &what, const QString &problem);
    void RestartProgram();
    void PlaceOnScreen();
    void FrameMayHaveChanged();
    void LayOutWindow();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void List1_Click();
    void List1_ItemCheck(int row, bool ticked);
    void Text1_GotFocus();
    void Text1_LostFocus();
    void ShowSampleInPreview();
    void SelectAllText();
    void Redisplay();
    void CreatePageOptions();
    void ApplyPageOptions();
    void ShowPageOptionsNotKept(const QString &text);
    QHash<QString, QList<char32_t>> BlankCharactersOf(const PageOptions &options, const QStringList &fonts) const;
    GlyphWindowRequest GlyphWindowAsked() const;

    void CreateComparisonSets();
    ComparisonSet CurrentComparison() const;
    void ApplyComparison(const ComparisonSet &set, const QStringList &rows);
    void TickFamilyWeights();
    QString Title() const;

    void CreateFontFileActions();
    void CreateAxesAction();
    void ShowAxes();
    void OpenFontFilesDialog(bool folder);
    void FontFilesRead(FontFileOpening *opening, const FontFileReading &reading);
    void JoinFontFiles(QList<QList<FontFileFace>> parts, QList<UnopenedPath> unopened);
    void ShowReadingProgress();
    void ShowUnopened(const QString &summary);
    void UpdateFontCount();
    // Whether the page file names one of the families.
    bool PageNamesAnyOf(const QStringList &families) const;
    void InstallChosenFonts(const QList<int> &rows);
    QList<int> TickedNotInstalled() const;
    void PrepareInstallActions(const QPoint &at);
    void ShowNote(const QString &name, const QString &text);
    void UseAddedFonts(const OpenedFontSource::Added &added, QList<UnopenedPath> &unopened);
    // Whether an opened row may be drawn or installed now: its file read again where it changed.
    bool OpenedRowUsable(const QString &name);
    void UntickLostRows();
    int RowOf(const QString &name) const;
    bool FontFileDrop(QEvent *event);
    const QStringList &JapaneseFallbacks();

    template <typename Handler> void Guarded(Handler handler);
    void End(int exitCode);

    const QString m_directory;
    std::unique_ptr<OpenedFontSource> m_opened;  // the installed fonts and the opened files
    const FontSource &m_fonts;
    FontFitter *m_fitter = nullptr;
    ListFinder *m_finder = nullptr;
    PageOptionsMenu *m_pageOptions = nullptr;
    FontListModel *m_rows = nullptr;
    FontFilterModel *m_shown = nullptr;
    int m_rowHeight = 0;
    FontSelection SelectedFonts;
    bool m_heldByClear = false;  // クリア left the table's names for 再表示
    QWebEngineProfile *m_profile = nullptr;
    std::future<void> m_defaultFamilies;  // the engine's, resolved beforehand
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_restartWanted = false;
    bool m_placed = false;
    bool m_placedInFrame = false;
    QMargins m_frame;  // as last laid out; none until the window manager has framed the window
    bool m_swallowPress = false;
    bool m_painted = false;
    QList<FontFileOpening *> m_openings;
    QStringList m_openedPaths;
    QStringList m_overLimit;  // files whose renamed copies passed the bound, said once read
    QTimer *m_readingProgress = nullptr;
    FontInstallActions *m_installActions = nullptr;
    ComparisonSets *m_sets = nullptr;
    ProofSheets *m_proofs = nullptr;
    QList<std::function<void()>> m_whenJoined;  // once the files being opened are rows
    // 軸…: rows set at coordinates other than their instance's, with their font's axes.
    QAction *m_axesAction = nullptr;
    class AxesWindow *m_axesWindow = nullptr;
    QHash<QString, FaceVariation> m_rowAxes;
    std::optional<QStringList> m_japaneseFallbacks;  // read at the first use

    std::array<QLabel *, 5> Label1{};
    QListView *List1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLabel *Label2 = nullptr;
    ComparisonPageView *WebBrowser1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QComboBox *Combo1 = nullptr;
};
