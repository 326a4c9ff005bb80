// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

// Every test keeps away from the real user's files and from those of other tests running at the
// same time: test mode's folders are under HOME, so each test process has a home of its own.
// Window tests also need the HTML view set up before the application exists.
inline void UseHomeOfItsOwn()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/glyvanta-test-home-XXXXXX"));
    if (home.isValid())
        setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
}

#define GLYVANTA_TEST_MAIN(TestClass, ApplicationClass, Prepare)                                                       \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        UseHomeOfItsOwn();                                                                                             \
        Prepare;                                                                                                       \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        ApplicationClass app(argc, argv);                                                                              \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
