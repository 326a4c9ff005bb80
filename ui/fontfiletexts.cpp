// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontfiletexts.h"

#include "core/nativepath.h"

#include <QDir>
#include <QLocale>

namespace {

// A name may hold a newline or other control characters: shown as their pictures, the
// message keeps one line per path.
QString Shown(const QString &path)
{
    QString shown = QDir::toNativeSeparators(PathForPeople(path));
    for (QChar &c : shown) {
        // The pictures from U+2400 on follow the order of the control codes: a newline, 0x0A,
        // becomes U+240A. Delete, 0x7F, lies outside that run and has its own picture at U+2421.
        if (c.unicode() < 0x20)
            c = QChar(static_cast<char16_t>(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7F)
            c = QChar(static_cast<char16_t>(0x2421));
    }
    return shown;
}

QString Reason(const UnopenedPath &unopened)
{
    // With no default, compilers that check switches over enums can point out a problem added
    // later without its text. The empty string below is for a value no case names.
    switch (unopened.problem) {
    case FontFileProblem::Missing:
        return QStringLiteral("ファイルがありません");
    case FontFileProblem::LinkLoop:
        return QStringLiteral("リンクがたどり終わりません (循環しています)");
    case FontFileProblem::Unreadable:
        // The one problem whose text carries the reason given with the path.
        return QStringLiteral("読めません (%1)").arg(unopened.reason);
    case FontFileProblem::Fifo:
        return QStringLiteral("名前付きパイプです (フォントファイルではありません)");
    case FontFileProblem::Device:
        return QStringLiteral("デバイスです (フォントファイルではありません)");
    case FontFileProblem::Socket:
        return QStringLiteral("ソケットです (フォントファイルではありません)");
    case FontFileProblem::Empty:
        return QStringLiteral("空のファイルです");
    case FontFileProblem::TooLarge:
        return QStringLiteral("大きすぎます (1 GB を超えるファイルは開きません)");
    case FontFileProblem::NotAFont:
        return QStringLiteral("フォントファイルではありません");
    case FontFileProblem::OtherFormat:
        return QStringLiteral("この形式のフォントは開けません (TrueType・OpenType・WOFF・WOFF2 のみ)");
    case FontFileProblem::Truncated:
        return QStringLiteral("ファイルが途中で切れています");
    case FontFileProblem::Damaged:
        return QStringLiteral("フォントが壊れていて読めません");
    case FontFileProblem::NoFontsInFolder:
        return QStringLiteral("フォントファイルがありません (サブフォルダーを含む)");
    }
    return {};
}

}  // namespace

QString UnopenedPathText(const UnopenedPath &unopened)
{
    return Shown(unopened.path) + QStringLiteral(": ") + Reason(unopened);
}

QString UnopenedSummary(const QList<UnopenedPath> &unopened, int shown)
{
    // The empty text is what ShowUnopened takes as nothing to report.
    if (unopened.isEmpty())
        return {};
    QString text = QStringLiteral("次のファイルを開けませんでした (%1 個):").arg(unopened.size());
    // The heading counts every path while the lines stop at shown: with 12 paths and shown at 10,
    // ten lines follow and the last one says 2 more.
    for (qsizetype i = 0; i < unopened.size() && i < shown; ++i)
        text += QLatin1Char('\n') + UnopenedPathText(unopened.at(i));
    if (unopened.size() > shown)
        text += QStringLiteral("\nほか %1 個").arg(unopened.size() - shown);
    return text;
}

QString RestrictedInstallQuestion(const QString &fileName)
{
    return QStringLiteral("「%1」は、フォントの埋め込み情報でインストールが制限されています"
                          " (制限付きライセンス)。\n使用許諾でインストールが認められている場合だけ"
                          "インストールしてください。\nインストールしますか?")
        .arg(Shown(fileName));
}

QString RestrictedInstallNote()
{
    return QStringLiteral("インストール制限あり (埋め込み情報: 制限付きライセンス)");
}

QString InstallErrorText(const FontInstallError &error)
{
    // What the path names depends on the step: the font file where reading failed, the font folder
    // where it could not be made.
    const QString path = Shown(error.path);
    switch (error.step) {
    case FontInstallError::Step::ReadSource:
        // Both values go in with one arg call, so a file name that itself holds %2 is left as it
        // is; two chained calls would replace it.
        return QStringLiteral("%1 を読めないため、インストールできませんでした: %2").arg(path, error.reason);
    case FontInstallError::Step::NotAFont:
        return QStringLiteral("%1 はフォントファイルではないため、インストールできませんでした").arg(path);
    case FontInstallError::Step::MakeFolder:
        return QStringLiteral("フォントフォルダー %1 を作れないため、インストールできませんでした: %2")
            .arg(path, error.reason);
    case FontInstallError::Step::Write:
        return QStringLiteral("%1 に書き込めないため、インストールできませんでした: %2").arg(path, error.reason);
    }
    return {};
}

QString NotInstalledNote(bool restricted)
{
    QString note = QStringLiteral("インストールされていません (ファイルから開いたフォント)");
    // The restriction gets a line of its own below the first.
    if (restricted)
        note += QLatin1Char('\n') + RestrictedInstallNote();
    return note;
}

QString ReadingFontFilesTitle(const QString &title, int filesRead)
{
    return QStringLiteral("%1 — フォントファイルを読んでいます… %2 個").arg(title).arg(filesRead);
}

QString AlreadyInstalledLine(const QString &row, const QString &installed)
{
    // One arg call again, as both the row's name and the path may hold a percent sign and a digit.
    return QStringLiteral("「%1」: %2").arg(row, Shown(installed));
}

QString AlreadyInstalledText(const QStringList &lines)
{
    // The lines come ready made from AlreadyInstalledLine; Install calls this only when it has
    // some, as the heading would otherwise stand alone.
    return QStringLiteral("次のフォントは同じものがインストールされているため、コピーしませんでした。\n")
        + lines.join(QLatin1Char('\n'));
}

QString LostFileNote(const FontSource::LostFile &lost)
{
    // Two ways to lose a file: it now holds another font, which has its own row, or it is gone or
    // no longer a font.
    return lost.changed
        ? QStringLiteral("開いたあとでファイルが別のフォントに変わりました (いまの内容は別の行です): %1")
              .arg(Shown(lost.path))
        : QStringLiteral("開いたあとでファイルがなくなったか、フォントファイルでなくなりました: %1")
              .arg(Shown(lost.path));
}

QString FileReadNote(const FontSource::FileRead &read)
{
    // The C locale keeps the digits and the pattern the same whatever language the desktop is set
    // to.
    QString note = QStringLiteral("ファイルを読んだ日時: %1")
                       .arg(QLocale::c().toString(read.read, QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    // Only these two states add a line saying that the earlier version is still shown; otherwise
    // the note is the date alone.
    if (read.now == FontSource::FileNow::Incomplete)
        note += QStringLiteral("\nファイルが書きかけか途中で切れています。前に読んだ版を表示しています");
    else if (read.now == FontSource::FileNow::NotAFont)
        note += QStringLiteral("\nファイルがフォントでなくなりました。前に読んだ版を表示しています");
    return note;
}

QString RereadOverLimitText(const QStringList &files, const RenamedCopyBounds &bounds)
{
    // The shift by 20 turns bytes into whole megabytes of 1048576, rounding down: 67108864 gives
    // 64.
    QStringList lines{
        QStringLiteral(
            "読み直した版の写しは %1 個、%2 MB までです。次のファイルは新しい版を読まず、前の版を表示しています:")
            .arg(bounds.faces)
            .arg(bounds.bytes >> 20)};
    // Every file is named here; there is no upper number of lines as in RenamedOverLimitText.
    for (const QString &file : files)
        lines.append(Shown(file));
    return lines.join(QLatin1Char('\n'));
}

QString LostFileText(const QString &row, const FontSource::LostFile &lost)
{
    // Puts the row's name before the note, so that a message about several fonts tells them apart.
    return QStringLiteral("「%1」: %2").arg(row, LostFileNote(lost));
}

QString RenamedOverLimitText(const QStringList &files, const RenamedCopyBounds &bounds, int shown)
{
    QStringList lines{
        QStringLiteral(
            "番号付きの名前で開くフォントは %1 個、%2 MB までです。次のファイルの書体は、それを超えた分を開きませんでした:")
            .arg(bounds.faces)
            .arg(bounds.bytes >> 20)};
    // For 7 files and shown at 5, five are named and the closing line counts the other 2; with 5
    // or fewer there is no closing line.
    for (qsizetype i = 0; i < files.size() && i < shown; ++i)
        lines.append(Shown(files.at(i)));
    if (files.size() > shown)
        lines.append(QStringLiteral("ほか %1 個").arg(files.size() - shown));
    return lines.join(QLatin1Char('\n'));
}
