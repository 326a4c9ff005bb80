// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/frmmain.h"

#include "core/comparisonpage.h"
#include "core/comparisonset.h"
#include "core/markup.h"
#include "fonts/fontcatalogue.h"
#include "fonts/fontfinding.h"
#include "fonts/setfonts.h"
#include "settings/pageoptionsfile.h"
#include "settings/settingsfile.h"
#include "ui/appicon.h"
#include "ui/comparisonsets.h"
#include "ui/desktop.h"
#include "ui/fittedtext.h"
#include "ui/fontfileintake.h"
#include "ui/fontfiletexts.h"
#include "ui/fontfitter.h"
#include "ui/fontlistmodel.h"
#include "ui/glyphwindow.h"
#include "ui/htmlview.h"
#include "ui/layout.h"
#include "ui/listpointer.h"
#include "ui/listtexts.h"
#include "ui/pageoptionsmenu.h"
#include "ui/pageoptionsnote.h"
#include "ui/pagestyle.h"
#include "ui/previewfield.h"
#include "ui/rowaxes.h"
#include "ui/runtimeerror.h"
#include "ui/samplefield.h"
#include "ui/sizebox.h"
#include "ui/windowmenus.h"
#include "ui/windowplacement.h"
#include "ui/windownotes.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QSet>
#include <QWebEngineProfile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace {

// The font the window was designed in.
const QString kDesignFont = QStringLiteral("ＭＳ Ｐゴシック");
// In points. CreateControls gives it to the fitter together with kDesignFont, and FitLabelText
// gets it for the fallback note and the count caption.
constexpr qreal kDesignPointSize = 9;

// Names and places a new widget and hands it back, so that making, placing and keeping it fit in
// one statement. As a template it returns the widget's own type, which the typed members take
// without a cast. The rectangle is in twips and becomes pixels here.
template <typename Widget>
Widget *Place(Widget *widget, const QString &name, const TwipRect &rect)
{
    widget->setObjectName(name);
    widget->setGeometry(ToPixels(rect));
    return widget;
}

}  // namespace

// m_fonts is bound to *m_opened, so m_opened has to be constructed before it. What asks through
// m_fonts goes by way of the opened fonts' source, while the fitter is given the plain source
// passed in. The calls in the body build on each other: the controls first, then what takes them
// as arguments, and the loading last.
frmMain::frmMain(const QString &programDirectory, const FontSource &fonts, QWidget *parent)
    : QWidget(parent), m_directory(programDirectory), m_opened(std::make_unique<OpenedFontSource>(fonts)),
      m_fonts(*m_opened)
{
    // With thousands of fonts these take a while, and Qt's font database may be asked from any
    // thread: they are done while the window is made, for the engine's start to find them.
    const auto resolve = [] {
        // The result is not used here: the call is made so that the answer is already known when
        // the engine asks. The two waits on m_defaultFamilies, in showEvent and in the destructor,
        // are for the end of this loop.
        for (const QFont::StyleHint hint : EngineStyleHints())
            ResolveDefaultFamily(hint);
    };
    // Waited for before it has started, it is run on the thread that waits.
    m_defaultFamilies = QtConcurrent::run(resolve);
    // Made before the controls, because CreateControls already asks it for the application font
    // and the design fonts.
    m_fitter = new FontFitter(fonts, this);
    CreateControls();
    m_placement = new WindowPlacement(this, m_fontList, m_shown, m_pageView);
    m_previewField = new PreviewField(m_previewBox, m_fonts, m_fitter);
    CreateMenusAndKeys();
    // Comes last: it runs ApplyPageOptions, which reads the page options, the row axes and the
    // preview field, and it fills the size list through m_sizeField.
    LoadAtStart();
}

// The view is deleted by hand although it is a child of the window. A child that is deleted leaves
// its parent's list, so the QWidget destructor does not delete it a second time.
frmMain::~frmMain()
{
    // Never shown, the window has not waited for it yet.
    m_defaultFamilies.waitForFinished();
    // The page must go before the profile it was made with.
    delete m_pageView;
}

