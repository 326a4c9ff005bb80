// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frmmain.h"

#include "core/comparisonpage.h"
#include "core/comparisonset.h"
#include "core/filewrite.h"
#include "core/markup.h"
#include "core/narrowtext.h"
#include "fonts/facerules.h"
#include "fonts/fontcatalogue.h"
#include "fonts/fontfinding.h"
#include "fonts/setfonts.h"
#include "settings/pageoptionsfile.h"
#include "settings/settingsfile.h"
#include "ui/appicon.h"
#include "ui/comparisonsets.h"
#include "ui/axeswindow.h"
#include "ui/desktop.h"
#include "fonts/fontinstall.h"
#include "fonts/japanesefallback.h"
#include "ui/fontfileopening.h"
#include "ui/fontinstallactions.h"
#include "core/nativepath.h"
#include "ui/fontfiletexts.h"
#include "ui/fontfileuse.h"
#include "ui/fittedtext.h"
#include "ui/fontfitter.h"
#include "ui/fontlistmodel.h"
#include "ui/glyphwindow.h"
#include "ui/htmlview.h"
#include "ui/layout.h"
#include "ui/listcoverage.h"
#include "ui/listfinder.h"
#include "ui/listtexts.h"
#include "ui/pageoptionsmenu.h"
#include "ui/pageoptionsnote.h"
#include "ui/printjob.h"
#include "ui/proofsheets.h"
#include "ui/runtimeerror.h"
#include "ui/samplelength.h"
#include "ui/sizebox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QOpenGLWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolTip>
#include <QWebEngineProfile>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// The font the window was designed in.
const QString kDesignFont = QStringLiteral("ＭＳ Ｐゴシック");
constexpr qreal kDesignPointSize = 9;

template <typename Widget>
Widget *Place(Widget *widget, const QString &name, const TwipRect &rect)
{
    widget->setObjectName(name);
    widget->setGeometry(ToPixels(rect));
    return widget;
}

