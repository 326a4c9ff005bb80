// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/proofsheets.h"

#include "core/filewrite.h"
#include "core/markup.h"
#include "ui/fontfitter.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

// Turns a font comparison into a proof sheet in PDF, and holds the action that asks for it. MakeTo
// looks the set's fonts up and chooses the family for the words on the calling thread, then passes
// copies to WriteProofSheet on a worker thread. That reads the fonts' files, describes the sheet
// as a ProofDocument, has the PDF made in memory and only then writes the path. The two threads
// share one ProofProgress, which the bar polls and the cancel button marks. The watcher's handler,
// back on the window's side, lowers m_busy, reports and emits Finished.
const QList<double> kWaterfall{7, 9, 10.5, 12, 14, 18, 24};

// Puts two things in one line: what the font's fsType allows, and what the sheet does with the
// font. For 0x0104 the usage is 4, so the words are preview and print, followed by the ban on
// subsetting, and the number is printed as 0104.
QString EmbeddingWords(const ProofFacts &facts)
{
    // The low four bits hold the usage level. They are tested from 0x0008 down, so where several
    // are set the most permissive one gives the words: 0x000C reads as editable.
    const int usage = facts.fsType & 0x000F;
    QString bits;
    if (usage == 0)
        bits = QStringLiteral("インストール可能");
    else if (usage & 0x0008)
        bits = QStringLiteral("編集可能");
    else if (usage & 0x0004)
        bits = QStringLiteral("プレビューと印刷");
    else if (usage & 0x0002)
        bits = QStringLiteral("制限付きライセンス（埋め込み禁止）");
    // These two flags stand apart from the usage level, so they are added to whichever words were
    // chosen above.
    if (facts.fsType & 0x0100)
        bits += QStringLiteral("、サブセット化禁止");
    if (facts.fsType & 0x0200)
        bits += QStringLiteral("、ビットマップのみ");
    QString use;
    // ProofDocumentOf stores the result of the same EmbeddingOf in the block, so the words and the
    // block's embedding agree.
    switch (EmbeddingOf(facts)) {
    case ProofEmbedding::Embedded:
        use = QStringLiteral("フォントとして埋め込み（サブセット）");
        break;
    case ProofEmbedding::Restricted:
        use = QStringLiteral("埋め込み制限あり: フォントとして埋め込み（サブセット）");
        break;
    case ProofEmbedding::Outlines:
        use = facts.namedInstance
            ? QStringLiteral("可変フォントのインスタンスは名前のまま埋め込めないため、見本は輪郭（パス）で描いています")
            : QStringLiteral("埋め込みが許されていないため、見本は輪郭（パス）で描いています");
        break;
    case ProofEmbedding::Nothing:
        use = QStringLiteral("輪郭のないフォントのため、見本は描けません");
        break;
    }
    return QStringLiteral("埋め込み: %1（fsType 0x%2）— %3")
        .arg(bits)
        .arg(facts.fsType, 4, 16, QLatin1Char('0'))
        .arg(use);
}

// A dash stands for a missing value, so that a label is not left with nothing after it.
QString Or(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

}  // namespace

// Gives one entry for each font of the set, in the set's order, whether it was found or not. Later
// steps rely on that order to match blocks with fonts.
QList<ProofFont> ProofFontsOf(const ComparisonSet &set, const FontSource &fonts)
{
    const SetFontIndex index(fonts);
    QList<ProofFont> found;
    for (const SetFont &font : set.fonts) {
        ProofFont proof;
        proof.font = font;
        const SetFontResult result = index.Find(font, true);
        proof.row = result.row;
        proof.face = FaceOfSetFont(font, result, fonts);
        found.append(proof);
    }
    return found;
}

// Fills the facts in place. A font without a face is passed over, so its face has to be tested
// before its facts mean anything.
void ReadFactsOf(QList<ProofFont> &fonts)
{
    for (ProofFont &font : fonts)
        if (font.face)
            font.facts = ReadProofFacts(font.face->file, font.face->index);
}