// The order in which the widgets are made is also their stacking order, since Qt puts a later
// sibling above an earlier one. The fallback note is made before the page view and so lies under
// it where the two overlap.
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
    const std::array<TwipRect, 5> labelRects{design::kLabel1_0, design::kLabel1_1, design::kLabel1_2, design::kLabel1_3,
                                             design::kLabel1_4};
    // captions and labelRects are read with the same index, so they must keep the same order. The
    // names run from Label1_0 to Label1_4; the text of number 0 is replaced by UpdateFontCount
    // once the rows are there.
    for (size_t i = 0; i < 5; ++i) {
        m_captions[i] = Place(new QLabel(captions[int(i)], this), QStringLiteral("Label1_%1").arg(i), labelRects[i]);
        m_captions[i]->setAutoFillBackground(true);
    }

    m_fontList = Place(new QListView(this), QStringLiteral("List1"), design::kList1);
    m_fontList->setFont(m_fitter->DesignFont(kDesignFont, 12));
    // Lets the view take one row's size for all of them. Without it, every row would be measured
    // for the layout, which is slow with thousands of fonts.
    m_fontList->setUniformItemSizes(true);
    m_fontList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fontList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows = new FontListModel(m_fonts, this);
    // The view shows this filter model, not m_rows. An index from the view must go through
    // mapToSource before its row number is used with m_rows; reading NameRole from the index
    // itself needs no mapping.
    m_shown = new FontFilterModel(m_rows, this);
    m_fontList->setModel(m_shown);
    m_fontList->setItemDelegate(new FontListDelegate(m_fontList));
    // A list view is painted through its viewport, so the paint event that eventFilter waits for
    // arrives there and not at the list itself.
    m_fontList->viewport()->installEventFilter(this);

    m_sampleBox = Place(new QLineEdit(DefaultSampleText(), this), QStringLiteral("Text1"), design::kText1);
    // A line edit holds 32767 characters unless told otherwise, and would cut a longer sample.
    m_sampleBox->setMaxLength(std::numeric_limits<int>::max());

    m_previewBox = Place(new QLineEdit(this), QStringLiteral("Text2"), design::kText2);
    m_previewBox->setFont(m_fitter->DesignFont(kDesignFont, 21.75));
    m_previewBox->setMaxLength(std::numeric_limits<int>::max());

    // Made before the page view, which covers its lower part. LoadAtStart fits the text into the
    // part above the view.
    m_fallbackNote = Place(
        new QLabel(
            QStringLiteral("表示できないフォントはデフォルトフォントにて表示されます。 200種類まで表示できます。"),
            this),
        QStringLiteral("Label2"), design::kLabel2);
    m_fallbackNote->setAutoFillBackground(true);
    QPalette red = m_fallbackNote->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    m_fallbackNote->setPalette(red);

    m_pageView = Place(new ComparisonPageView(this), QStringLiteral("WebBrowser1"), design::kWebBrowser1);
    // The view draws through OpenGL. Said before the window exists, so that the window is made
    // for that at once, rather than made again (and flashing) when the view starts.
    if (PlatformDrawsOpenGL())
        (new QOpenGLWidget(this))->hide();

    m_clearButton = Place(new QPushButton(QStringLiteral("クリア"), this), QStringLiteral("Command3"),
                          design::kCommand3);

    m_sizeBox = Place(new QComboBox(this), QStringLiteral("Combo1"), design::kCombo1);
    m_sizeBox->setEditable(true);
    // The text stands in the edit part without being an item of the list, which is filled later by
    // ListSizes.
    m_sizeBox->setEditText(QStringLiteral("30"));

    m_redisplayButton = Place(new QPushButton(QStringLiteral("再表示"), this), QStringLiteral("Command1"),
                              design::kCommand1);
    m_exitButton = Place(new QPushButton(QStringLiteral("終了"), this), QStringLiteral("Command2"), design::kCommand2);

    for (QWidget *label : {static_cast<QWidget *>(m_captions[0]), static_cast<QWidget *>(m_captions[1]),
                           static_cast<QWidget *>(m_captions[2]), static_cast<QWidget *>(m_captions[3]),
                           static_cast<QWidget *>(m_captions[4]), static_cast<QWidget *>(m_fallbackNote)})
        label->setFocusPolicy(Qt::NoFocus);
    m_fontList->setFocus();

    connect(m_redisplayButton, &QPushButton::clicked, this, &frmMain::RedisplayClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &frmMain::ExitClicked);
    connect(m_clearButton, &QPushButton::clicked, this, &frmMain::ClearClicked);
    // Both signals are needed: clicked also comes for a row that is current already, and
    // currentChanged comes for moves with the keys. The second connection must follow setModel,
    // which gives the view a new selection model.
    connect(m_fontList, &QAbstractItemView::clicked, this, &frmMain::RowClicked);
    connect(m_fontList->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmMain::RowClicked);
}