// Qt's file dialog reads a name with double quotes in it as a list of quoted names, and would
// save dq"y.pdf as y.pdf: such a name is taken here as typed.
class PdfFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString Chosen() const
    {
        if (!m_typed.isEmpty())
            return m_typed;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        m_typed.clear();
        if (!text.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = directory().absoluteFilePath(text);
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (info.suffix().isEmpty() && !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        if (QFileInfo::exists(path)
            && QMessageBox::warning(this, windowTitle(),
                                    QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                        .arg(QFileInfo(path).fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        m_typed = path;
        QDialog::accept();
    }

private:
    QString m_typed;
};

} // namespace

frmMain::frmMain(const QString &programDirectory, const FontSource &fonts, QWidget *parent)
    : QWidget(parent), m_directory(programDirectory), m_opened(std::make_unique<OpenedFontSource>(fonts)),
      m_fonts(*m_opened)
{
    // With thousands of fonts these take a while, and Qt's font database may be asked from any
    // thread: they are done while the window is made, for the engine's start to find them.
    const auto resolve = [] {
        for (const QFont::StyleHint hint : EngineStyleHints())
            ResolveDefaultFamily(hint);
    };
    try {
        m_defaultFamilies = std::async(std::launch::async, resolve);
    } catch (const std::system_error &) {
        resolve();  // no thread could be made: the same work, here
    }
    m_fitter = new FontFitter(fonts, this);
    CreateControls();
    CreateMenusAndKeys();
    Form_Load();
}

frmMain::~frmMain()
{
    // The page must go before the profile it was made with.
    delete WebBrowser1;
}

void frmMain::CreateControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Glyvanta"));
    setWindowIcon(AppIcon());
    // The font of controls without one of their own. The application's too: a line edit lays
    // out its text in that font while it is made, and Qt's default would need fallbacks.
    m_fitter->UseApplicationFont(kDesignFont, kDesignPointSize);
    setFont(QApplication::font());
    resize(ToPixels(design::kClientWidth), ToPixels(design::kClientHeight));

    const QStringList captions{QStringLiteral("インストールフォント"), QStringLiteral("表示させたい文字列"),
                               QStringLiteral("クリックした時のフォント"), QStringLiteral("FONTサイズ"),
                               QStringLiteral("PT")};
    const std::array<TwipRect, 5> labelRects{design::kLabel1_0, design::kLabel1_1, design::kLabel1_2,
                                             design::kLabel1_3, design::kLabel1_4};
    for (size_t i = 0; i < 5; ++i) {
        Label1[i] = Place(new QLabel(captions[int(i)], this), QStringLiteral("Label1_%1").arg(i), labelRects[i]);
        Label1[i]->setAutoFillBackground(true);
    }

    List1 = Place(new QListView(this), QStringLiteral("List1"), design::kList1);
    List1->setFont(m_fitter->DesignFont(kDesignFont, 12));
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows = new FontListModel(m_fonts, this);
    m_shown = new FontFilterModel(m_rows, this);
    List1->setModel(m_shown);
    List1->setItemDelegate(new FontListDelegate(List1));
    List1->viewport()->installEventFilter(this);

    Text1 = Place(new QLineEdit(DefaultSampleText(), this), QStringLiteral("Text1"), design::kText1);
    Text1->setMaxLength(std::numeric_limits<int>::max());
    Text1->installEventFilter(this);

    Text2 = Place(new QLineEdit(this), QStringLiteral("Text2"), design::kText2);
    Text2->setFont(m_fitter->DesignFont(kDesignFont, 21.75));
    Text2->setMaxLength(std::numeric_limits<int>::max());

    Label2 = Place(new QLabel(QStringLiteral("表示できないフォントはデフォルトフォントにて表示されます。 200種類まで表示できます。"), this),
                   QStringLiteral("Label2"), design::kLabel2);
    Label2->setAutoFillBackground(true);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    Label2->setPalette(red);

    WebBrowser1 = Place(new ComparisonPageView(this), QStringLiteral("WebBrowser1"), design::kWebBrowser1);
    // The view draws through OpenGL. Said before the window exists, so that the window is made
    // for that at once, rather than made again (and flashing) when the view starts.
    if (PlatformDrawsOpenGL())
        (new QOpenGLWidget(this))->hide();

    Command3 = Place(new QPushButton(QStringLiteral("クリア"), this), QStringLiteral("Command3"), design::kCommand3);

    Combo1 = Place(new QComboBox(this), QStringLiteral("Combo1"), design::kCombo1);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);  // a completion would change the size the user typed
    Combo1->setEditText(QStringLiteral("30"));

    Command1 = Place(new QPushButton(QStringLiteral("再表示"), this), QStringLiteral("Command1"), design::kCommand1);
    Command2 = Place(new QPushButton(QStringLiteral("終了"), this), QStringLiteral("Command2"), design::kCommand2);

    for (QWidget *label : {static_cast<QWidget *>(Label1[0]), static_cast<QWidget *>(Label1[1]),
                           static_cast<QWidget *>(Label1[2]), static_cast<QWidget *>(Label1[3]),
                           static_cast<QWidget *>(Label1[4]), static_cast<QWidget *>(Label2)})
        label->setFocusPolicy(Qt::NoFocus);
    List1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(List1, &QAbstractItemView::clicked, this, &frmMain::List1_Click);
    connect(List1->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmMain::List1_Click);
}

void frmMain::CreateMenusAndKeys()
{
    m_finder = new ListFinder(List1, m_shown, this);
    AddCoverageWindowAction(List1, m_shown, this);

    // The view offers what a user may want of the comparison, and nothing that leaves the page.
    auto *savePdf = new QAction(QStringLiteral("PDFとして保存…"), WebBrowser1);
    savePdf->setObjectName(QStringLiteral("SavePdf"));
    auto *print = new QAction(QStringLiteral("印刷…"), WebBrowser1);
    print->setObjectName(QStringLiteral("Print"));
    // The menu shows the keys; the window holds them too, for them to work from every control.
    savePdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    WebBrowser1->addActions({savePdf, print});
    addActions({savePdf, print});
    WebBrowser1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(savePdf, &QAction::triggered, this, &frmMain::SavePdf);
    connect(print, &QAction::triggered, this, &frmMain::PrintPage);
    connect(WebBrowser1, &ComparisonPageView::ProgramRestartAsked, this, &frmMain::RestartProgram);
    // Return after typing the sample: what new users expect of it.
    connect(Text1, &QLineEdit::returnPressed, this, &frmMain::Command1_Click);
    connect(new SizeBox(Combo1), &SizeBox::RedisplayWanted, this, &frmMain::Command1_Click);
    new SampleLengthNote(Text1);

    const auto key = [this](QKeySequence sequence, auto handler) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::Key_F5), &frmMain::Command1_Click);
    CreatePageOptions();
    CreateFontFileActions();
    CreateAxesAction();
    AddGlyphWindowActions(List1, WebBrowser1, this, [this] { return GlyphWindowAsked(); });
    CreateComparisonSets();
    // The size typed, as the trade counts it too.
    Combo1->setToolTip(TradeSizesText(Combo1->currentText()));
    connect(Combo1, &QComboBox::editTextChanged, Combo1, [this](const QString &text) { Combo1->setToolTip(TradeSizesText(text)); });
}

GlyphWindowRequest frmMain::GlyphWindowAsked() const
{
    GlyphWindowRequest asked;
    // Clearing unticks the rows but leaves the slots their names: the rows say what is ticked.
    QSet<QString> ticked;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row))
            ticked.insert(m_rows->Name(row));
    for (int slot = 1; slot <= kSelectedFontSlots && !SelectedFonts[slot].isEmpty(); ++slot) {
        if (!ticked.contains(SelectedFonts[slot]))
            continue;
        const QList<FaceFacts> faces = m_fonts.Faces(SelectedFonts[slot]);
        if (!faces.isEmpty())
            asked.fonts.append({slot, VisibleName(SelectedFonts[slot]), {faces.front().file, faces.front().index}});
    }
    const int current = m_shown->mapToSource(List1->currentIndex()).row();
    if (asked.fonts.isEmpty() && current >= 0 && current < m_rows->rowCount()) {
        const QString name = m_rows->Name(current);
        for (const FaceFacts &face : m_fonts.Faces(name))
            asked.fonts.append({0, face.style.isEmpty() ? VisibleName(name) : VisibleName(name) + QLatin1Char(' ') + face.style,
                                {face.file, face.index}});
    }
    asked.text = TextWithoutMarkup(Text1->text()).left(GlyphWindow::kMaxCharacters * 2);
    asked.features = m_pageOptions->Options().features;
    return asked;
}

void frmMain::CreatePageOptions()
{
    m_pageOptions = new PageOptionsMenu(WebBrowser1, this);
    const auto store = std::make_shared<PageOptionsStore>(PageOptionsFilePath());
    m_pageOptions->SetOptions(store->Load());
    connect(m_pageOptions, &PageOptionsMenu::Changed, this, [this, store](const PageOptions &options) {
        Guarded([&] {
            const std::optional<PageOptionsSaving> refused = store->Save(options);
            ApplyPageOptions();
            if (refused)
                ShowPageOptionsNotKept(PageOptionsNotKeptText(store->Path(), *refused));
        });
    });
    ApplyPageOptions();
}

