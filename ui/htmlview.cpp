// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/htmlview.h"

#include "ui/pagescript.h"

#include "core/filewrite.h"
#include "core/narrowtext.h"
#include "ui/programrestart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestInfo>

#include <functional>

#include <unistd.h>

namespace {

// Shows one local page in a web view, limits what it may go to and load, and replaces the page
// when the process that draws it ends. Navigate() before Start() only stores the address; Start()
// then makes the first page through UseNewPage(), which is also the way back after a renderer's
// end, a restart or newly opened fonts. The address, style sheet and page script live in the view
// and are handed to each new page, so a page can be thrown away at no loss. Both navigation and
// loading are judged against the page's home address.
bool SamePage(const QUrl &url, const QUrl &home)
{
    // The fragment is cut so that a jump to an anchor inside the page still counts as the page. An
    // empty home matches nothing, not even an empty url.
    return !home.isEmpty() && url.adjusted(QUrl::RemoveFragment) == home;
}

// Every page of the profile: nothing from the network.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // Only the scheme is looked at here; which local files may load is decided for the single
        // page by MayLoad().
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data"))
            info.block(true);
    }
};

class ComparisonWebPage;

// Applies MayLoad() with the home of one page, which the interceptor of the whole profile does not
// know, and reports what it blocks through that page's refused.
class PageInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    explicit PageInterceptor(ComparisonWebPage *page);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    // Also this object's parent, so the page deletes the interceptor and not the other way round.
    ComparisonWebPage *m_page;
};

class ComparisonWebPage : public QWebEnginePage
{
public:
    ComparisonWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        setUrlRequestInterceptor(new PageInterceptor(this));
    }
    // Follows the view's m_home. While it is empty, every navigation of the main frame is refused.
    QUrl home;
    // Called without a check that it is set, so it must be assigned before the page loads
    // anything; UseNewPage() does so right after making the page.
    std::function<void(const QUrl &)> refused;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // A link or a frame in the sample text must not show anything but the page.
        if (MayNavigate(url, home, isMainFrame))
            return true;
        refused(url);
        return false;
    }
};

PageInterceptor::PageInterceptor(ComparisonWebPage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page)
{
}

void PageInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (MayLoad(info.requestUrl(), info.resourceType(), m_page->home))
        return;
    info.block(true);
    m_page->refused(info.requestUrl());
}

}  // namespace

bool MayNavigate(const QUrl &url, const QUrl &home, bool isMainFrame)
{
    if (SamePage(url, home))
        return true;
    // A main frame at about:blank or a data: address would replace the page in the view, so those
    // two are left to inner frames.
    if (isMainFrame)
        return false;
    return url == QUrl(QStringLiteral("about:blank")) || url.scheme() == QLatin1String("data");
}

bool MayLoad(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl &home)
{
    // Passes for every resource type, the main frame included; keeping the main frame from such an
    // address is the work of MayNavigate().
    if (url.scheme() == QLatin1String("data"))
        return true;
    if (url.scheme() != QLatin1String("file"))
        return false;
    // For local files the type decides: an image from another file loads, while a script or style
    // sheet file falls to the default and a frame must be the page itself.
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        return SamePage(url, home);
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        return true;
    default:
        return false;
    }
}

void PrepareHtmlView()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QList<QFont::StyleHint> EngineStyleHints()
{
    return {QFont::Serif, QFont::SansSerif, QFont::Monospace, QFont::Cursive, QFont::Fantasy};
}

void ResolveDefaultFamily(QFont::StyleHint hint)
{
    QFont font;
    font.setStyleHint(hint);
    (void)font.defaultFamily();
}

QWebEngineProfile *NewComparisonProfile(QObject *parent)
{
    auto *profile = new QWebEngineProfile(parent);  // off the record: nothing written to disk
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile));
    QWebEngineSettings *settings = profile->settings();
    // Stops the scripts in the user's markup only; those the view runs in ApplicationWorld still
    // work.
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // The page declares no encoding, and Chromium would otherwise read it as Latin-1.
    settings->setDefaultTextEncoding(QString::fromLatin1(NarrowEncodingName()));
    return profile;
}

