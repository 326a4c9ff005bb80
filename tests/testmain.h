// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStandardPaths>
#include <QTest>

// Every test keeps away from the real user's files; window tests also need the HTML view set up
// before the application exists.
#define GLYVANTA_TEST_MAIN(TestClass, ApplicationClass, Prepare)                                   \
    int main(int argc, char *argv[])                                                              \
    {                                                                                             \
        Prepare;                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                 \
        ApplicationClass app(argc, argv);                                                         \
        TestClass test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