void frmMain::ShowPageOptionsNotKept(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("PageOptionsNotKeptBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_fitter->Fit(box);
    box->open();
}

// The characters each ticked font draws blank, for the box to be drawn in their place.
QHash<QString, QList<char32_t>> frmMain::BlankCharactersOf(const PageOptions &options, const QStringList &fonts) const
{
    QHash<QString, QList<char32_t>> blank;
    if (options.boxMissing)
        for (const QString &font : fonts)
            if (QList<char32_t> characters = m_fonts.BlankCharacters(font); !characters.isEmpty())
                blank.insert(font, std::move(characters));
    return blank;
}

void frmMain::ApplyPageOptions()
{
    const PageOptions &options = m_pageOptions->Options();
    QStringList fonts;
    // Rows named after one face of a family get that face for sure, whatever the engine makes of
    // the name.
    QString faceRules;
    // A row whose face rule names a family of its own keeps that rule's family; the fallbacks go
    // to the others.
    QStringList namedByFamily;
    for (const QString &font : SelectedFonts) {
        if (font.isEmpty() || fonts.contains(font))
            continue;
        fonts << font;
        const auto set = m_rowAxes.constFind(font);
        const QString rule = set == m_rowAxes.constEnd()
                                 ? FaceRules(font, m_fonts.Faces(font))
                                 : FaceRules(font, m_fonts.Faces(font), VariationSettings(set->axes, set->coordinates));
        if (!rule.contains(QLatin1String("font-family")))
            namedByFamily << font;
        faceRules += rule;
    }
    WebBrowser1->SetUserStyleSheet(faceRules + PageStyleSheet(options, fonts, MissingBoxFontUrl(), BlankCharactersOf(options, fonts))
                                   + FallbackStyleSheet(options, namedByFamily, JapaneseFallbacks()));
    WebBrowser1->SetPageScript(PageScript(options));
    m_rows->SetPageFeatures(AppliedFeatures(options));
    Text2->setToolTip(PreviewToolTip(Text2->font().family(), options));
}

bool frmMain::focusNextPrevChild(bool next)
{
    // Tab is the window's own: the view is one stop, whatever widgets it holds, and the last stop
    // leads back to the first.
    const std::array<QWidget *, 8> stops{List1, Text1, Command1, WebBrowser1, Text2, Combo1, Command2, Command3};
    const QWidget *focus = QApplication::focusWidget();
    const auto at = std::find_if(stops.begin(), stops.end(), [&](const QWidget *stop) {
        return focus && (stop == focus || stop->isAncestorOf(focus));
    });
    if (at == stops.end())
        return QWidget::focusNextPrevChild(next);
    const int here = int(at - stops.begin());
    const int count = int(stops.size());
    for (int step = 1; step < count; ++step) {
        QWidget *stop = stops[static_cast<size_t>((here + (next ? step : count - step)) % count)];
        QWidget *target = stop;
        while (target->focusProxy())
            target = target->focusProxy();
        if (stop->isVisible() && stop->isEnabled() && (target->focusPolicy() & Qt::TabFocus)) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

template <typename Handler> void frmMain::Guarded(Handler handler)
{
    if (m_ended)
        return;
    try {
        handler();
    } catch (const std::exception &error) {
        m_ended = true;
        ShowRuntimeError(isVisible() ? this : nullptr, QString::fromStdString(error.what()), m_fitter);
        End(1);
    }
}

void frmMain::End(int exitCode)
{
    m_ended = true;
    m_exitCode = exitCode;
    hide();
    emit ProgramEnded(exitCode);
}

void frmMain::Form_Load()
{
    Guarded([&] {
        Text1->setText(LoadSampleText(m_directory));
        QFont listFont = List1->font();
        listFont.setFamily(m_fonts.JapaneseStandIn(QStringLiteral("ＭＳ 明朝")));
        List1->setFont(listFont);

        const QStringList names = ListInstalledFonts(m_fonts);
        m_rows->SetNames(names);
        {
            // Qt makes the first item current when the list first gets the focus, and the row hook
            // would then show its font before the user has done anything.
            const QSignalBlocker quiet(List1->selectionModel());
            List1->selectionModel()->setCurrentIndex(m_shown->index(0, 0), QItemSelectionModel::NoUpdate);
        }
        connect(m_rows, &FontListModel::Ticked, this, &frmMain::List1_ItemCheck);

        EnsureComparisonPage(m_directory);
        EnsureSettingsFile(m_directory);
        WebBrowser1->Navigate(ComparisonPagePath(m_directory));
        ShowSampleInPreview();
        ApplyPageOptions();
        MarkFonts();

        const QString sizeText = Combo1->currentText();
        Combo1->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("30"),
                          QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("70"),
                          QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200")});
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(sizeText);
        m_fitter->Follow(this);
        UpdateFontCount();
        // The note's lower part lies under the view: it is set within what is seen of it.
        FitLabelText(Label2, kDesignPointSize, QSize(Label2->width(), WebBrowser1->y() - Label2->y()));
    });
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_profile && !m_ended) {
        // The engine's start is one call that waits for the engine's helper processes. Made
        // before the window is on the screen, it holds up no click on it.
        if (m_defaultFamilies.valid())
            m_defaultFamilies.wait();
        m_profile = NewComparisonProfile(this);
    }
    if (!m_placed && !parentWidget()) {
        m_placed = true;
        // The frame comes later than the first resize, and without an event of its own.
        if (QWindow *window = windowHandle())
            window->installEventFilter(this);
        PlaceOnScreen();
    }
}

void frmMain::PlaceOnScreen()
{
    if (const QScreen *screen = this->screen())
        setGeometry(FirstClientGeometry(QSize(ToPixels(design::kClientWidth), ToPixels(design::kClientHeight)),
                                        m_frame.isNull() ? DesignFrame() : m_frame, screen->availableGeometry()));
}

void frmMain::FrameMayHaveChanged()
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame == m_frame)
        return;
    m_frame = frame;
    if (!m_placedInFrame && !frame.isNull() && windowState() == Qt::WindowNoState) {
        m_placedInFrame = true;
        PlaceOnScreen();
    }
    LayOutWindow();
}

