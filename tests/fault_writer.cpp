// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the comparison page and the settings file in turn, with two contents each, over and
// over until it is killed; or, given a write's number (from 1) and a step, stops itself with
// SIGSTOP when that write reaches that step.
// usage: fault_writer DIR [WRITE STEP]
#include "core/comparisonpage.h"
#include "core/filewrite.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>

namespace {

int g_stopWrite = 0;
int g_stopStep = -1;
int g_writes = 0;

void StopAt(WriteStep step)
{
    if (step == WriteStep::Created)
        ++g_writes;
    if (g_writes == g_stopWrite && static_cast<int>(step) == g_stopStep)
        std::raise(SIGSTOP);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 4)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (argc == 4) {
        g_stopWrite = QString::fromLocal8Bit(argv[2]).toInt();
        g_stopStep = QString::fromLocal8Bit(argv[3]).toInt();
        SetWriteStepHook(StopAt);
    }
    FontSelection table;
    for (int i = 1; i <= kSelectedFontSlots; ++i)
        ApplyFontCheck(table, QStringLiteral("Font %1").arg(i), true);
    const QString samples[] = {QString(256, QChar(0x3042)), QString(200, QLatin1Char('b'))};
    for (unsigned long i = 0;; ++i) {
        const QString &sample = samples[i % 2];
        WriteComparisonPage(dir, table, QStringLiteral("30"), sample);
        SaveSampleText(dir, sample);
    }
}