QString OptionsInWords(const PageOptions &options, const QString &size)
{
    QStringList words{QStringLiteral("%1 pt").arg(size),
                      options.vertical ? QStringLiteral("縦書き") : QStringLiteral("横書き")};
    if (!options.features.isEmpty())
        words << QStringLiteral("機能 %1").arg(options.features.join(QLatin1Char(' ')));
    // Only the plus sign has to be added, as a negative number brings its own: 5 gives +0.05 em
    // and -5 gives -0.05 em. Zero is left out altogether.
    if (options.letterSpacingPercent != 0)
        words << QStringLiteral("字間 %1%2 em")
                     .arg(options.letterSpacingPercent > 0 ? QStringLiteral("+") : QString())
                     .arg(options.letterSpacingPercent / 100.0, 0, 'f', 2);
    // Zero stands for the standard line height, not for a height of nothing; 150 is written as
    // 1.50.
    words << (options.lineHeightPercent == 0
                  ? QStringLiteral("行送り 標準")
                  : QStringLiteral("行送り %1").arg(options.lineHeightPercent / 100.0, 0, 'f', 2));
    if (options.whiteOnBlack)
        words << QStringLiteral("（画面では黒地に白）");
    return words.join(QStringLiteral("　"));
}

QString ProofWordsFamily(const FontSource &fonts)
{
    // A Japanese Gothic by name: fontconfig's own choice for sans-serif may be a Chinese one.
    return QStringLiteral("IPAexGothic,IPAPGothic,IPAGothic,Noto Sans CJK JP,%1,sans-serif")
        .arg(fonts.JapaneseStandIn(QStringLiteral("ＭＳ Ｐゴシック")));
}