bool frmMain::event(QEvent *event)
{
    if (FontFileDrop(event))
        return true;
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move)
        FrameMayHaveChanged();
    return QWidget::event(event);
}

void frmMain::StartHtmlView()
{
    if (m_ended || !m_profile || WebBrowser1->Started())
        return;
    WebBrowser1->Start(m_profile);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutWindow();
}

void frmMain::LayOutWindow()
{
    // Where the window system reports no frame, the outer size is the client size.
    const QSize outer = frameGeometry().size();
    const FittedSizes sizes = FitToWindow(outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
    WebBrowser1->resize(ToPixels(sizes.viewWidth), ToPixels(sizes.viewHeight));
    const QScrollBar *bar = List1->horizontalScrollBar();
    const int overhead = 2 * List1->frameWidth() + (bar->isVisibleTo(List1) ? bar->height() : 0);
    if (m_shown->rowCount() > 0)
        m_rowHeight = List1->sizeHintForRow(0);
    List1->resize(List1->width(), WholeRowsHeight(ToPixels(sizes.listHeight), overhead, m_rowHeight));
}

void frmMain::Redisplay()
{
    UntickLostRows();
    WriteComparisonPage(m_directory, SelectedFonts, Combo1->currentText(), Text1->text());
    ApplyPageOptions();
    WebBrowser1->Refresh();
    MarkFonts();
}

void frmMain::MarkFonts()
{
    m_rows->SetSample(TextWithoutMarkup(Text1->text()));
}

void frmMain::ShowItemToolTip(const QHelpEvent *event)
{
    const QModelIndex index = List1->indexAt(event->pos());
    if (!index.isValid()) {
        QToolTip::hideText();
        return;
    }
    QString tip = index.data(Qt::ToolTipRole).toString();
    const QString name = m_rows->Name(m_shown->mapToSource(index).row());
    if (const auto set = m_rowAxes.constFind(name); set != m_rowAxes.constEnd()) {
        const QList<FaceFacts> faces = m_fonts.Faces(name);
        const FaceVariation own = faces.isEmpty() ? FaceVariation{} : VariationOf(faces.front().file, faces.front().index);
        const QString changed = ChangedCoordinates(set->axes, own.coordinates, set->coordinates);
        if (!changed.isEmpty())
            tip += QStringLiteral("\n軸: %1").arg(changed);
    }
    QToolTip::showText(event->globalPos(), ToolTipHtml(tip), List1->viewport(), List1->visualRect(index));
}

void frmMain::SavePdf()
{
    if (m_ended || !WebBrowser1->Started())
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = QStringLiteral("フォント比較_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate));
    PdfFileDialog dialog(this, QStringLiteral("PDFとして保存"), QDir(folder).filePath(name),
                         QStringLiteral("PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("SavePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    OfferProofSheet(&dialog, m_proofs ? m_proofs->Action() : nullptr);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty())
        return;
    WebBrowser1->SavePdf(dialog.Chosen(), [this](const QString &problem) {
        if (!problem.isEmpty() && !m_ended)
            SayItFailed(QStringLiteral("PDF を保存できませんでした。"), problem);
    });
}

void frmMain::PrintPage()
{
    if (m_ended || !WebBrowser1->Started())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ComparisonPageLayout());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The view's PDF is printed as it is, text and fonts kept: the engine's own printing sends
    // the printer one picture per page.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString file = toFile ? printer.outputFileName() : QString();
    const QString queue = toFile ? QString() : printer.printerName();
    const QString title = printer.docName().isEmpty() ? QStringLiteral("フォント比較") : printer.docName();
    const PrintSettings settings = SettingsOf(printer);
    WebBrowser1->MakePdf(printer.pageLayout(), printer.pageRanges(),
                         [this, file, queue, title, settings](const QByteArray &pdf) {
                             if (!m_ended)
                                 PrintPdf(pdf, file, queue, title, settings);
                         });
}

void frmMain::PrintPdf(const QByteArray &pdf, const QString &file, const QString &printer, const QString &title,
                       const PrintSettings &settings)
{
    const QString what = QStringLiteral("印刷できませんでした。");
    if (pdf.isEmpty()) {
        SayItFailed(what, QStringLiteral("ページから PDF を作れませんでした。"));
        return;
    }
    if (!file.isEmpty()) {
        try {
            WriteWholeFile(file, pdf);
        } catch (const FileError &error) {
            SayItFailed(what, error.message());
        }
        return;
    }
    if (printer.isEmpty()) {
        SayItFailed(what, QStringLiteral("プリンターが選ばれていません。"));
        return;
    }
    const QString problem = SendPdfToPrinter(printer, title, pdf, settings);
    if (!problem.isEmpty())
        SayItFailed(what, QStringLiteral("%1: %2").arg(printer, problem));
}

void frmMain::SayItFailed(const QString &what, const QString &problem)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Glyvanta"), what + QStringLiteral("\n\n") + problem,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("FailureBox"));
    m_fitter->Fit(&box);
    box.exec();
}

void frmMain::RestartProgram()
{
    Guarded([&] {
        // As the exit does, but the page file is kept: the new start shows it again.
        Text1->setText(CutSampleText(Text1->text()));
        SaveSampleText(m_directory, Text1->text());
        m_restartWanted = true;
        End(0);
    });
}

void frmMain::Command1_Click()
{
    Guarded([&] {
        if (m_heldByClear) {
            // The page comes back with its fonts ticked again: the list and the page agree.
            m_heldByClear = false;
            QStringList held;
            for (int slot = 1; slot <= SelectedFontCount(SelectedFonts); ++slot)
                held << SelectedFonts[slot];
            m_rows->TickNames(held);
        }
        Redisplay();
    });
}

void frmMain::Command2_Click()
{
    Guarded([&] {
        Text1->setText(CutSampleText(Text1->text()));
        SaveSampleText(m_directory, Text1->text());
        EmptyComparisonPage(m_directory);
        End(0);
    });
}

void frmMain::Command3_Click()
{
    Guarded([&] {
        // Unticked all at once and without the tick handler: the table keeps its names for
        // 再表示, until a tick starts a new comparison.
        m_rows->UntickAll();
        m_heldByClear = true;
        EmptyComparisonPage(m_directory);
        WebBrowser1->Refresh();
    });
}

void frmMain::List1_Click()
{
    Guarded([&] {
        if (const QModelIndex current = List1->currentIndex(); current.isValid())
            ShowPreviewFont(current.data(FontListModel::NameRole).toString());
    });
}

void frmMain::List1_ItemCheck(int row, bool ticked)
{
    Guarded([&] {
        const QString name = m_rows->Name(row);
        if (ticked && !OpenedRowUsable(name)) {
            // Read again, the file may have given rows before this one.
            m_rows->setData(m_rows->index(RowOf(name)), Qt::Unchecked, Qt::CheckStateRole);
            return;
        }
        ShowPreviewFont(name);
        ApplyListTick(SelectedFonts, m_heldByClear, name, ticked);
        Redisplay();
    });
}

void frmMain::ShowPreviewFont(const QString &family)
{
    if (!OpenedRowUsable(family))
        return;
    const ToolkitFace face = ToolkitFaceOf(family, m_fonts.Faces(family));
    QFont font = Text2->font();
    // What the face lacks comes from a Japanese font, not from the locale's choice.
    font.setFamilies(QStringList{face.family} + JapaneseFallbacks());
    font.setWeight(QFont::Weight(face.weight));
    font.setItalic(face.italic);
    font.setStretch(face.width == 100 ? int(QFont::AnyStretch) : face.width);
    // A click on a new item comes both as a click and as a change of the current row.
    if (font == Text2->font())
        return;
    Text2->setFont(font);
    Text2->setToolTip(PreviewToolTip(family, m_pageOptions->Options()));
    m_fitter->Fit(Text2);
}

const QStringList &frmMain::JapaneseFallbacks()
{
    if (!m_japaneseFallbacks)
        m_japaneseFallbacks = JapaneseFallbackFamilies(m_fonts);
    return *m_japaneseFallbacks;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType()
        && (watched == WebBrowser1 || WebBrowser1->isAncestorOf(static_cast<QWidget *>(watched)))) {
        // The page never loads a dropped file: the drop opens its fonts.
        if (event->type() == QEvent::ChildAdded)
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
        if (FontFileDrop(event))
            return true;
    }
    if (watched == List1->viewport() && event->type() == QEvent::ContextMenu && m_installActions)
        PrepareInstallActions(static_cast<QContextMenuEvent *>(event)->pos());
    if (watched == List1->viewport() && event->type() == QEvent::ContextMenu && m_axesAction) {
        const QModelIndex index = m_shown->mapToSource(List1->currentIndex());
        const QList<FaceFacts> faces = index.isValid() ? m_fonts.Faces(m_rows->Name(index.row())) : QList<FaceFacts>{};
        m_axesAction->setVisible(!faces.isEmpty() && faces.front().variable);
    }
    if (watched == List1->viewport() && event->type() == QEvent::ToolTip) {
        ShowItemToolTip(static_cast<QHelpEvent *>(event));
        return true;
    }
    if (watched == List1->viewport() && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // The window and its list are on the screen: now the view may get its page.
        QMetaObject::invokeMethod(this, &frmMain::StartHtmlView, Qt::QueuedConnection);
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        FrameMayHaveChanged();
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on an item's check box makes it the current item too, as on its text.
        const auto *press = static_cast<QMouseEvent *>(event);
        const QModelIndex index = List1->indexAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && index.isValid() && index != List1->currentIndex())
            List1->setCurrentIndex(index);
    }
    if (watched == Text1 && !m_ended
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A context menu or another window takes the focus only for a while: the focus has not
        // moved inside the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return QWidget::eventFilter(watched, event);
    }
    if (watched == Text1 && !m_ended) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A click gives the focus before the press reaches the box, and the press would then
            // put the cursor where it landed and undo the selection.
            m_swallowPress = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            Text1_GotFocus();
            break;
        case QEvent::FocusOut:
            m_swallowPress = false;
            Text1_LostFocus();
            break;
        case QEvent::MouseButtonPress:
            if (m_swallowPress) {
                m_swallowPress = false;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::Text1_GotFocus()
{
    Guarded([&] { SelectAllText(); });
}

void frmMain::Text1_LostFocus()
{
    Guarded([&] {
        ShowSampleInPreview();
        MarkFonts();
    });
}

void frmMain::ShowSampleInPreview()
{
    Text2->setText(Text1->text());
    // A line edit shows the end of a text set in it; a long sample is read from its start.
    Text2->setCursorPosition(0);
}

void frmMain::SelectAllText()
{
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        edit->setSelection(0, int(edit->text().size()));
}

void frmMain::CreateAxesAction()
{
    m_axesAction = new QAction(QStringLiteral("軸…"), List1);
    m_axesAction->setObjectName(QStringLiteral("ShowAxes"));
    m_axesAction->setVisible(false);
    List1->addAction(m_axesAction);
    connect(m_axesAction, &QAction::triggered, this, [this] { Guarded([&] { ShowAxes(); }); });
}

void frmMain::ShowAxes()
{
    const QModelIndex index = m_shown->mapToSource(List1->currentIndex());
    if (!index.isValid())
        return;
    const QString row = m_rows->Name(index.row());
    const QList<FaceFacts> faces = m_fonts.Faces(row);
    if (faces.isEmpty() || !faces.front().variable)
        return;
    const FaceVariation own = VariationOf(faces.front().file, faces.front().index);
    if (!m_axesWindow) {
        m_axesWindow = new AxesWindow(this);
        connect(m_axesWindow, &AxesWindow::CoordinatesChanged, this, [this](const QString &changed, const QList<double> &coordinates) {
            Guarded([&] {
                const QList<FaceFacts> rowFaces = m_fonts.Faces(changed);
                if (rowFaces.isEmpty())
                    return;
                FaceVariation set = VariationOf(rowFaces.front().file, rowFaces.front().index);
                if (ChangedCoordinates(set.axes, set.coordinates, coordinates).isEmpty()) {
                    m_rowAxes.remove(changed);
                } else {
                    set.coordinates = coordinates;
                    m_rowAxes.insert(changed, set);
                }
                ApplyPageOptions();
            });
        });
    }
    const auto set = m_rowAxes.constFind(row);
    m_axesWindow->ShowRow(row, own, set == m_rowAxes.constEnd() ? own.coordinates : set->coordinates);
}

void frmMain::CreateFontFileActions()
{
    auto *open = new QAction(QStringLiteral("開く…"), List1);
    open->setObjectName(QStringLiteral("OpenFontFiles"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    auto *openFolder = new QAction(QStringLiteral("フォルダーを開く…"), List1);
    openFolder->setObjectName(QStringLiteral("OpenFontFolder"));
    openFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_installActions = new FontInstallActions(List1);
    List1->addActions({open, openFolder, m_installActions->RowAction(), m_installActions->TickedAction()});
    addActions({open, openFolder});
    connect(open, &QAction::triggered, this, [this] { OpenFontFilesDialog(false); });
    connect(openFolder, &QAction::triggered, this, [this] { OpenFontFilesDialog(true); });
    connect(m_installActions, &FontInstallActions::InstallRow, this, [this](int row) {
        if (row < 0)
            row = m_shown->mapToSource(List1->currentIndex()).row();
        Guarded([&] { InstallChosenFonts({row}); });
    });
    connect(m_installActions, &FontInstallActions::InstallTicked, this,
            [this] { Guarded([&] { InstallChosenFonts(TickedNotInstalled()); }); });
    setAcceptDrops(true);
    WebBrowser1->installEventFilter(this);
    for (QWidget *child : WebBrowser1->findChildren<QWidget *>())
        child->installEventFilter(this);
    m_readingProgress = new QTimer(this);
    m_readingProgress->setInterval(200);
    connect(m_readingProgress, &QTimer::timeout, this, &frmMain::ShowReadingProgress);
}

void frmMain::OpenFontFilesDialog(bool folder)
{
    if (m_ended)
        return;
    QFileDialog dialog(this, folder ? QStringLiteral("フォルダーを開く") : QStringLiteral("フォントファイルを開く"));
    dialog.setObjectName(QStringLiteral("OpenFontsDialog"));
    dialog.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFiles);
    if (!folder)
        dialog.setNameFilters({QStringLiteral("フォントファイル (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.TTF *.OTF *.TTC *.OTC *.WOFF *.WOFF2)"),
                               QStringLiteral("すべてのファイル (*)")});
    if (dialog.exec() == QDialog::Accepted)
        OpenFontPaths(dialog.selectedFiles());
}

void frmMain::OpenFontPaths(const QStringList &paths)
{
    if (paths.isEmpty() || m_ended)
        return;
    for (const QString &path : paths)
        if (const QString absolute = QFileInfo(path).absoluteFilePath(); !m_openedPaths.contains(absolute))
            m_openedPaths.append(absolute);
    auto *opening = new FontFileOpening(paths, this);
    m_openings.append(opening);
    connect(opening, &FontFileOpening::Finished, this,
            [this, opening](const FontFileReading &reading) { FontFilesRead(opening, reading); });
    m_readingProgress->start();
}

void frmMain::ShowReadingProgress()
{
    int read = 0;
    for (const FontFileOpening *opening : std::as_const(m_openings))
        read += opening->FilesRead();
    setWindowTitle(ReadingFontFilesTitle(Title(), read));
}

void frmMain::FontFilesRead(FontFileOpening *opening, const FontFileReading &reading)
{
    m_openings.removeOne(opening);
    opening->deleteLater();
    if (m_openings.isEmpty()) {
        m_readingProgress->stop();
        setWindowTitle(Title());
    }
    JoinFontFiles(OpenedFontSource::Parts(reading.faces, 200), reading.unopened);
}

void frmMain::JoinFontFiles(QList<QList<FontFileFace>> parts, QList<UnopenedPath> unopened)
{
    // A part at a time, the window answering between them.
    Guarded([&] {
        if (!parts.isEmpty()) {
            const OpenedFontSource::Added added = m_opened->Add(parts.takeFirst());
            UseAddedFonts(added, unopened);
            m_overLimit += added.overLimit;
            // A page shown before its fonts were opened (the one a new start shows again) is
            // drawn in them now.
            if (!added.usable.isEmpty() && PageNamesAnyOf(added.rows))
                WebBrowser1->ReloadForNewFonts();
        }
        if (parts.isEmpty()) {
            QString summary = UnopenedSummary(unopened);
            if (!m_overLimit.isEmpty())
                summary += (summary.isEmpty() ? QString() : QStringLiteral("\n\n"))
                           + RenamedOverLimitText(std::exchange(m_overLimit, {}), m_opened->Bounds());
            ShowUnopened(summary);
            if (m_openings.isEmpty())
                for (const auto &joined : std::exchange(m_whenJoined, {}))
                    joined();
            return;
        }
        QTimer::singleShot(0, this, [this, parts, unopened] { JoinFontFiles(parts, unopened); });
    });
}

bool frmMain::PageNamesAnyOf(const QStringList &families) const
{
    constexpr qint64 kLargestPage = 16 * 1024 * 1024;
    const std::optional<QByteArray> bytes = ReadRegularFile(ComparisonPagePath(m_directory), kLargestPage);
    if (!bytes)
        return false;
    const QString page = FromNarrow(*bytes);
    return std::any_of(families.begin(), families.end(), [&](const QString &family) { return page.contains(family); });
}

void frmMain::UseAddedFonts(const OpenedFontSource::Added &added, QList<UnopenedPath> &unopened)
{
    for (const QString &path : added.usable)
        if (!UseFontFile(path))
            unopened.append({path, FontFileProblem::Damaged, {}});
    if (!added.rows.isEmpty()) {
        m_rows->InsertNames(ListInstalledFonts(m_fonts));
        UpdateFontCount();
    }
}

bool frmMain::OpenedRowUsable(const QString &name)
{
    const OpenedFontSource::Rechecked rechecked = m_opened->Recheck(name);
    if (!rechecked.changed)
        return rechecked.usable;
    QList<UnopenedPath> unopened;
    UseAddedFonts(rechecked.added, unopened);
    m_rows->Refresh(RowOf(name));
    ShowUnopened(UnopenedSummary(unopened));
    return rechecked.usable;
}

int frmMain::RowOf(const QString &name) const
{
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->Name(row) == name)
            return row;
    return -1;
}

void frmMain::UntickLostRows()
{
    QStringList ticked;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row))
            ticked.append(m_rows->Name(row));
    for (const QString &name : std::as_const(ticked))
        if (!OpenedRowUsable(name))
            m_rows->setData(m_rows->index(RowOf(name)), Qt::Unchecked, Qt::CheckStateRole);
}