ComparisonPageView::ComparisonPageView(QWidget *parent) : QWebEngineView(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    // Shown, a view without a page would make one with the default profile: the engine's slow
    // start, and with settings other than ours.
    setVisible(false);

    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("ViewStopped"));
    m_notice->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_notice);
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setObjectName(QStringLiteral("ViewStoppedText"));
    m_noticeText->setWordWrap(true);
    auto *restart = new QPushButton(QStringLiteral("表示をやり直す"), m_notice);
    restart->setObjectName(QStringLiteral("RestartView"));
    m_restartProgram = new QPushButton(QStringLiteral("Glyvanta を起動し直す"), m_notice);
    m_restartProgram->setObjectName(QStringLiteral("RestartProgram"));
    layout->addStretch(1);
    layout->addWidget(m_noticeText);
    layout->addWidget(restart, 0, Qt::AlignLeft);
    layout->addWidget(m_restartProgram, 0, Qt::AlignLeft);
    layout->addStretch(2);
    // Hidden explicitly, so that showing the view does not bring the notice up with it and
    // GaveUp() starts out false.
    m_notice->hide();
    connect(restart, &QPushButton::clicked, this, &ComparisonPageView::Restart);
    connect(m_restartProgram, &QPushButton::clicked, this, &ComparisonPageView::ProgramRestartAsked);
}

QPageLayout ComparisonPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

ComparisonPageView::~ComparisonPageView()
{
    // Set before the page is deleted, because that may still report a renderer's end or an
    // unfinished PDF; RendererEnded() and the callback in MakePdf() check it and do nothing more.
    m_going = true;
    // A page must go before its profile, which may be the view's own.
    delete m_page;
}

void ComparisonPageView::Start(QWebEngineProfile *profile)
{
    if (m_started)
        return;
    m_started = true;
    m_profile = profile;
    UseNewPage();
    show();
}

// Puts a fresh page in the view, on the profile made by a restart if there is one, else on the one
// given to Start(). The home and the callback are set first, and both scripts are installed before
// load(), so that they already apply to the first document.
void ComparisonPageView::UseNewPage()
{
    auto *page = new ComparisonWebPage(m_ownProfile ? m_ownProfile : m_profile, this);
    page->home = m_home;
    page->refused = [this](const QUrl &url) { emit Refused(url); };
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &ComparisonPageView::RendererEnded);
    QWebEnginePage *old = m_page;
    m_page = page;
    // RendererEnded() measures the page's life from here.
    m_pageMade.start();
    setPage(page);
    InstallStyleSheet();
    InstallPageScript(page, m_pageScript);
    delete old;
    if (!m_home.isEmpty())
        load(m_home);
}

void ComparisonPageView::RendererEnded()
{
    // A zygote killed with its renderer would stay a zombie for as long as the program runs.
    ReapEndedEngineHelpers();
    if (m_going)
        return;
    // A page that lived longer than this was mended: its end starts a new count.
    constexpr qint64 kInARowMs = 10000;
    // Both counts go back, so this end becomes number 1 of a new row, and the next Restart() first
    // tries again with the profile in use.
    if (m_pageMade.elapsed() > kInARowMs) {
        m_endedInARow = 0;
        m_restartsInARow = 0;
    }
    // With a limit of 3, the first two quick ends each bring a new page and the third shows the
    // notice.
    if (++m_endedInARow >= kEndsInARow) {
        GiveUp();
        return;
    }
    // A page whose renderer ended draws nothing more here once reloaded: a new page is made,
    // and not from inside the engine's report of the end.
    QTimer::singleShot(0, this, [this] {
        // Asked again because the view may have given up since the call was queued. With the view
        // as the timer's context, the call is dropped if the view is gone by then.
        if (!GaveUp())
            UseNewPage();
    });
}

void ComparisonPageView::GiveUp()
{
    // A restart by the user within this row of ends has not helped, so the notice now offers to
    // restart the program as well. The button for restarting the view stays in both cases.
    const bool restarted = m_restartsInARow > 0;
    const QString head = QStringLiteral("比較ページを表示できなくなりました。\n");
    m_noticeText->setText(
        restarted ? head
                + QStringLiteral("ページを描くプロセスを新しく起動できません。\n\n"
                                 "［Glyvanta を起動し直す］を押すと、表示させたい文字列を保存して"
                                 "起動し直します。チェックは外れ、比較ページは今のまま表示されます。")
                  : head
                + QStringLiteral("ページを描くプロセスが繰り返し終了したため、読み込み直しをやめています。\n\n"
                                 "［表示をやり直す］か F5 キーで表示をやり直してください。"));
    m_restartProgram->setVisible(restarted);
    m_notice->setGeometry(rect());
    m_notice->raise();
    m_notice->show();
}

bool ComparisonPageView::GaveUp() const
{
    // The notice itself is the record of this state. isHidden() is used rather than isVisible(),
    // so the answer holds while the view or its window is not shown.
    return !m_notice->isHidden();
}

void ComparisonPageView::Restart()
{
    if (!m_started)
        return;
    m_notice->hide();
    m_endedInARow = 0;
    // Where a new page did not help the last time, its profile may be what is broken.
    if (m_restartsInARow++ > 0) {
        // Null the first time, when the delete below does nothing. A profile from an earlier
        // restart is deleted only after UseNewPage() has left it; the one given to Start() is not
        // deleted here.
        QWebEngineProfile *previous = m_ownProfile;
        m_ownProfile = NewComparisonProfile(this);
        UseNewPage();
        delete previous;
        return;
    }
    UseNewPage();
}