// The helpers are made in the order they need each other: the row axes before the list pointer and
// the intake, the intake before the menus, and the menus before m_pageOptions and m_sets, which
// they own the access to. CreatePageOptions is last because it applies the options to the page at
// once.
void frmMain::CreateMenusAndKeys()
{
    // The hooks let the intake run its steps under the window's error handling, and ask whether
    // the program has ended, without knowing the window's class. Guarded is a template, so it is
    // wrapped in a lambda that takes a std::function.
    FontFileIntake::Window intakeHooks;
    intakeHooks.guarded = [this](const std::function<void()> &step) { Guarded(step); };
    intakeHooks.ended = [this] { return m_ended; };
    m_rowAxes = new RowAxes(m_fonts, this, [this](const std::function<void()> &step) { Guarded(step); });
    connect(m_rowAxes, &RowAxes::Changed, this, &frmMain::ApplyPageOptions);
    new ListPointer(m_fontList, m_rows, m_shown, m_rowAxes);
    m_intake = new FontFileIntake(m_fontList, m_rows, m_shown, *m_opened, m_pageView, this, m_fitter, m_directory,
                                  intakeHooks);
    connect(m_intake, &FontFileIntake::RowsChanged, this, [this] {
        UpdateFontCount();
        // Opened fonts the page shows get their face rules.
        if (SelectedFontCount(m_pageFonts) > 0)
            ApplyPageOptions();
    });
    // Title() is asked again for each report and at the end, so a set name that changed during the
    // reading is not overwritten by an older title.
    connect(m_intake, &FontFileIntake::ReadingProgress, this,
            [this](int filesRead) { setWindowTitle(ReadingFontFilesTitle(Title(), filesRead)); });
    connect(m_intake, &FontFileIntake::ReadingFinished, this, [this] { setWindowTitle(Title()); });
    connect(m_intake, &FontFileIntake::RowsReread, this, &frmMain::ShowReread);

    WindowMenus::Window menuHooks;
    menuHooks.glyphWindowAsked = [this] { return GlyphWindowAsked(); };
    menuHooks.ended = [this] { return m_ended; };
    menuHooks.sets.current = [this] { return CurrentComparison(); };
    menuHooks.sets.apply = [this](const ComparisonSet &set, const QStringList &rows) { ApplyComparison(set, rows); };
    menuHooks.sets.openFiles = [this](const QStringList &files, std::function<void()> joined) {
        // Registered before the files are opened, so that the callback is in place however soon
        // they have joined the list.
        m_intake->WhenJoined(std::move(joined));
        m_intake->OpenPaths(files);
    };
    m_menus = new WindowMenus(m_fontList, m_rows, m_shown, m_pageView, this, m_fonts, m_fitter, m_intake, menuHooks);
    m_pageOptions = m_menus->PageOptions();
    m_sets = m_menus->Sets();
    connect(m_menus, &WindowMenus::RedisplayAsked, this, &frmMain::RedisplayClicked);
    connect(m_menus, &WindowMenus::AxesAsked, this, [this] { Guarded([&] { ShowAxes(); }); });
    connect(m_menus, &WindowMenus::FamilyWeightsAsked, this, &frmMain::TickFamilyWeights);
    connect(m_sets, &ComparisonSets::NameChanged, this, [this] { setWindowTitle(Title()); });
    connect(m_pageView, &ComparisonPageView::ProgramRestartAsked, this, &frmMain::RestartProgram);

    m_sampleField = new SampleField(m_sampleBox, [this] { return m_ended; });
    connect(m_sampleField, &SampleField::RedisplayWanted, this, &frmMain::RedisplayClicked);
    connect(m_sampleField, &SampleField::FocusLeft, this, &frmMain::SampleBoxLeft);
    m_sizeField = new SizeBox(m_sizeBox);
    connect(m_sizeField, &SizeBox::RedisplayWanted, this, &frmMain::RedisplayClicked);
    CreatePageOptions();
}