void frmMain::UpdateFontCount()
{
    int opened = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        opened += m_rows->index(row).data(FontListModel::NotInstalledRole).toBool() ? 1 : 0;
    const int installed = m_rows->rowCount() - opened;
    Label1[0]->setText(FontCountText(QStringLiteral("インストールフォント"), installed, opened));
    Label1[0]->setToolTip(FontCountToolTip(installed, opened));
    m_fitter->Fit(Label1[0]);
    // The count stays whole up to the clear button, which never moves: a smaller size where needed.
    Label1[0]->resize(Command3->x() - Label1[0]->x(), Label1[0]->height());
    FitLabelText(Label1[0], kDesignPointSize, Label1[0]->size());
}

void frmMain::ShowUnopened(const QString &summary)
{
    if (summary.isEmpty())
        return;
    // One message for every path, and the window answers while it is shown.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Glyvanta"), summary, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("UnopenedFilesBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_fitter->Fit(box);
    box->open();
}

QList<int> frmMain::TickedNotInstalled() const
{
    QList<int> rows;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row) && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool()
            && !m_opened->Lost(m_rows->Name(row)))
            rows.append(row);
    return rows;
}

void frmMain::PrepareInstallActions(const QPoint &at)
{
    const int row = m_shown->mapToSource(List1->indexAt(at)).row();
    const bool notInstalled = row >= 0 && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool()
                              && !m_opened->Lost(m_rows->Name(row));
    m_installActions->Prepare(row, row >= 0 ? m_rows->Name(row) : QString(), notInstalled,
                              int(TickedNotInstalled().size()));
}

