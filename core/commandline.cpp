// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commandline.h"

#include "core/referencecharacters.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

// The options that Qt's application object and its platforms take for themselves.
const char *const kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title",    "qwindowicon",        "icon",          "style",  "stylesheet",      "session",  "display",
    "name",     "fontengine",
};
// These take no value, so the parser passes over this one argument and reads the next on its own.
const char *const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's name without its dash or dashes, where it is one of the toolkit's.
QString ToolkitName(const QString &argument)
{
    // Both "-platform=x" and "--platform=x" give "platform": two dashes or one are skipped, then
    // only what stands before the first "=" is kept.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.section(QLatin1Char('='), 0, 0);
}

// The range is half open, as std::begin and std::end give it, and the comparison is
// case-sensitive: "-Style" is not "style".
bool IsIn(const QString &name, const char *const *first, const char *const *last)
{
    for (; first != last; ++first)
        if (name == QLatin1String(*first))
            return true;
    return false;
}

// errno of the standard output that the caller closed, else 0.
int g_closedOutput = 0;

// 0, or errno of the write that failed.
int WriteAll(int fd, const QByteArray &text)
{
    // write() may take only part of the bytes, so the loop goes on from where it stopped: of 10
    // bytes with 4 taken, data moves on by 4 and left is 6. An empty text never enters the loop
    // and returns 0 without touching the descriptor.
    const char *data = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal that came before anything was written is no failure, so the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// Builds a fresh result, so names gathered before the fault are dropped with the rest of the line.
CommandLine Failure(const QString &message)
{
    return {CommandLine::Action::Error,
            {},
            QStringLiteral("glyvanta: %1\nTry 'glyvanta --help' for more information.\n").arg(message)};
}

}  // namespace

// One pass gathers names and flags, and the checks on combinations wait until it is over. --help
// and --version return from within the pass: they win over anything after them, but an unknown
// option before them is reported first.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool coverage = false;
    bool metrics = false;
    bool list = false;
    bool proof = false;
    // Turned off by the first "--"; from then on each argument is a name, a second "--" included.
    bool options = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // With options still on, a lone "-" is a name too. Testing options first lets a file
        // called "-x.ttf" be given after "--".
        if (!options || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            line.names.append(argument);
        } else if (argument == QLatin1String("--")) {
            options = false;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return {CommandLine::Action::Help, {}, {}};
        } else if (argument == QLatin1String("--version")) {
            return {CommandLine::Action::Version, {}, {}};
        } else if (argument == QLatin1String("--coverage")) {
            coverage = true;
        } else if (argument == QLatin1String("--metrics")) {
            metrics = true;
        } else if (argument == QLatin1String("--list")) {
            list = true;
        } else if (argument == QLatin1String("--proof")) {
            proof = true;
        } else if (argument == QLatin1String("-o") || argument == QLatin1String("--output")
                   || argument == QLatin1String("--paper")) {
            // Steps on to the value, which is taken as it stands even if it begins with a dash:
            // "-o --list" sets the output to "--list". A later -o replaces an earlier one. Only
            // the separate form is known here: "--output=x.pdf" ends as an unknown option.
            if (++i == arguments.size())
                return Failure(QStringLiteral("option '%1' needs a value").arg(argument));
            (argument == QLatin1String("--paper") ? line.paper : line.output) = arguments.at(i);
        } else if (IsIn(ToolkitName(argument), std::begin(kToolkitFlags), std::end(kToolkitFlags))) {
        } else if (IsIn(ToolkitName(argument), std::begin(kToolkitOptionsWithValue),
                        std::end(kToolkitOptionsWithValue))) {
            // "-style=fusion" carries its value, while "-style fusion" has it in the next
            // argument, which must be stepped over or it would be taken for a file name. So
            // "-platform offscreen a.ttf" leaves just "a.ttf" in names.
            if (!argument.contains(QLatin1Char('=')) && ++i == arguments.size())
                return Failure(QStringLiteral("option '%1' needs a value").arg(argument));
        } else {
            return Failure(QStringLiteral("unknown option '%1'").arg(argument));
        }
    }
    // Tested once all arguments are read, so "--metrics --list" and "--list --metrics" fail alike.
    if (metrics && (coverage || list))
        return Failure(QStringLiteral("--metrics cannot be used with --coverage or --list"));
    if (metrics) {
        if (line.names.isEmpty())
            return Failure(QStringLiteral("--metrics needs a font file or an installed family"));
        line.action = CommandLine::Action::Metrics;
        return line;
    }
    if (proof) {
        if (coverage)
            return Failure(QStringLiteral("--proof and --coverage cannot be given together"));
        // Only the number of names is checked here; whether the file is a set shows when it is
        // read.
        if (line.names.size() != 1)
            return Failure(QStringLiteral("--proof needs one set file (.glyvanta)"));
        // An empty value counts as a missing one, so -o "" ends here too.
        if (line.output.isEmpty())
            return Failure(QStringLiteral("--proof needs -o FILE.pdf"));
        // Upper case is used for the comparison alone: "a4" is accepted and stays "a4" in
        // line.paper, so code that uses the value must take either case.
        if (!line.paper.isEmpty()
            && !QStringList{QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B5"), QStringLiteral("B4")}
                    .contains(line.paper.toUpper()))
            return Failure(QStringLiteral("--paper takes A4, A3, B5 or B4, not '%1'").arg(line.paper));
        line.action = CommandLine::Action::Proof;
        return line;
    }
    // Without --proof these would have no effect, so they are refused rather than silently
    // dropped.
    if (!line.output.isEmpty() || !line.paper.isEmpty())
        return Failure(QStringLiteral("-o and --paper are options of --proof"));
    if (coverage && list)
        return Failure(QStringLiteral("--coverage and --list cannot be used together"));
    // Names are optional here, unlike for --coverage: without any, the list is that of the
    // installed fonts.
    if (list)
        line.action = CommandLine::Action::List;
    if (coverage) {
        if (line.names.isEmpty())
            return Failure(QStringLiteral("--coverage needs a font file or an installed family"));
        line.action = CommandLine::Action::Coverage;
    }
    // With no mode given, the action is still the struct's default, Window, and names are what it
    // is to open.
    return line;
}

