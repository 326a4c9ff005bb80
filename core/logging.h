// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

// The program's own lines on standard error, by what they are about, so that QT_LOGGING_RULES
// can switch them ("glyvanta.engine=false", "glyvanta.*=false"). All are on unless switched off.
// Defined in this header alone, inline: the interposers, which link no library of ours, say
// their lines through it too.

// Fonts: the cut of Qt's fallback search, the answers asked ahead for Qt, the switch that turns
// every interposed answer off.
inline const QLoggingCategory &FontsLog()
{
    static const QLoggingCategory category("glyvanta.fonts");
    return category;
}

// The browser engine's font matches, kept.
inline const QLoggingCategory &EngineLog()
{
    static const QLoggingCategory category("glyvanta.engine");
    return category;
}

// The window's run-time errors, each also shown in a message box.
inline const QLoggingCategory &WindowLog()
{
    static const QLoggingCategory category("glyvanta.window");
    return category;
}

// Makes the process print its own lines as they are, without Qt's "category: " before them,
// unless QT_MESSAGE_PATTERN asks for a pattern; every other message goes where it went.
inline void PrintOwnLinesPlain()
{
    static QtMessageHandler next = nullptr;
    if (next || qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN"))
        return;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (context.category && std::strncmp(context.category, "glyvanta.", 9) == 0) {
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
            std::fflush(stderr);
            return;
        }
        next(type, context, text);
    });
}