void frmMain::InstallChosenFonts(const QList<int> &chosen)
{
    QStringList problems;
    QStringList already;
    // By name: a file read again may add rows and move the others.
    QStringList names;
    for (const int row : chosen)
        if (row >= 0 && m_rows->index(row).data(FontListModel::NotInstalledRole).toBool())
            names.append(m_rows->Name(row));
    for (const QString &name : std::as_const(names)) {
        if (!OpenedRowUsable(name)) {
            problems.append(LostFileText(name, m_opened->Lost(name).value_or(FontSource::LostFile{})));
            continue;
        }
        const int row = RowOf(name);
        const QStringList files = m_fonts.FilesNotInstalled(name);
        if (const QHash<QString, QString> installed = m_opened->InstalledAlready(name); !installed.isEmpty()) {
            already.append(AlreadyInstalledLine(name, installed.value(files.value(0))));
            m_opened->SetInstalled(name, installed);
            m_rows->Refresh(row);
            continue;
        }
        bool allowed = false;
        if (m_fonts.InstallRestricted(name)) {
            QMessageBox question(QMessageBox::Question, QStringLiteral("Glyvanta"),
                                 RestrictedInstallQuestion(QFileInfo(files.value(0)).fileName()),
                                 QMessageBox::Yes | QMessageBox::No, this);
            question.setObjectName(QStringLiteral("RestrictedInstallQuestion"));
            question.setDefaultButton(QMessageBox::No);
            m_fitter->Fit(&question);
            if (question.exec() != QMessageBox::Yes)
                continue;
            allowed = true;
        }
        QHash<QString, QString> copies;
        for (const QString &file : files) {
            try {
                const Installation done = InstallFontFile(file, UserFontFolder(), allowed);
                if (done.outcome != InstallOutcome::NeedsLeave)
                    copies.insert(file, done.path);
                if (done.outcome == InstallOutcome::AlreadyInstalled)
                    already.append(AlreadyInstalledLine(name, done.path));
            } catch (const FontInstallError &error) {
                problems.append(InstallErrorText(error));
            }
        }
        if (copies.size() == files.size()) {
            m_opened->SetInstalled(name, copies);
            m_rows->Refresh(row);
        }
    }
    UpdateFontCount();  // an installed row counts among the installed now
    if (!problems.isEmpty())
        SayItFailed(QStringLiteral("インストールできなかったフォントがあります。"), problems.join(QLatin1Char('\n')));
    if (!already.isEmpty())
        ShowNote(QStringLiteral("AlreadyInstalledBox"), AlreadyInstalledText(already));
}