QString HelpText()
{
    // The reference characters come from the constants, so the help follows them when they change.
    // One arg() call fills %1 to %3 together; any other percent sign followed by a digit in this
    // text would be taken for a place marker as well.
    return QStringLiteral("Usage: glyvanta [FILE|FOLDER]...\n"
                          "       glyvanta --coverage FILE|FAMILY...\n"
                          "       glyvanta --metrics FILE|FAMILY...\n"
                          "       glyvanta --list [FILE|FOLDER]...\n"
                          "       glyvanta --proof SET.glyvanta -o FILE.pdf [--paper A4|A3|B5|B4]\n"
                          "Compare fonts side by side, in a window with a Japanese interface.\n"
                          "FILE and FOLDER are fonts to open besides the installed ones.\n"
                          "\n"
                          "  --coverage   print, without a window, what each face of the font files and\n"
                          "               installed families covers of the Japanese character sets: one\n"
                          "               line per face and set, tab-separated: the face's name, the set,\n"
                          "               the characters covered and the set's size; the set 'ivs' gives\n"
                          "               the face's ideographic variation sequences, its size empty\n"
                          "  --metrics    print, without a window, the measures of each face of the font\n"
                          "               files and installed families: one line per face and measure,\n"
                          "               tab-separated: the face's name, the measure and its value,\n"
                          "               empty where the face has none\n"
                          "  --list       print, without a window, the rows of the font list as the window\n"
                          "               shows them (the installed fonts and those of the files and\n"
                          "               folders given), in its order, one line a row, tab-separated:\n"
                          "               the row's name, the family, the style, the CSS weight (100-900),\n"
                          "               the CSS width (per cent, 100 normal), italic (0 or 1), Japanese\n"
                          "               (1 where the Japanese-only filter keeps the row), 'installed' or\n"
                          "               'opened', the file and the face's index in the file\n"
                          "  --proof      write, without a window, the proof sheet of a saved comparison:\n"
                          "               a PDF with each font embedded under its PostScript name, its\n"
                          "               names, version, licence and file, and the sample as the set\n"
                          "               sets it; -o names the PDF, --paper its size (A4 by default)\n"
                          "  --help       print this help and exit\n"
                          "  --version    print the version and exit\n"
                          "\n"
                          "Sets: jisx0208-1 and jisx0208-2 (the kanji of JIS X 0208 levels 1 and 2),\n"
                          "jisx0213-3 and jisx0213-4 (of JIS X 0213 levels 3 and 4), joyo, jinmeiyo,\n"
                          "kana, symbols (the other non-kanji of JIS X 0208), vendor (the NEC and IBM\n"
                          "characters of code page 932).\n"
                          "\n"
                          "Measures: em (units per em); ascender, descender, line-gap (hhea);\n"
                          "typo-ascender, typo-descender, win-ascent, win-descent, cap-height, x-height\n"
                          "(OS/2); ideo-embox-top, ideo-embox-bottom, icf-top, icf-bottom (BASE, for Han\n"
                          "set horizontally; an em box edge it lacks is an em from the other); all in\n"
                          "font units. kanji-face-width, kanji-face-height: the mean ink box of the\n"
                          "reference kanji %1 that the face draws, in percent of the em;\n"
                          "kana-face-width, kana-face-height: the same of the hiragana %2 to %3;\n"
                          "kana-advance, kana-advance-palt: their mean advance in percent of the em,\n"
                          "without and with palt. glyphs, version, designer, foundry, licence (its first\n"
                          "line), licence-url, embedding (installable, editable, preview & print or\n"
                          "restricted).\n"
                          "\n"
                          "Exit status: 0 if all went well, 1 if a file could not be written or no\n"
                          "desktop could be reached, 2 for an unknown option or a name that is neither\n"
                          "a readable font file nor an installed family, or a set that cannot be read\n"
                          "(for --list: a path that gives no font).\n")
        .arg(QString::fromUtf16(kReferenceKanji), QChar(kFirstReferenceKana), QChar(kLastReferenceKana));
}

