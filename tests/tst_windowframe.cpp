// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain.h"
#include "testwindow.h"
#include "ui/htmlview.h"
#include "ui/layout.h"
#include "windowmanager.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// A title bar puts the frame's top above the client area's; without a frame the two are equal.
bool Framed(const QWidget *window)
{
    return window->frameGeometry().top() < window->geometry().top();
}

QMargins Frame(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // Both rectangles use the same inclusive right and bottom edges, so the differences are the
    // exact frame widths.
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

}  // namespace

// Run once at the screen's own scale, where the design size fits, and once at 1.5, where it is
// too tall.
class WindowFrameTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(s_managed, "no window manager could be started on a display of the test's own");
        // A window mapped while openbox is still starting may stay unframed (seen on fresh
        // machines): a first window of no interest is shown until one is framed.
        bool framed = false;
        for (int attempt = 0; attempt < 3 && !framed; ++attempt) {
            QWidget first;
            first.resize(200, 100);
            first.show();
            framed = QTest::qWaitFor([&] { return Framed(&first); }, 20000);
        }
        QVERIFY2(framed, "the window manager framed no window");
    }

    void firstWindowFitsAndIsCentredInItsFrame()
    {
        QTemporaryDir dir;
        Window w(dir.path(), NumberedFonts(100));
        QVERIFY(w.ShowAndLoad(false));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(w.window.get()), 30000);
        const QRect available = w.window->screen()->availableGeometry();
        const QSize design(ToPixels(design::kClientWidth), ToPixels(design::kClientHeight));
        const QSize room = available.size().shrunkBy(Frame(w.window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(w.window->size(), design.boundedTo(room), kViewTimeout);
        // The window manager may place the frame once more after it has drawn it.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(w.window->frameGeometry().center().x() - available.center().x()) <= 1
                                     && qAbs(w.window->frameGeometry().center().y() - available.center().y()) <= 1,
                                 kViewTimeout);
        const QRect framed = w.window->frameGeometry();
        QVERIFY2(available.contains(framed),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(framed.x())
                                .arg(framed.y())
                                .arg(framed.width())
                                .arg(framed.height())));
    }

    void firstLayoutCountsTheFrame()
    {
        QTemporaryDir dir;
        Window w(dir.path(), NumberedFonts(100));
        QVERIFY(w.ShowAndLoad(false));
        QTRY_VERIFY_WITH_TIMEOUT(Framed(w.window.get()), 30000);
        const int outer = w.window->frameGeometry().height() * kTwipsPerPixel;
        QTRY_COMPARE_WITH_TIMEOUT(w.view->height(), ToPixels(outer - design::kWebBrowser1.top - 800), kViewTimeout);
        const int list = ToPixels(outer - design::kList1.top - 800);
        QVERIFY2(w.list->height() <= list && w.list->height() > list - w.list->sizeHintForRow(0),
                 qPrintable(QStringLiteral("%1 for %2").arg(w.list->height()).arg(list)));

        // The first resize by the user grows them by as much as the window, no more.
        const int view = w.view->height();
        w.window->resize(w.window->width(), w.window->height() - 30);
        QTRY_COMPARE(w.window->frameGeometry().height() * kTwipsPerPixel, outer - 30 * kTwipsPerPixel);
        QVERIFY(qAbs(w.view->height() - (view - 30)) <= 1);
    }

public:
    // Static, so that the set-up code below can assign it without a test object.
    static bool s_managed;
};

bool WindowFrameTest::s_managed = false;

GLYVANTA_TEST_MAIN(WindowFrameTest, QApplication, PrepareHtmlView();
                   WindowFrameTest::s_managed = UseDisplayWithWindowManager())
#include "tst_windowframe.moc"
