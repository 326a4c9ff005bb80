#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

class QWebEngineProfile;

// Must run before the QApplication is made. Chromium will not start as root with its sandbox,
// so only then is the sandbox turned off.
void PrepareHtmlView();

// Whether a frame of the page at home may go to url: the main frame only to the page itself, any
// other frame also to an empty page or to markup carried in the address.
bool MayNavigate(const QUrl &url, const QUrl &home, bool isMainFrame);

// Whether the view may load url: nothing from the network, and of local files only the page
// itself and the images and fonts that the user's markup names.
bool MayLoad(const QUrl &url, QWebEngineUrlRequestInfo::ResourceType type, const QUrl &home);

// The style hints whose default families the engine asks Qt for when it makes a profile's
// settings. Qt keeps each answer, and with thousands of fonts each takes a while: asked
// beforehand, on another thread, they no longer add up in the one call that makes the profile.
QList<QFont::StyleHint> EngineStyleHints();
void ResolveDefaultFamily(QFont::StyleHint hint);

// A profile that keeps nothing on disk, loads nothing from the network and runs no script.
QWebEngineProfile *NewComparisonProfile(QObject *parent = nullptr);

// Shows the comparison page and nothing else: the page is the user's own markup.
// The browser engine takes long to start, so the view waits for Start() to get its page; a
// navigation asked for before then is carried out by Start().
class ComparisonPageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit ComparisonPageView(QWidget *parent);
    void Start(QWebEngineProfile *profile);
    bool Started() const { return m_started; }
    void Navigate(const QString &path);
    // Reloads the page file from disk, keeping the scroll position.
    void Refresh();
    // A style sheet added to every page the view shows from the next load on; never to the file.
    void SetStyleSheet(const QString &css);

signals:
    // A frame was kept from going to url, or url was kept from loading.
    void Refused(const QUrl &url);

private:
    void InstallStyleSheet();
    QUrl m_home;
    bool m_started = false;
    QString m_styleSheet;
};