QString VersionText()
{
    // GLYVANTA_VERSION has to be defined as a quoted literal, since it is joined with the literals
    // on both sides at compile time.
    return QStringLiteral("glyvanta " GLYVANTA_VERSION "\n");
}

void GuardStandardStreams()
{
    // The order from 0 upwards matters. With 0 and 2 both closed, 0 is filled first and 2 is then
    // the lowest free number; starting at 2 would put its /dev/null on 0 instead.
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD only asks for the descriptor's flags and changes nothing; EBADF is the answer
        // for a number that is not open.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Noted now because /dev/null takes every write without an error: later on, a lost report
        // would look like a written one.
        if (fd == 1)
            g_closedOutput = EBADF;
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // Should another number come back, it is closed again so that no stray descriptor stays
        // open.
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
}

bool WriteStandardOutput(const QByteArray &text)
{
    // A stream closed at the start fails at once, even for an empty text, and nothing goes to the
    // /dev/null in its place. The steps below run only while there is no error, so the first
    // failure is the one reported.
    int error = g_closedOutput;
    if (error == 0)
        error = WriteAll(STDOUT_FILENO, text);
    // A full disk may show only when the data reach it.
    if (error == 0 && ::fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        error = errno;
    // The fsync errors passed over above do not count as a lost report: a pipe or a terminal, for
    // one, cannot be synced and answers EINVAL, though it took the text.
    if (error == 0)
        return true;
    // strerror gives text in the locale's encoding, so it is decoded before the whole message goes
    // out as UTF-8.
    WriteStandardError(QStringLiteral("glyvanta: cannot write the standard output: %1\n")
                           .arg(QString::fromLocal8Bit(std::strerror(error)))
                           .toUtf8());
    return false;
}

void WriteStandardError(const QByteArray &text)
{
    // The result is dropped, as there is no further stream to report a failure on.
    WriteAll(STDERR_FILENO, text);
}

int FinishReport(const QByteArray &output, const QByteArray &errors, int exitCode)
{
    // Output goes first, so where both streams share a terminal the report stands before its
    // errors; if it cannot be written, that message comes before them too.
    const bool written = WriteStandardOutput(output);
    WriteStandardError(errors);
    // A failed write replaces any exit code, not just 0: a report that would have ended with 2
    // ends with 1.
    return written ? exitCode : 1;
}
