// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

#include <functional>

class QLabel;
class QPushButton;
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

// The paper the page is saved on as a PDF: A4 with margins of 15 mm.
QPageLayout ComparisonPageLayout();

// Shows the comparison page and nothing else: the page is the user's own markup.
// The browser engine takes long to start, so the view waits for Start() to get its page; a
// navigation asked for before then is carried out by Start().
class ComparisonPageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit ComparisonPageView(QWidget *parent);
    ~ComparisonPageView() override;
    void Start(QWebEngineProfile *profile);
    bool Started() const { return m_started; }
    void Navigate(const QString &path);
    // Reloads the page file from disk, keeping the scroll position; a view that gave up is
    // restarted.
    void Refresh();
    // The page again in a new page of its own, whose renderer knows the fonts opened meanwhile:
    // one that asked for them before they were opened keeps drawing the fallback.
    void ReloadForNewFonts();
    // A style sheet of the program's own over every page the view shows, the one shown now
    // included; the page file is left as it is.
    void SetUserStyleSheet(const QString &css);
    QString UserStyleSheet() const { return m_styleSheet; }
    // The page script (PageScript) run in every page once loaded, and at once in the one shown.
    void SetPageScript(const QString &script);

    // The page as a PDF, text and fonts kept, made in memory; done gets nothing where the
    // engine could not make it. Not called once the view is going.
    void MakePdf(const QPageLayout &layout, const QPageRanges &ranges,
                 const std::function<void(const QByteArray &)> &done);
    // Writes the PDF whole or not at all, and tells done why it failed, or nothing; the view's
    // pdfPrintingFinished says so too.
    void SavePdf(const QString &path, const std::function<void(const QString &problem)> &done);

    // A page whose renderer ended is replaced by a new one; at this many ends in a row the view
    // says so in the page's place instead and waits for Restart().
    static constexpr int kEndsInARow = 3;
    bool GaveUp() const;
    // A new page, and a new profile where the old one's renderers keep ending.
    void Restart();

signals:
    // A frame was kept from going to url, or url was kept from loading.
    void Refused(const QUrl &url);
    // The user asked for the program to start again: the view cannot be had in this run.
    void ProgramRestartAsked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InstallStyleSheet();
    void UseNewPage();
    void RendererEnded();
    void GiveUp();

    QUrl m_home;
    bool m_started = false;
    bool m_going = false;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    QWebEngineProfile *m_ownProfile = nullptr;  // made by a restart
    int m_endedInARow = 0;
    int m_restartsInARow = 0;
    QElapsedTimer m_pageMade;
    QWidget *m_notice = nullptr;  // in the page's place once the view gave up
    QLabel *m_noticeText = nullptr;
    QPushButton *m_restartProgram = nullptr;
    QString m_styleSheet;
    QString m_pageScript;
};
