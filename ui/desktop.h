// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <memory>

// Makes the application, named as its desktop entry is. Where no window system can be reached
// the program says in one line that it needs a graphical desktop (followed by Qt's reasons when
// a display was named) and ends with exit code 1, where Qt would abort. The engine's start-up
// report stays off the terminal unless QT_LOGGING_RULES asks for it.
std::unique_ptr<QApplication> StartApplication(int &argc, char **argv);

// Whether widgets that draw through OpenGL work here: not on the offscreen or minimal platforms.
bool PlatformDrawsOpenGL();
