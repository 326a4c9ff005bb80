#include "ui/htmlview.h"

#include "core/narrowtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestInfo>

#include <functional>

#include <unistd.h>

namespace {

bool SamePage(const QUrl &url, const QUrl &home)
{
    return !home.isEmpty() && url.adjusted(QUrl::RemoveFragment) == home;
}

// Every page of the profile: nothing from the network.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("file") && scheme != QLatin1String("data"))
            info.block(true);
    }
};

class ComparisonWebPage;

class PageInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    explicit PageInterceptor(ComparisonWebPage *page);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    ComparisonWebPage *m_page;
};

class ComparisonWebPage : public QWebEnginePage
{
public:
    ComparisonWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        setUrlRequestInterceptor(new PageInterceptor(this));
    }
    QUrl home;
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

PageInterceptor::PageInterceptor(ComparisonWebPage *page) : QWebEngineUrlRequestInterceptor(page), m_page(page) {}

void PageInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (MayLoad(info.requestUrl(), info.resourceType(), m_page->home))
        return;
    info.block(true);
    m_page->refused(info.requestUrl());
}

} // namespace

bool MayNavigate(const QUrl &url, const QUrl &home, bool isMainFrame)
{
    if (SamePage(url, home))
        return true;
    if (isMainFrame)
        return false;
    return url == QUrl(QStringLiteral("about:blank")) || url.scheme() == QLatin1String("data");
}

bool MayLoad(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl &home)
{
    if (url.scheme() == QLatin1String("data"))
        return true;
    if (url.scheme() != QLatin1String("file"))
        return false;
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
}

void ComparisonPageView::Start(QWebEngineProfile *profile)
{
    if (m_started)
        return;
    m_started = true;
    auto *page = new ComparisonWebPage(profile, this);
    page->home = m_home;
    page->refused = [this](const QUrl &url) { emit Refused(url); };
    setPage(page);
    InstallStyleSheet();
    if (!m_home.isEmpty())
        load(m_home);
    show();
}

void ComparisonPageView::SetStyleSheet(const QString &css)
{
    if (css == m_styleSheet)
        return;
    m_styleSheet = css;
    if (m_started)
        InstallStyleSheet();
}

void ComparisonPageView::InstallStyleSheet()
{
    const QString name = QStringLiteral("glyvanta-style-sheet");
    QWebEngineScriptCollection &scripts = page()->scripts();
    for (const QWebEngineScript &old : scripts.find(name))
        scripts.remove(old);
    if (m_styleSheet.isEmpty())
        return;
    // The page's own scripts do not run; this one runs in a world of its own, and the text goes
    // in as a JSON string.
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray{m_styleSheet}).toJson(QJsonDocument::Compact));
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral("(function () { var s = document.createElement('style'); s.textContent = %1[0];"
                                        " (document.head || document.documentElement).appendChild(s); })();")
                             .arg(text));
    scripts.insert(script);
}

void ComparisonPageView::Navigate(const QString &path)
{
    m_home = QUrl::fromLocalFile(path);
    if (!m_started)
        return;
    static_cast<ComparisonWebPage *>(page())->home = m_home;
    load(m_home);
}

void ComparisonPageView::Refresh()
{
    // Before the start the page is not loaded yet; the start loads the file as it is then.
    if (m_started)
        page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}