// Reads no file and asks no font source: ReadFactsOf must have filled the facts already, since a
// font whose facts are not readable gets the block of a missing one. The date comes from the
// caller, so equal arguments describe the same sheet.
ProofDocument ProofDocumentOf(const ComparisonSet &set, const QList<ProofFont> &fonts, ProofPaper paper,
                              const QDate &date, const QString &wordsFamily)
{
    ProofDocument document;
    document.paper = paper;
    document.wordsFamily = wordsFamily;
    const QString name = set.name.isEmpty() ? QStringLiteral("フォント比較") : set.name;
    // Both values go in with a single arg call, so a set name that itself contains %2 is not
    // filled in with the date.
    document.header = QStringLiteral("%1　見本帳　%2").arg(name, date.toString(Qt::ISODate));
    document.restrictedNote = QStringLiteral("埋め込み制限あり");
    QStringList sizes;
    for (const double size : kWaterfall)
        sizes << QString::number(size);
    document.footer = OptionsInWords(set.options, set.size)
        + QStringLiteral("　ウォーターフォール %1 pt（横組み）").arg(sizes.join(QLatin1Char('/')));
    // The %1 is left in on purpose, because page numbers are not known while the document is being
    // described.
    document.pageNumber = QStringLiteral("%1 ページ");
    document.sample = TextWithoutMarkup(set.sample);
    bool ok = false;
    const double size = set.size.toDouble(&ok);
    // The size is kept as text in the set. Text that is no number, zero, a negative number or
    // anything above 1000 becomes 30, while 10.5 stays 10.5.
    document.size = ok && size > 0 && size <= 1000 ? size : 30;
    document.vertical = set.options.vertical;
    document.features = AppliedFeatures(set.options);
    // The waterfall is set horizontally even when the sample is vertical, so its features are
    // worked out from a copy of the options with vertical turned off.
    PageOptions across = set.options;
    across.vertical = false;
    document.waterfallFeatures = AppliedFeatures(across);
    // Percentages become factors: a spacing of 5 is 0.05 and a line height of 150 is 1.5. A line
    // height of 0 stays 0, which the footer calls standard.
    document.letterSpacing = set.options.letterSpacingPercent / 100.0;
    document.lineHeight = set.options.lineHeightPercent / 100.0;
    document.waterfall = kWaterfall;
    document.notSetNote = QStringLiteral(
        "この形式のフォントは組めないため、見本はありません（別のフォントで組まれるのを避けています）。");
    // Each font adds exactly one block, missing ones included. Block numbers are therefore
    // positions in the font list, and WriteProofSheet uses them to name the fonts that could not
    // be set.
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        const ProofFont &font = fonts[i];
        ProofBlock block;
        // The row found on this system comes first, then the row saved in the set, and last the
        // PostScript name.
        const QString row = !font.row.isEmpty() ? font.row
            : !font.font.row.isEmpty()          ? font.font.row
                                                : font.font.postscript;
        // The row goes in last, so a percent sign in its name is not taken for a place to fill.
        block.heading = QStringLiteral("%1　%2").arg(i + 1).arg(row);
        // A font that was not found and one whose file could not be read end alike: the block has
        // words only, taken from what the set saved, and no file to draw from.
        if (!font.face || !font.facts.readable) {
            block.embedding = ProofEmbedding::Nothing;
            block.lines << QStringLiteral("このフォントはこのコンピューターにありません。")
                        << QStringLiteral("保存時: %1 %2　PostScript 名: %3")
                               .arg(Or(font.font.family), font.font.style, Or(font.font.postscript))
                        << QStringLiteral("ファイル: %1").arg(Or(QDir::toNativeSeparators(font.font.file)));
            document.blocks.append(block);
            continue;
        }
        const ProofFacts &facts = font.facts;
        block.file = font.face->file;
        block.index = font.face->index;
        // The axes come from the set rather than the file, so the sheet shows the coordinates that
        // were compared.
        block.axes = font.font.axes;
        block.embedding = EmbeddingOf(facts);
        // In the file line, an index above 0xFFFF carries the instance in its upper 16 bits and
        // the face in the lower ones: 0x20001 reads as instance 2, face 1. A plain index of 1
        // reads as face 1, and 0 adds nothing.
        block.lines << QStringLiteral("フルネーム: %1　PostScript 名: %2　形式: %3")
                           .arg(Or(facts.fullName), Or(facts.postscript), Or(facts.format))
                    << QStringLiteral("版: %1").arg(Or(facts.version))
                    << QStringLiteral("デザイナー: %1　メーカー: %2").arg(Or(facts.designer), Or(facts.foundry))
                    << QStringLiteral("ライセンス: %1　%2").arg(Or(facts.licence), facts.licenceUrl)
                    << EmbeddingWords(facts)
                    << QStringLiteral("ファイル: %1%2")
                           .arg(QDir::toNativeSeparators(block.file),
                                block.index >> 16 ? QStringLiteral("（インスタンス %1、フェイス %2）")
                                                        .arg(block.index >> 16)
                                                        .arg(block.index & 0xFFFF)
                                    : block.index > 0 ? QStringLiteral("（フェイス %1）").arg(block.index)
                                                      : QString());
        if (!block.axes.isEmpty()) {
            QStringList axes;
            for (auto axis = block.axes.cbegin(); axis != block.axes.cend(); ++axis)
                axes << QStringLiteral("%1 %2").arg(axis.key()).arg(axis.value());
            block.lines << QStringLiteral("軸: %1").arg(axes.join(QStringLiteral(", ")));
        }
        document.blocks.append(block);
    }
    return document;
}

// The fonts are taken by value because their facts are filled in here. Failures come back as text
// in the outcome, and the page count and the unset fonts are filled in only after the file has
// been written.
ProofOutcome WriteProofSheet(const ComparisonSet &set, QList<ProofFont> found, ProofPaper paper, const QString &path,
                             const QString &wordsFamily, ProofProgress *progress)
{
    ProofOutcome outcome;
    const QString what = QStringLiteral("見本帳 PDF を保存できませんでした。元のファイルはそのままです。\n\n");
    try {
        // Said before the work: a FIFO or a folder at the path.
        RequireRegularOrMissing(path);
    } catch (const FileError &error) {
        outcome.error = what + error.message();
        return outcome;
    }
    // Has to come before the loop below and before ProofDocumentOf, as both go by the facts.
    ReadFactsOf(found);
    // Leaves out the row found on this system, since a font that was not found has none.
    const auto name = [](const ProofFont &font) {
        return !font.font.row.isEmpty() ? font.font.row : font.font.postscript;
    };
    // The same test as in ProofDocumentOf, so the fonts listed are those whose block says they are
    // not on this computer.
    for (const ProofFont &font : std::as_const(found))
        if (!font.face || !font.facts.readable)
            outcome.notFound << name(font);
    const ProofResult pdf = MakeProofPdf(ProofDocumentOf(set, found, paper, QDate::currentDate(), wordsFamily),
                                         progress);
    // Empty data is the sign of failure, and it is checked before the path is written.
    if (pdf.pdf.isEmpty()) {
        outcome.error = what + QStringLiteral("PDF を作れませんでした: %1").arg(pdf.error);
        return outcome;
    }
    try {
        WriteWholeFile(path, pdf.pdf, Durability::Durable);
    } catch (const FileError &error) {
        outcome.error = what + error.message();
        return outcome;
    }
    outcome.pages = pdf.pages;
    for (const int block : pdf.notSet)
        outcome.notSet << name(found[block]);
    return outcome;
}

