// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"
#include "core/nativepath.h"
#include "core/comparisonset.h"
#include "core/logging.h"
#include "fonts/coveragereport.h"
#include "fonts/facelist.h"
#include "fonts/fontconfigsource.h"
#include "fonts/metrics.h"
#ifndef GLYVANTA_WITHOUT_ASKING_AHEAD
#include "fonts/interpose/startanswers.h"
#endif
#ifndef GLYVANTA_WITHOUT_KEPT_MATCHES
#include "fonts/interpose/matchcache.h"
#endif
#include "ui/comparisonsets.h"
#include "ui/desktop.h"
#include "ui/frmmain.h"
#include "ui/htmlview.h"
#include "ui/programdirectory.h"
#include "ui/programrestart.h"
#include "ui/proofsheets.h"
#include "ui/qttexts.h"

#include <QFile>

#include <stdexcept>

namespace {

// --proof: the set's proof sheet, without a window or a display.
int WriteProof(const CommandLine &command)
{
    // front() needs at least one name in command.names, since an empty list has no first element.
    const QString path = command.names.front();
    const SetReading reading = ReadComparisonSet(path);
    // The set is dereferenced further down, so a failed reading has to leave here. It ends with 2,
    // the same status main gives for a command line it cannot parse.
    if (!reading.set) {
        WriteStandardError(QStringLiteral("glyvanta: %1\n").arg(SetProblemText(reading, path)).toUtf8());
        return 2;
    }
    ProofPaper paper = ProofPaper::A4;
    // A4 is set beforehand, so it is the paper used when ParsePaper assigns nothing.
    ParsePaper(command.paper, paper);
    FontconfigSource fonts;
    const ProofOutcome outcome = WriteProofSheet(*reading.set, ProofFontsOf(*reading.set, fonts), paper, command.output,
                                                 ProofWordsFamily(fonts));
    // Fonts that are missing or cannot be set are reported one per line but leave the exit status
    // alone. Only a non-empty outcome.error turns it into 1.
    for (const QString &font : outcome.notFound)
        WriteStandardError(QStringLiteral("glyvanta: このコンピューターにないフォント: %1\n").arg(font).toUtf8());
    for (const QString &font : outcome.notSet)
        WriteStandardError(QStringLiteral("glyvanta: 組めない形式のフォント: %1\n").arg(font).toUtf8());
    if (!outcome.error.isEmpty()) {
        WriteStandardError(QStringLiteral("glyvanta: %1\n").arg(outcome.error).toUtf8());
        return 1;
    }
    return 0;
}

}  // namespace

// Runs in two stages. The actions that only report or write a file return from the switch before a
// Qt application exists. The window action leaves the switch and goes on to build the application,
// the font source and the window, in that order, and then enters the event loop.
int main(int argc, char *argv[])
{
    GuardStandardStreams();
    PrintOwnLinesPlain();
    // Answered before anything of the window exists: no display is needed for them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(PathFromNative(QByteArray(argv[i])));
    const CommandLine command = ParseCommandLine(arguments);
    // Window is the one case that breaks instead of returning. There is no default, so a new
    // action without a case of its own would also fall through and open the window.
    switch (command.action) {
    case CommandLine::Action::Help:
        return FinishReport(HelpText().toUtf8(), {}, 0);
    case CommandLine::Action::Version:
        return FinishReport(VersionText().toUtf8(), {}, 0);
    case CommandLine::Action::Error:
        WriteStandardError(command.error.toUtf8());
        return 2;
    case CommandLine::Action::Coverage: {
        const CoverageReportResult report = CoverageReport(command.names);
        return FinishReport(report.output, report.errors, report.exitCode);
    }
    case CommandLine::Action::Metrics: {
        const MetricsReportResult report = MetricsReport(command.names);
        return FinishReport(report.output, report.errors, report.exitCode);
    }
    case CommandLine::Action::List: {
        // Both making the font source and listing from it are inside the try, so a
        // std::runtime_error from either becomes one line on standard error and status 1. Other
        // exception types pass through.
        try {
            const FontconfigSource installed;
            const FaceListResult list = FaceList(installed, command.names);
            return FinishReport(list.output, list.errors, list.exitCode);
        } catch (const std::runtime_error &error) {
            WriteStandardError(QStringLiteral("glyvanta: %1\n").arg(QString::fromUtf8(error.what())).toUtf8());
            return 1;
        }
    }
    case CommandLine::Action::Proof:
        return WriteProof(command);
    case CommandLine::Action::Window:
        break;
    }

#ifndef GLYVANTA_WITHOUT_ASKING_AHEAD
    // Has its counterpart in EndEarlyAnswers, called once the window is shown and the sets are
    // opened, just before the event loop.
    AskAheadForQt();
#endif
    PrepareHtmlView();
    // Declared before the font source and the window, so it is destroyed after them: locals go in
    // reverse order, and no widget may outlive the application object.
    const auto app = StartApplication(argc, argv);
    // Read while Qt fills its own font database: thousands of fonts take a while.
    FontconfigSource fonts;
    fonts.ReadAhead();
#ifndef GLYVANTA_WITHOUT_KEPT_MATCHES
    // Needs a name although nothing refers to it: an unnamed object would be destroyed at the end
    // of its own statement instead of living until main returns.
    const NarrowingCheckedAhead narrowingChecks;
#endif
    QCoreApplication::setApplicationName(QStringLiteral("glyvanta"));
    UseJapaneseQtTexts();

    const std::optional<QString> directory = ProgramDirectory();
    if (!directory)
        return 1;
    frmMain window(*directory, fonts);
    // The window can have ended while it was being constructed. ProgramEnded is not connected yet
    // at that point, so the state is asked for directly and the event loop is never entered.
    if (window.Ended())
        return window.ExitCode();
    QStringList fontPaths;
    // Names are sorted by their ending, ignoring case: of "a.ttf" and "B.GLYVANTA", the first goes
    // to fontPaths and the second to sets. Order within each list stays as given, which the loop
    // over the sets relies on.
    QStringList sets;
    for (const QString &name : command.names)
        (name.endsWith(QStringLiteral(".glyvanta"), Qt::CaseInsensitive) ? sets : fontPaths) << name;
    window.OpenFontPaths(fontPaths);
    QObject::connect(&window, &frmMain::ProgramEnded, app.get(), [](int code) { QCoreApplication::exit(code); });
    window.show();
    // A set replaces the comparison: of several, the last one given is the one left open.
    for (const QString &set : std::as_const(sets))
        window.OpenComparisonSet(set);
#ifndef GLYVANTA_WITHOUT_ASKING_AHEAD
    EndEarlyAnswers();
#endif
    const int code = app->exec();
    // The new start opens the font files again that were opened in this one.
    if (window.RestartWanted())
        StartProgramAgain(QCoreApplication::applicationFilePath(), window.OpenedPaths());
    // The window's own code takes precedence over the loop's, so a loop that finished with another
    // value does not hide it.
    return window.Ended() ? window.ExitCode() : code;
}
