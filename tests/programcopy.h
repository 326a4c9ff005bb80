// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The program itself, copied to a folder of its own under dir: it keeps its files beside it
// where it may.
struct ProgramCopy
{
    explicit ProgramCopy(const QTemporaryDir &dir)
        : folder(QDir(dir.path()).filePath(QStringLiteral("program"))),
          program(QDir(folder).filePath(QStringLiteral("glyvanta")))
    {
        copied = QDir().mkpath(folder) && QFile::copy(QStringLiteral(GLYVANTA_PROGRAM), program);
    }
    QString folder;
    QString program;
    bool copied = false;
};

// Whether the copy, started under the dynamic linker's report of its bindings, has the library
// bind symbol to the program's own definition.
inline bool LibraryBindsToProgram(const ProgramCopy &copy, const QTemporaryDir &dir, const QString &library,
                                  const QString &symbol)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("bindings"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), QDir(dir.path()).filePath(QStringLiteral("ld")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(copy.program, {});
    if (!program.waitForStarted())
        return false;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("ld.%1").arg(program.processId()));
    const QRegularExpression binding(
        QStringLiteral("binding file \\S*/%1 \\[0\\] to %2 \\[0\\]: normal symbol `%3'")
            .arg(QRegularExpression::escape(library), QRegularExpression::escape(copy.program), symbol));
    const bool bound = QTest::qWaitFor(
        [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) && binding.match(QString::fromUtf8(file.readAll())).hasMatch();
        },
        20000);
    program.kill();
    program.waitForFinished();
    return bound;
}
