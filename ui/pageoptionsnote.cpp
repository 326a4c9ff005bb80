// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pageoptionsnote.h"

#include <QDir>

// Fills a fixed message with the path and the reason. Both go in through one arg call, so a "%2"
// within the path stays as it is.
QString PageOptionsNotKeptText(const QString &path, const PageOptionsSaving &saving)
{
    const QString why = saving.foreign ? QStringLiteral("Glyvanta のページ設定のファイルではないため、書き換えません")
                                       : saving.reason;
    return QStringLiteral(
               "ページの設定を保存できません。変更した設定は、このプログラムを終えるまでのあいだだけ使われます。\n\n%1: %2")
        .arg(QDir::toNativeSeparators(path), why);
}
