// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The interposers' pixel tests: this test's own program started in its "render" mode once per
// way of answering the engine, each writing its pictures to PREFIX-N.png and its counts to
// standard output.
struct EngineRun
{
    QString name;  // also the file prefix
    QString mode;  // the child's own argument
    bool switchedOff = false;  // with GLYVANTA_NO_INTERPOSE=1
    QString expected;  // a pattern its standard output must match (multi-line)
};

// The pictures of each run, numbered first..last, after checking its exit and counts; empty where
// a run failed (the reason given to QTest).
inline QList<QList<QImage>> EnginePictures(const QStringList &arguments, const QList<EngineRun> &runs, int first,
                                           int last, const QTemporaryDir &dir)
{
    QList<QList<QImage>> pictures;
    for (const EngineRun &run : runs) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (run.switchedOff) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("GLYVANTA_NO_INTERPOSE"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
        }
        child.start(QCoreApplication::applicationFilePath(),
                    arguments + QStringList{run.mode, dir.path() + u'/' + run.name});
        const QString out = child.waitForFinished(120000) ? QString::fromUtf8(child.readAllStandardOutput())
                                                          : QStringLiteral("<no end>");
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
            || !QRegularExpression(run.expected, QRegularExpression::MultilineOption).match(out).hasMatch()) {
            QTest::qFail(qPrintable(run.name + QStringLiteral(" (exit %1): ").arg(child.exitCode()) + out), __FILE__,
                         __LINE__);
            return {};
        }
        QList<QImage> own;
        for (int i = first; i <= last; ++i)
            own << QImage(dir.path() + QStringLiteral("/%1-%2.png").arg(run.name).arg(i));
        pictures << own;
    }
    return pictures;
}

// Which picture of which run differs from the first run's, or is missing; empty when none.
inline QString DifferingPicture(const QList<QList<QImage>> &runs)
{
    if (runs.isEmpty())
        return QStringLiteral("no runs");
    for (int run = 0; run < runs.size(); ++run)
        for (int i = 0; i < runs[0].size(); ++i)
            if (runs[run].size() != runs[0].size() || runs[run][i].isNull() || runs[run][i] != runs[0][i])
                return QStringLiteral("run %1, picture %2").arg(run).arg(i);
    return {};
}