// Works only on a dialog laid out as a grid; with any other layout, or without an action, the
// dialog stays as it was.
void OfferProofSheet(QFileDialog *dialog, QAction *proofSheet)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    if (!grid || !proofSheet)
        return;
    auto *note = new QLabel(
        QStringLiteral("この PDF は画面のとおりの控えです。フォントの一部は図形になります。"
                       "フォントを名前のまま埋め込んだ入稿・確認用の PDF は「見本帳PDF…」で作れます。"),
        dialog);
    note->setObjectName(QStringLiteral("ProofSheetNote"));
    note->setWordWrap(true);
    auto *button = new QPushButton(QStringLiteral("見本帳PDF…"), dialog);
    button->setObjectName(QStringLiteral("ProofSheetOffer"));
    // Push buttons in a dialog are otherwise default candidates, and Return could press this one
    // instead of saving.
    button->setAutoDefault(false);
    // Read once, before anything is added: adding the note makes the row count grow, and the
    // button would land a row lower.
    const int row = grid->rowCount();
    grid->addWidget(note, row, 0, 1, grid->columnCount() - 1);
    grid->addWidget(button, row, grid->columnCount() - 1);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, proofSheet] {
        dialog->reject();
        // Triggered from the event loop, so that the click is dealt with and this dialog can
        // finish closing before the next one opens.
        QTimer::singleShot(0, proofSheet, &QAction::trigger);
    });
}

