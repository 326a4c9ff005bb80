// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/fontinstallactions.h"

#include <QAction>
#include <QWidget>

#include <utility>

// Keeps the two menu actions and turns their triggers into signals that say what to install.
// Prepare has to run before the menu shows, as it records the row and sets texts and visibility.
// Triggering the row's item hands the recorded row over once and resets it to -1, and triggering
// the other item drops it too.
FontInstallActions::FontInstallActions(QWidget *list) : QObject(list)
{
    m_row = new QAction(QStringLiteral("インストール"), list);
    m_row->setObjectName(QStringLiteral("InstallFonts"));
    m_row->setVisible(false);
    m_ticked = new QAction(list);
    m_ticked->setObjectName(QStringLiteral("InstallTickedFonts"));
    m_ticked->setVisible(false);
    connect(m_row, &QAction::triggered, this, [this] { emit InstallRow(std::exchange(m_asked, -1)); });
    connect(m_ticked, &QAction::triggered, this, [this] {
        m_asked = -1;
        emit InstallTicked();
    });
}

void FontInstallActions::Prepare(int row, const QString &name, bool notInstalled, int ticked)
{
    // An installed font's row is not recorded: row 4 with notInstalled false leaves -1.
    m_asked = notInstalled ? row : -1;
    // An ampersand of the name is the name's, not a shortcut's mark.
    m_row->setText(InstallRowText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"))));
    m_row->setVisible(notInstalled && row >= 0);
    m_ticked->setText(InstallTickedText(ticked));
    m_ticked->setVisible(ticked > 0);
}

QString InstallRowText(const QString &name)
{
    return QStringLiteral("「%1」をインストール").arg(name);
}

QString InstallTickedText(int count)
{
    return QStringLiteral("チェックした %1 個をインストール").arg(count);
}