// Collects what the glyph window is to show. The ticked fonts come first, each with its slot
// number, its first face and its axes; when they give nothing, all faces of the current row are
// taken instead, with slot 0.
GlyphWindowRequest frmMain::GlyphWindowAsked() const
{
    GlyphWindowRequest asked;
    // Clearing unticks the rows but leaves the slots their names: the rows say what is ticked.
    QSet<QString> ticked;
    // Goes over the whole model and not the filtered one, so a ticked row that the filter hides
    // still counts.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (m_rows->IsTicked(row))
            ticked.insert(m_rows->Name(row));
    // The slots are numbered from 1 and filled without gaps, so the first empty one ends the loop.
    // The entry keeps its slot number when others are left out: with A, B and C in slots 1 to 3
    // and only A and C ticked, the result holds 1 and 3.
    for (int slot = 1; slot <= kSelectedFontSlots && !m_selectedFonts[slot].isEmpty(); ++slot) {
        if (!ticked.contains(m_selectedFonts[slot]))
            continue;
        const QList<FaceFacts> faces = m_fonts.Faces(m_selectedFonts[slot]);
        if (!faces.isEmpty())
            asked.fonts.append({slot,
                                VisibleName(m_selectedFonts[slot]),
                                {faces.front().file, faces.front().index},
                                m_rowAxes->SetAxes(m_selectedFonts[slot])});
    }
    // With no current row the mapped index is invalid and its row is -1, which the test below
    // turns away.
    const int current = m_shown->mapToSource(m_fontList->currentIndex()).row();
    if (asked.fonts.isEmpty() && current >= 0 && current < m_rows->rowCount()) {
        const QString name = m_rows->Name(current);
        for (const FaceFacts &face : m_fonts.Faces(name))
            asked.fonts.append(
                {0,
                 face.style.isEmpty() ? VisibleName(name) : VisibleName(name) + QLatin1Char(' ') + face.style,
                 {face.file, face.index}});
    }
    // The length counts UTF-16 units, and a character may take two of them. Twice the limit is
    // therefore enough for kMaxCharacters characters even if each is a surrogate pair; for a limit
    // of 10, 20 units hold ten such pairs.
    asked.text = TextWithoutMarkup(m_sampleBox->text()).left(GlyphWindow::kMaxCharacters * 2);
    asked.features = m_pageOptions->Options().features;
    return asked;
}

