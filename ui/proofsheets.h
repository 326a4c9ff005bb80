// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/comparisonset.h"
#include "fonts/proofsheet.h"
#include "fonts/setfonts.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class FontFitter;
class FontSource;
class QAction;
class QWidget;

// A font of the set as the proof sheet shows it.
struct ProofFont
{
    SetFont font;
    QString row;  // the row it was found as; empty when not found
    std::optional<SetFace> face;
    ProofFacts facts;
};

// The set's fonts looked up among the fonts' rows; their facts not read yet.
QList<ProofFont> ProofFontsOf(const ComparisonSet &set, const FontSource &fonts);
// What each found face's file says of it: on any thread, the font source not asked.
void ReadFactsOf(QList<ProofFont> &fonts);

// The page options and the size in words, for the sheet's footer.
QString OptionsInWords(const PageOptions &options, const QString &size);
// The words of each block, the header and footer: what the sheet shows.
ProofDocument ProofDocumentOf(const ComparisonSet &set, const QList<ProofFont> &fonts, ProofPaper paper,
                              const QDate &date, const QString &wordsFamily = QStringLiteral("sans-serif"));
// The family the sheet's own words are set in: the Japanese Gothic the system has.
QString ProofWordsFamily(const FontSource &fonts);

struct ProofOutcome
{
    QString error;  // the whole message; empty when the file was written
    QStringList notFound;  // the fonts of the set that are not on this system
    QStringList notSet;  // those whose face Pango cannot set (Type 1, bitmap formats)
    int pages = 0;
};
// Reads the fonts' facts, makes the sheet and replaces the file whole with it: on any failure the
// old file stays. Asks nothing of a font source: may run on any thread.
ProofOutcome WriteProofSheet(const ComparisonSet &set, QList<ProofFont> fonts, ProofPaper paper, const QString &path,
                             const QString &wordsFamily, ProofProgress *progress = nullptr);

class QFileDialog;

// The page's PDF keeps what the view draws, and the view's PDF writer turns CFF outlines into
// Type 3 pictures: the dialog that saves it says so, and offers the proof sheet, whose fonts are
// embedded as fonts. A click closes the dialog and makes the proof sheet.
void OfferProofSheet(QFileDialog *dialog, QAction *proofSheet);

// 見本帳PDF… (Ctrl+Alt+S) in the list's and the page's menus: the comparison as a proof sheet,
// written on a thread of its own with a progress bar in the window.
class ProofSheets : public QObject
{
    Q_OBJECT
public:
    ProofSheets(QWidget *list, QWidget *view, QWidget *window, const FontSource &fonts, FontFitter *fitter,
                std::function<ComparisonSet()> current);
    QAction *Action() const { return m_action; }
    // Asks for the file and the paper, then writes.
    void Make();
    // Writes without asking; the progress bar shows while it runs.
    void MakeTo(const QString &path, ProofPaper paper);
    bool Busy() const { return m_busy; }

signals:
    // A sheet was written or failed: the whole message, empty when written.
    void Finished(const QString &error);

private:
    QWidget *m_window;
    const FontSource &m_fonts;
    FontFitter *m_fitter;
    std::function<ComparisonSet()> m_current;
    QAction *m_action = nullptr;
    bool m_busy = false;
};