// The window owns this object. The font source is kept by reference and must outlive it; the
// comparison is asked for through the function whenever it is needed, so it is not a stale copy.
ProofSheets::ProofSheets(QWidget *list, QWidget *view, QWidget *window, const FontSource &fonts, FontFitter *fitter,
                         std::function<ComparisonSet()> current)
    : QObject(window), m_window(window), m_fonts(fonts), m_fitter(fitter), m_current(std::move(current))
{
    m_action = new QAction(QStringLiteral("見本帳PDF…"), this);
    m_action->setObjectName(QStringLiteral("ProofSheet"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    m_action->setShortcutContext(Qt::WindowShortcut);
    // One action is shared by all three widgets, so each way of triggering it runs the same Make.
    list->addAction(m_action);
    view->addAction(m_action);
    window->addAction(m_action);
    connect(m_action, &QAction::triggered, this, &ProofSheets::Make);
}

void ProofSheets::Make()
{
    if (m_busy)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Serves only for the suggested file name; MakeTo asks for the comparison again when it
    // starts.
    const ComparisonSet set = m_current();
    const QString base = set.name.isEmpty() ? QStringLiteral("フォント比較") : set.name;
    const QString name = QStringLiteral("%1_見本帳_%2.pdf").arg(base, QDate::currentDate().toString(Qt::ISODate));
    QFileDialog dialog(m_window, QStringLiteral("見本帳PDF"), QDir(folder).filePath(name));
    dialog.setObjectName(QStringLiteral("ProofSheetDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The filters are built in the same order as the papers, so the position of the chosen filter
    // finds its paper: the third filter has index 2, which is B5. An unknown filter gives -1, and
    // value then falls back to A4.
    const QStringList papers{QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("B4")};
    QStringList filters;
    for (const QString &paper : papers)
        filters << QStringLiteral("見本帳 %1 (*.pdf)").arg(paper);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ProofPaper paper = ProofPaper::A4;
    ParsePaper(papers.value(filters.indexOf(dialog.selectedNameFilter()), QStringLiteral("A4")), paper);
    MakeTo(dialog.selectedFiles().front(), paper);
}

// Starts the work and returns; the outcome arrives through Finished. A call made while a sheet is
// in the making returns without a signal.
void ProofSheets::MakeTo(const QString &path, ProofPaper paper)
{
    if (m_busy)
        return;
    m_busy = true;
    // Shared by the cancel handler, the timer and the worker, so it lives until the last of them
    // is gone, even if the bar goes first.
    auto progress = std::make_shared<ProofProgress>();
    auto *bar = new QProgressDialog(QStringLiteral("見本帳 PDF を作っています…"), QStringLiteral("中止"), 0, 0,
                                    m_window);
    bar->setObjectName(QStringLiteral("ProofProgress"));
    bar->setWindowTitle(QStringLiteral("Glyvanta"));
    bar->setWindowModality(Qt::WindowModal);
    bar->setMinimumDuration(0);
    // Otherwise the bar would reset and hide itself on reaching its maximum, though the file may
    // still have to be written.
    bar->setAutoClose(false);
    bar->setAutoReset(false);
    if (m_fitter)
        m_fitter->Fit(bar);
    // Only leaves a mark for the worker. The sheet counts as busy until the worker has returned.
    connect(bar, &QProgressDialog::canceled, this, [progress] { progress->cancel = true; });
    // The worker touches no widget; the bar fetches the numbers ten times a second. As a child of
    // the bar, the timer ends with it.
    auto *timer = new QTimer(bar);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, bar, [bar, progress] {
        bar->setMaximum(progress->total);
        bar->setValue(progress->done);
    });
    timer->start();
    bar->show();

    // Copied before the worker starts, so changes made in the window meanwhile do not reach this
    // sheet.
    const ComparisonSet set = m_current();
    // Looked up here: the font source is the window's, and changes on its thread.
    const QList<ProofFont> found = ProofFontsOf(set, m_fonts);
    const QString words = ProofWordsFamily(m_fonts);
    // Its handler is connected before setFuture, so that even a job that ends at once is noticed.
    auto *watcher = new QFutureWatcher<ProofOutcome>(this);
    connect(watcher, &QFutureWatcher<ProofOutcome>::finished, this, [this, watcher, bar, progress] {
        const ProofOutcome outcome = watcher->result();
        watcher->deleteLater();
        bar->deleteLater();
        // Lowered before Finished is emitted, so a receiver can start the next sheet straight
        // away.
        m_busy = false;
        QString message = outcome.error;
        // A cancel that came too late leaves no error: the sheet was written, and its missing
        // fonts are still reported below.
        if (progress->cancel && !message.isEmpty())
            message.clear();  // stopped by the user: nothing to say, the old file is as it was
        else if (message.isEmpty() && !(outcome.notFound + outcome.notSet).isEmpty())
            message =
                QStringLiteral(
                    "見本帳 PDF を保存しました。次のフォントは、このコンピューターにないか組めない形式のため、見本はありません:\n\n")
                + (outcome.notFound + outcome.notSet).join(QLatin1Char('\n'));
        if (!message.isEmpty()) {
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Glyvanta"), message, QMessageBox::Ok,
                                        m_window);
            box->setObjectName(QStringLiteral("ProofSheetBox"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            if (m_fitter)
                m_fitter->Fit(box);
            // Does not wait for an answer: Finished is emitted while the box is still open, and
            // the box deletes itself when closed.
            box->open();
        }
        // Carries the error alone. A sheet written with some fonts missing gives an empty text,
        // while a cancelled one gives its error though no box was shown.
        emit Finished(outcome.error);
    });
    watcher->setFuture(QtConcurrent::run([set, found, paper, path, words, progress] {
        return WriteProofSheet(set, found, paper, path, words, progress.get());
    }));
}