void frmMain::CreatePageOptions()
{
    // Shared because the handler below outlives this function: its copy of the pointer keeps the
    // store alive as long as the connection exists.
    const auto store = std::make_shared<PageOptionsStore>(PageOptionsFilePath());
    // Set before Changed is connected, so that loading the options cannot cause them to be saved
    // again.
    m_pageOptions->SetOptions(store->Load());
    connect(m_pageOptions, &PageOptionsMenu::Changed, this, [this, store](const PageOptions &options) {
        Guarded([&] {
            // A value means that the saving was refused. The options are applied to the page all
            // the same, and the user is told afterwards.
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
    ShowNote(this, m_fitter, QMessageBox::Information, QStringLiteral("PageOptionsNotKeptBox"), text);
}

// Brings the style sheet, the page script, the list's marks and the preview's tooltip in line with
// the present options and axes. It works from m_pageFonts and m_pageText, which describe the page
// as last written or read, not from the ticks, and it does not write the page file.
void frmMain::ApplyPageOptions()
{
    const PageOptions &options = m_pageOptions->Options();
    m_pageView->SetUserStyleSheet(
        PageUserStyleSheet(m_fonts, m_pageFonts, options, *m_rowAxes, m_previewField->JapaneseFallbacks()));
    m_pageView->SetPageScript(PageScriptOf(m_fonts, m_pageFonts, options, m_pageText));
    m_rows->SetPageFeatures(AppliedFeatures(options));
    m_previewBox->setToolTip(PreviewToolTip(m_previewBox->font().family(), options)
                             + m_rowAxes->PreviewNote(m_previewField->Row()) + m_previewField->StandInNote());
}

bool frmMain::focusNextPrevChild(bool next)
{
    // Tab is the window's own: the view is one stop, whatever widgets it holds, and the last stop
    // leads back to the first.
    const std::array<QWidget *, 8> stops{m_fontList,   m_sampleBox, m_redisplayButton, m_pageView,
                                         m_previewBox, m_sizeBox,   m_exitButton,      m_clearButton};
    const QWidget *focus = QApplication::focusWidget();
    // The focus may be on a widget inside a stop, such as the edit part of the size box, so
    // ancestors are matched as well. With no focus at all nothing matches, and Qt's own order is
    // used.
    const auto at = std::find_if(stops.begin(), stops.end(), [&](const QWidget *stop) {
        return focus && (stop == focus || stop->isAncestorOf(focus));
    });
    if (at == stops.end())
        return QWidget::focusNextPrevChild(next);
    const int here = int(at - stops.begin());
    const int count = int(stops.size());
    for (int step = 1; step < count; ++step) {
        // Going back adds count - step rather than subtracting step, so the sum is never negative.
        // With 8 stops, going on from 7 gives (7 + 1) % 8 = 0, and going back from 0 gives (0 + 7)
        // % 8 = 7.
        QWidget *stop = stops[static_cast<size_t>((here + (next ? step : count - step)) % count)];
        QWidget *target = stop;
        // A stop may hand its focus on to a proxy, and then it is the last proxy's focus policy
        // that says whether Tab may go there. Visibility and enabling are still asked of the stop
        // itself.
        while (target->focusProxy())
            target = target->focusProxy();
        if (stop->isVisible() && stop->isEnabled() && (target->focusPolicy() & Qt::TabFocus)) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // Where no other stop can take the focus it stays where it is; answering false would let the
    // focus leave the window's own round.
    return true;
}

// Runs a handler as one step of the program: nothing is run once the program has ended, and a
// std::exception is shown and ends the program with code 1. A return inside the handler leaves
// just the handler.
template <typename Handler>
void frmMain::Guarded(Handler handler)
{
    if (m_ended)
        return;
    try {
        handler();
    } catch (const std::exception &error) {
        // Set before the error is shown, so that handlers reached by events in the meantime do
        // nothing. End sets it again for the paths that come there without an error.
        m_ended = true;
        // During the start the window is not on the screen yet, so the message then gets no
        // parent.
        ShowRuntimeError(isVisible() ? this : nullptr, QString::fromStdString(error.what()), m_fitter);
        End(1);
    }
}

// Hides the window and reports the end by signal; the process itself is not stopped here. The flag
// and the code are set before the signal, so a receiver finds them in place.
void frmMain::End(int exitCode)
{
    m_ended = true;
    m_exitCode = exitCode;
    hide();
    emit ProgramEnded(exitCode);
}

// Fills the window made by the constructor. Rows are set before one is made current, and the page
// file is ensured before it is read, as its fonts and text go into the style sheet and script
// applied further down.
void frmMain::LoadAtStart()
{
    Guarded([&] {
        m_sampleBox->setText(LoadSampleText(m_directory));
        QFont listFont = m_fontList->font();
        listFont.setFamily(m_fonts.JapaneseStandIn(QStringLiteral("ＭＳ 明朝")));
        m_fontList->setFont(listFont);

        const QStringList names = ListInstalledFonts(m_fonts);
        m_rows->SetNames(names);
        {
            // Qt makes the first item current when the list first gets the focus, and the row hook
            // would then show its font before the user has done anything.
            const QSignalBlocker quiet(m_fontList->selectionModel());
            // NoUpdate makes the row current without selecting it. In an empty list the index is
            // invalid and no row becomes current.
            m_fontList->selectionModel()->setCurrentIndex(m_shown->index(0, 0), QItemSelectionModel::NoUpdate);
        }
        connect(m_rows, &FontListModel::Ticked, this, &frmMain::RowTicked);

        EnsureComparisonPage(m_directory);
        ReadPageFonts();
        EnsureSettingsFile(m_directory);
        m_pageView->Navigate(ComparisonPagePath(m_directory));
        ShowSampleInPreview();
        ApplyPageOptions();
        MarkFonts();

        m_sizeField->ListSizes();
        m_fitter->Follow(this);
        UpdateFontCount();
        // The note's lower part lies under the view: it is set within what is seen of it.
        FitLabelText(m_fallbackNote, kDesignPointSize,
                     QSize(m_fallbackNote->width(), m_pageView->y() - m_fallbackNote->y()));
    });
}

// The profile is made at the first showing and kept for later ones. After a failed start it is not
// made at all.
void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_profile && !m_ended) {
        // The engine's start is one call that waits for the engine's helper processes. Made
        // before the window is on the screen, it holds up no click on it.
        m_defaultFamilies.waitForFinished();
        m_profile = NewComparisonProfile(this);
    }
    m_placement->Shown();
}

bool frmMain::event(QEvent *event)
{
    // Events come while the window's parts are being made.
    if (m_intake && m_intake->Drop(event))
        return true;
    if (m_placement && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move))
        m_placement->FrameMayHaveChanged();
    return QWidget::event(event);
}

// Gives the view its profile and starts it, once. It is queued by the first paint of the list,
// which comes after showEvent has made the profile; the tests cover a program that ended in
// between and a view already running.
void frmMain::StartHtmlView()
{
    if (m_ended || !m_profile || m_pageView->Started())
        return;
    m_pageView->Start(m_profile);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_placement)
        m_placement->LayOut();
}

// Writes the page from the slots, the size and the sample, and loads it again. The callers run it
// inside Guarded, so an error in writing reaches the user from there.
void frmMain::Redisplay()
{
    m_intake->UntickLostRows();
    m_pageText = WriteComparisonPage(m_directory, m_selectedFonts, m_sizeBox->currentText(), m_sampleBox->text());
    // A copy, so that the style sheet keeps matching the written page when the selection changes
    // afterwards. The sheet and the script are set before Refresh, for the reloaded page to be
    // drawn with them.
    m_pageFonts = m_selectedFonts;
    ApplyPageOptions();
    m_pageView->Refresh();
    MarkFonts();
}

// A page left by the last run is drawn in its own fonts too, not in the engine's stand-ins for
// names it does not know.
void frmMain::ReadPageFonts()
{
    // Only the page's side is restored: m_selectedFonts and the ticks stay as they are. The text
    // is kept because the page script is made from it.
    m_pageText = ReadComparisonPage(m_directory);
    m_pageFonts = FontsOfComparisonPage(m_pageText);
}

// Answers fonts whose files were read again with the least work that will do: a page row that is
// lost means writing the page anew, one that merely changed means new style rules, and rows not on
// the page touch at most the preview.
void frmMain::ShowReread(const QStringList &rows)
{
    Guarded([&] {
        // Both tables are searched because they can differ: after クリア the slots still hold their
        // names while the page has none.
        const auto onPage = [&](const QString &row) {
            return std::find(m_selectedFonts.begin(), m_selectedFonts.end(), row) != m_selectedFonts.end()
                || std::find(m_pageFonts.begin(), m_pageFonts.end(), row) != m_pageFonts.end();
        };
        if (const QString current = m_fontList->currentIndex().data(FontListModel::NameRole).toString();
            rows.contains(current))
            ShowPreviewFont(current);
        // The ticks stay: the page takes a new version by its style sheet, and is written again
        // only for a row that went.
        if (std::any_of(rows.begin(), rows.end(),
                        [&](const QString &row) { return onPage(row) && m_opened->Lost(row); }))
            Redisplay();
        else if (std::any_of(rows.begin(), rows.end(), onPage))
            ApplyPageOptions();
    });
}

void frmMain::MarkFonts()
{
    // The markup is taken out first, so that a font is not marked for lacking characters that
    // occur only in tags.
    m_rows->SetSample(TextWithoutMarkup(m_sampleBox->text()));
}

void frmMain::RestartProgram()
{
    Guarded([&] {
        // As the exit does, but the page file is kept: the new start shows it again.
        m_sampleBox->setText(CutSampleText(m_sampleBox->text()));
        SaveSampleText(m_directory, m_sampleBox->text());
        // Set before End, which emits ProgramEnded at once: a receiver that looks at the flag then
        // already finds it.
        m_restartWanted = true;
        End(0);
    });
}

void frmMain::RedisplayClicked()
{
    Guarded([&] {
        if (m_heldByClear) {
            // The page comes back with its fonts ticked again: the list and the page agree.
            m_heldByClear = false;
            // The slots kept their names through クリア. TickNames sends no Ticked signal, so the
            // page is written once below and not once for each row.
            QStringList held;
            for (int slot = 1; slot <= SelectedFontCount(m_selectedFonts); ++slot)
                held << m_selectedFonts[slot];
            m_rows->TickNames(held);
        }
        Redisplay();
    });
}

void frmMain::ExitClicked()
{
    Guarded([&] {
        // The cut text is put in the box first and saved from there, so the file holds what the
        // box shows. End comes after both files are written, since its signal may lead to the
        // program's exit.
        m_sampleBox->setText(CutSampleText(m_sampleBox->text()));
        SaveSampleText(m_directory, m_sampleBox->text());
        EmptyComparisonPage(m_directory);
        End(0);
    });
}

void frmMain::ClearClicked()
{
    Guarded([&] {
        // Unticked all at once and without the tick handler: the table keeps its names for
        // 再表示, until a tick starts a new comparison.
        m_rows->UntickAll();
        // Says that the slots hold names whose rows are not ticked. RedisplayClicked reads it to
        // tick them again, and RowTicked passes it on with the next tick.
        m_heldByClear = true;
        EmptyComparisonPage(m_directory);
        // Emptied together with the file, so that style rules made later do not bring in fonts of
        // a page that is gone.
        m_pageFonts = FontSelection{};
        m_pageText.clear();
        m_pageView->Refresh();
    });
}

void frmMain::RowClicked()
{
    Guarded([&] {
        if (const QModelIndex current = m_fontList->currentIndex(); current.isValid())
            ShowPreviewFont(current.data(FontListModel::NameRole).toString());
    });
}

// Handles a single tick made through the view; the model's calls that tick many rows at once do
// not come here. The row number is one of m_rows, not of the filtered list.
void frmMain::RowTicked(int row, bool ticked)
{
    Guarded([&] {
        // Taken before RowUsable, which may read the file again and shift the rows; from here on
        // the row is known by its name.
        const QString name = m_rows->Name(row);
        if (ticked && !m_intake->RowUsable(name)) {
            // Read again, the file may have given rows before this one.
            m_intake->UntickRow(name);
            return;
        }
        ShowPreviewFont(name);
        ApplyListTick(m_selectedFonts, m_heldByClear, name, ticked);
        Redisplay();
    });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first paint counts. The start is queued, so it runs after this paint has been
    // handled, and the event is passed on for the list to be drawn as usual.
    if (watched == m_fontList->viewport() && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // The window and its list are on the screen: now the view may get its page.
        QMetaObject::invokeMethod(this, &frmMain::StartHtmlView, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::ShowPreviewFont(const QString &family)
{
    // A row that cannot be used leaves the preview with the font it had.
    if (m_intake->RowUsable(family))
        m_previewField->ShowFont(family, m_pageOptions->Options(), m_rowAxes->PreviewNote(family));
}

void frmMain::ShowSampleInPreview()
{
    m_previewField->ShowSample(m_sampleBox->text());
}

// Leaving the box brings the preview and the list's marks up to date with the sample. The page
// waits for a redisplay.
void frmMain::SampleBoxLeft()
{
    Guarded([&] {
        ShowSampleInPreview();
        MarkFonts();
    });
}

void frmMain::ShowAxes()
{
    const QModelIndex index = m_shown->mapToSource(m_fontList->currentIndex());
    if (index.isValid())
        m_rowAxes->Show(m_rows->Name(index.row()));
}

// Counts over the whole model, so typing in the filter does not change the numbers. With 1200 rows
// of which 3 were opened from files, 1197 are given as installed.
void frmMain::UpdateFontCount()
{
    int opened = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        opened += m_rows->index(row).data(FontListModel::NotInstalledRole).toBool() ? 1 : 0;
    const int installed = m_rows->rowCount() - opened;
    m_captions[0]->setText(FontCountText(QStringLiteral("インストールフォント"), installed, opened));
    m_captions[0]->setToolTip(FontCountToolTip(installed, opened));
    m_fitter->Fit(m_captions[0]);
    // The count stays whole up to the clear button, which never moves: a smaller size where needed.
    m_captions[0]->resize(m_clearButton->x() - m_captions[0]->x(), m_captions[0]->height());
    FitLabelText(m_captions[0], kDesignPointSize, m_captions[0]->size());
}

QString frmMain::Title() const
{
    // Without m_sets, which CreateMenusAndKeys fills in, the title is made with an empty set name.
    return TitleWithSet(QStringLiteral("Glyvanta"), m_sets ? m_sets->Name() : QString());
}

void frmMain::OpenFontPaths(const QStringList &paths)
{
    m_intake->OpenPaths(paths);
}

QStringList frmMain::OpenedPaths() const
{
    return m_intake->OpenedPaths();
}

void frmMain::OpenComparisonSet(const QString &path)
{
    if (!m_ended)
        m_sets->OpenPath(path);
}

// Gathers the window's state for a set. The fonts come from the slots and not from the ticks, in
// slot order, so a selection held after クリア belongs to it too.
ComparisonSet frmMain::CurrentComparison() const
{
    ComparisonSet set;
    set.sample = m_sampleBox->text();
    set.size = m_sizeBox->currentText();
    set.options = m_pageOptions->Options();
    for (int slot = 1; slot <= kSelectedFontSlots && !m_selectedFonts[slot].isEmpty(); ++slot) {
        set.fonts.append(SetFontOfRow(m_fonts, m_selectedFonts[slot]));
        set.fonts.back().axes = m_rowAxes->SetAxes(m_selectedFonts[slot]);
    }
    return set;
}

// Puts a set's state into the window. rows holds the names of list rows, and their order decides
// the order in which the slots are filled.
void frmMain::ApplyComparison(const ComparisonSet &set, const QStringList &rows)
{
    Guarded([&] {
        m_selectedFonts = FontSelection{};
        for (const QString &row : rows)
            ApplyFontCheck(m_selectedFonts, row, true);
        // Sends no Ticked signal, so the slots filled above are not changed again and the page is
        // written once, at the end, when the axes, sample, size and options are all in place.
        m_rows->SetTicks(rows);
        m_rowAxes->Restore(set.fonts);
        m_sampleBox->setText(set.sample);
        m_previewBox->setText(set.sample);
        m_sizeBox->setEditText(set.size);
        m_pageOptions->SetOptions(set.options);
        SavePageOptions(PageOptionsFilePath(), set.options);
        Redisplay();
    });
}

void frmMain::TickFamilyWeights()
{
    Guarded([&] {
        const QModelIndex current = m_shown->mapToSource(m_fontList->currentIndex());
        if (!current.isValid())
            return;
        const QStringList family = FamilyRowsByWeight(m_fonts, m_rows->Name(current.row()));
        // As if each were ticked by hand, in that order.
        QStringList ticked;
        // The rows ticked already are gathered first, because SetTicks below unticks every row
        // that is not in its list.
        for (int row = 0; row < m_rows->rowCount(); ++row)
            if (m_rows->IsTicked(row))
                ticked << m_rows->Name(row);
        // A row ticked before keeps its slot. With Light, Regular and Bold in the family and
        // Regular ticked, only Light and then Bold are applied to the slots.
        for (const QString &row : family)
            if (!ticked.contains(row)) {
                ApplyFontCheck(m_selectedFonts, row, true);
                ticked << row;
            }
        m_rows->SetTicks(ticked);
        Redisplay();
    });
}
