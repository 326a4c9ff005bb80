// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/desktop.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

const char kNeedsDesktop[] =
    "Glyvanta にはグラフィカルなデスクトップが必要です。 / Glyvanta needs a graphical desktop.\n";

struct Message
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex g_mutex;
std::vector<Message> g_held;
bool g_displayNamed = false;

bool DisplayNamed(int argc, char **argv)
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

// Qt reports a platform that cannot start as a fatal message and then aborts; the messages that
// explain it come just before. They are held until it is known whether the start failed.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (type != QtFatalMsg) {
        g_held.push_back({type, QByteArray(context.category ? context.category : ""), text});
        return;
    }
    std::fputs(kNeedsDesktop, stderr);
    if (g_displayNamed) {
        g_held.push_back({type, QByteArray(context.category ? context.category : ""), text});
        for (const Message &message : g_held)
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int &argc, char **argv)
{
    // Rules set here give way to the user's QT_LOGGING_RULES.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    g_displayNamed = DisplayNamed(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    std::vector<Message> held;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        held.swap(g_held);
    }
    for (const Message &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(GLYVANTA_APP_ID));
    return app;
}

bool PlatformDrawsOpenGL()
{
    // Asked before a QOpenGLWidget is made: on a platform without OpenGL it only warns, and the
    // window then crashes in its first flush. Qt's platforms that draw without it:
    const QString platform = QGuiApplication::platformName();
    for (const char *name : {"offscreen", "minimal", "linuxfb", "vnc", "vkkhrdisplay"})
        if (platform == QLatin1String(name))
            return false;
    return !platform.isEmpty();
}