void frmMain::ShowNote(const QString &name, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Glyvanta"), text, QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_fitter->Fit(box);
    box->open();
}

bool frmMain::FontFileDrop(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    QStringList paths;
    if (drop->mimeData())
        for (const QUrl &url : drop->mimeData()->urls())
            if (url.isLocalFile())
                paths.append(PathFromFileUrl(url));
    if (paths.isEmpty() || m_ended)
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        OpenFontPaths(paths);
    return true;
}

void frmMain::CreateComparisonSets()
{
    ComparisonSets::Window hooks;
    hooks.current = [this] { return CurrentComparison(); };
    hooks.apply = [this](const ComparisonSet &set, const QStringList &rows) { ApplyComparison(set, rows); };
    hooks.openFiles = [this](const QStringList &files, std::function<void()> joined) {
        m_whenJoined.append(std::move(joined));
        OpenFontPaths(files);
    };
    m_sets = new ComparisonSets(List1, WebBrowser1, this, m_fonts, m_fitter, hooks);
    connect(m_sets, &ComparisonSets::NameChanged, this, [this] { setWindowTitle(Title()); });
    m_proofs = new ProofSheets(List1, WebBrowser1, this, m_fonts, m_fitter, [this] { return m_sets->Current(); });

    auto *weights = new QAction(QStringLiteral("ファミリーの全ウェイトをチェック"), List1);
    weights->setObjectName(QStringLiteral("TickFamilyWeights"));
    List1->addAction(weights);
    connect(weights, &QAction::triggered, this, &frmMain::TickFamilyWeights);
}