void ComparisonPageView::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    m_notice->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void ComparisonPageView::MakePdf(const QPageLayout &layout, const QPageRanges &ranges,
                                 const std::function<void(const QByteArray &)> &done)
{
    if (!m_started) {
        // Here done runs before MakePdf() returns; otherwise the engine calls it later.
        done(QByteArray());
        return;
    }
    m_page->printToPdf(
        [this, done](const QByteArray &pdf) {
            if (!m_going)
                done(pdf);
        },
        layout, ranges);
}

void ComparisonPageView::SavePdf(const QString &path, const std::function<void(const QString &)> &done)
{
    MakePdf(ComparisonPageLayout(), {}, [this, path, done](const QByteArray &pdf) {
        QString problem;
        // Empty both when the engine failed and when the view was not started.
        if (pdf.isEmpty()) {
            problem = QStringLiteral("ページから PDF を作れませんでした。");
        } else {
            try {
                WriteWholeFile(path, pdf);
            } catch (const FileError &error) {
                problem = error.message();
            }
        }
        // Printing into memory does not send this signal, so it is sent here, before done is
        // called.
        emit pdfPrintingFinished(path, problem.isEmpty());
        done(problem);
    });
}

void ComparisonPageView::Navigate(const QString &path)
{
    m_home = QUrl::fromLocalFile(path);
    if (!m_started)
        return;
    // The page must know the new home before load(), or MayNavigate() would compare the new
    // address with the old one and refuse it. The cast holds because a started view has its page
    // from UseNewPage().
    static_cast<ComparisonWebPage *>(page())->home = m_home;
    load(m_home);
}

void ComparisonPageView::Refresh()
{
    // Before the start the page is not loaded yet; the start loads the file as it is then.
    if (!m_started)
        return;
    if (GaveUp())
        Restart();
    else
        page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void ComparisonPageView::ReloadForNewFonts()
{
    // After giving up, the notice stays until a restart, which makes a new page anyway.
    if (!m_started || GaveUp())
        return;
    UseNewPage();
}

namespace {

// InstallStyleSheet() finds the script it installed before by this name.
const QString kStyleScriptName = QStringLiteral("glyvanta-page-options");

// Run in a world of the program's own: scripts are off for the page, and this world's
// variables are out of the page's reach.
QString StyleScript(const QString &css)
{
    // JSON serves to quote the text for JavaScript, with quotes, backslashes and line ends
    // escaped. The array is there because a JSON document holds an array or an object; [0] in the
    // script takes the text out again.
    const QByteArray text = QJsonDocument(QJsonArray{css}).toJson(QJsonDocument::Compact);
    // One style element is kept on window and only its text changes, so running this again
    // replaces the sheet instead of adding another. When the document has no root element yet, the
    // observer waits for it, places the element and stops.
    return QStringLiteral("(function (css) {"
                          "var style = window.glyvantaPageOptions;"
                          "if (!style) { style = document.createElement('style'); window.glyvantaPageOptions = style; }"
                          "style.textContent = css;"
                          "function place() {"
                          "  if (style.isConnected) return true;"
                          "  if (!document.documentElement) return false;"
                          "  document.documentElement.appendChild(style); return true;"
                          "}"
                          "if (!place()) {"
                          "  var watch = new MutationObserver(function () { if (place()) watch.disconnect(); });"
                          "  watch.observe(document, {childList: true});"
                          "}"
                          "})(%1[0]);")
        .arg(QString::fromUtf8(text));
}

}  // namespace

void ComparisonPageView::SetUserStyleSheet(const QString &css)
{
    if (css == m_styleSheet)
        return;
    m_styleSheet = css;
    if (!m_started)
        return;
    // The installed script takes effect only in documents created from now on, so the document
    // already shown gets the new text by running the script directly.
    InstallStyleSheet();
    page()->runJavaScript(StyleScript(m_styleSheet), QWebEngineScript::ApplicationWorld);
}

void ComparisonPageView::SetPageScript(const QString &script)
{
    if (script == m_pageScript)
        return;
    m_pageScript = script;
    if (!m_started)
        return;
    InstallPageScript(page(), m_pageScript);
    page()->runJavaScript(m_pageScript, QWebEngineScript::ApplicationWorld);
}

void ComparisonPageView::InstallStyleSheet()
{
    QWebEngineScriptCollection &scripts = page()->scripts();
    // A collection may hold several scripts of one name; without this, each change would leave the
    // older sheets' scripts running as well.
    for (const QWebEngineScript &old : scripts.find(kStyleScriptName))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(kStyleScriptName);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(StyleScript(m_styleSheet));
    scripts.insert(script);
}
