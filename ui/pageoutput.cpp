// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pageoutput.h"

#include "core/filewrite.h"
#include "ui/htmlview.h"
#include "ui/printjob.h"
#include "ui/proofsheets.h"
#include "ui/windownotes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <utility>

namespace {

// Qt's file dialog reads a name with double quotes in it as a list of quoted names, and would
// save dq"y.pdf as y.pdf: such a name is taken here as typed.
class PdfFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // m_typed is filled only when accept() took a quoted name itself. Otherwise the answer is the
    // base dialog's first selection, or empty when there is none, which SavePdf() treats like a
    // cancel.
    QString Chosen() const
    {
        if (!m_typed.isEmpty())
            return m_typed;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }

    void accept() override
    {
        // The field is looked up by the object name Qt's own widget dialog gives it. Without such
        // a child the text is empty and the base accept() decides, so edit is not null past the
        // quote check.
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        // Cleared on each attempt, or a name kept from an earlier one would hide the base dialog's
        // selection in Chosen().
        m_typed.clear();
        if (!text.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = directory().absoluteFilePath(text);
        const QFileInfo info(path);
        // The name of an existing folder opens that folder and leaves the dialog up, with the
        // field emptied for the file's name.
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        // With the default suffix pdf, dq"y becomes dq"y.pdf, while dq"y.txt is kept. This comes
        // before the check for an existing file, so that the question is about the name really
        // written.
        if (info.suffix().isEmpty() && !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        // The base accept(), which would ask about overwriting, is bypassed on this path, so the
        // question is put here. Any answer but Yes returns with the dialog still open and m_typed
        // empty.
        if (QFileInfo::exists(path)
            && QMessageBox::warning(
                   this, windowTitle(),
                   QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                       .arg(QFileInfo(path).fileName()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
        m_typed = path;
        // Ends the dialog through QDialog, since QFileDialog::accept() would take the quotes apart
        // again.
        QDialog::accept();
    }

private:
    QString m_typed;
};

}  // namespace

PageOutput::PageOutput(ComparisonPageView *view, QWidget *window, FontFitter *fitter,
                       std::function<QAction *()> proofSheet, std::function<bool()> ended)
    : QObject(window), m_view(view), m_window(window), m_fitter(fitter), m_proofSheet(std::move(proofSheet)),
      m_ended(std::move(ended))
{
}

void PageOutput::SavePdf()
{
    if (m_ended() || !m_view->Started())
        return;
    // Only the folder and name first proposed; the user may change both. The ISO date gives a name
    // such as フォント比較_2030-01-31.pdf.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = QStringLiteral("フォント比較_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate));
    PdfFileDialog dialog(m_window, QStringLiteral("PDFとして保存"), QDir(folder).filePath(name),
                         QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The action is fetched anew for each dialog.
    OfferProofSheet(&dialog, m_proofSheet());
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
        return;
    // An empty problem means the PDF was saved. m_ended() is asked again because the program may
    // have ended since the check at the top, and then no message is shown.
    m_view->SavePdf(dialog.Chosen(), [this](const QString &problem) {
        if (!problem.isEmpty() && !m_ended())
            SayItFailed(m_window, m_fitter, QStringLiteral("PDF を保存できませんでした。"), problem);
    });
}

void PageOutput::Print()
{
    if (m_ended() || !m_view->Started())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the user starts from the comparison's layout; what the
    // dialog leaves in the printer is read back below.
    printer.setPageLayout(ComparisonPageLayout());
    QPrintDialog dialog(&printer, m_window);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The view's PDF is printed as it is, text and fonts kept: the engine's own printing sends
    // the printer one picture per page.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // At most one of file and queue is filled, and PrintPdf() tells the two destinations apart by
    // which is not empty.
    const QString file = toFile ? printer.outputFileName() : QString();
    const QString queue = toFile ? QString() : printer.printerName();
    const QString title = printer.docName().isEmpty() ? QStringLiteral("フォント比較") : printer.docName();
    const PrintSettings settings = SettingsOf(printer);
    // The callback captures copies of the values, as the printer and the dialog are locals of this
    // method and may be gone when the PDF arrives.
    m_view->MakePdf(printer.pageLayout(), printer.pageRanges(),
                    [this, file, queue, title, settings](const QByteArray &pdf) {
                        if (!m_ended())
                            PrintPdf(pdf, file, queue, title, settings);
                    });
}

void PageOutput::PrintPdf(const QByteArray &pdf, const QString &file, const QString &printer, const QString &title,
                          const PrintSettings &settings)
{
    const QString what = QStringLiteral("印刷できませんでした。");
    if (pdf.isEmpty()) {
        SayItFailed(m_window, m_fitter, what, QStringLiteral("ページから PDF を作れませんでした。"));
        return;
    }
    // A file name wins over a printer. The bytes are a PDF already and are written unchanged;
    // title and settings matter only to a print queue.
    if (!file.isEmpty()) {
        try {
            WriteWholeFile(file, pdf);
        } catch (const FileError &error) {
            SayItFailed(m_window, m_fitter, what, error.message());
        }
        return;
    }
    if (printer.isEmpty()) {
        SayItFailed(m_window, m_fitter, what, QStringLiteral("プリンターが選ばれていません。"));
        return;
    }
    const QString problem = SendPdfToPrinter(printer, title, pdf, settings);
    if (!problem.isEmpty())
        SayItFailed(m_window, m_fitter, what, QStringLiteral("%1: %2").arg(printer, problem));
}