QString frmMain::Title() const
{
    return TitleWithSet(QStringLiteral("Glyvanta"), m_sets ? m_sets->Name() : QString());
}

void frmMain::OpenComparisonSet(const QString &path)
{
    if (!m_ended)
        m_sets->OpenPath(path);
}

ComparisonSet frmMain::CurrentComparison() const
{
    ComparisonSet set;
    set.sample = Text1->text();
    set.size = Combo1->currentText();
    set.options = m_pageOptions->Options();
    for (int slot = 1; slot <= kSelectedFontSlots && !SelectedFonts[slot].isEmpty(); ++slot)
        set.fonts.append(SetFontOfRow(m_fonts, SelectedFonts[slot]));
    return set;
}

void frmMain::ApplyComparison(const ComparisonSet &set, const QStringList &rows)
{
    Guarded([&] {
        SelectedFonts = FontSelection{};
        for (const QString &row : rows)
            ApplyFontCheck(SelectedFonts, row, true);
        m_rows->SetTicks(rows);
        Text1->setText(set.sample);
        Text2->setText(set.sample);
        Combo1->setEditText(set.size);
        m_pageOptions->SetOptions(set.options);
        SavePageOptions(PageOptionsFilePath(), set.options);
        Redisplay();
    });
}

void frmMain::TickFamilyWeights()
{
    Guarded([&] {
        const QModelIndex current = m_shown->mapToSource(List1->currentIndex());
        if (!current.isValid())
            return;
        const QStringList family = FamilyRowsByWeight(m_fonts, m_rows->Name(current.row()));
        // As if each were ticked by hand, in that order.
        QStringList ticked;
        for (int row = 0; row < m_rows->rowCount(); ++row)
            if (m_rows->IsTicked(row))
                ticked << m_rows->Name(row);
        for (const QString &row : family)
            if (!ticked.contains(row)) {
                ApplyFontCheck(SelectedFonts, row, true);
                ticked << row;
            }
        m_rows->SetTicks(ticked);
        Redisplay();
    });
}
