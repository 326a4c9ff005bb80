// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QComboBox;

// The size box applies a size as the sample box does: Return or Enter in it, or a size chosen
// from its own list, asks for the page again. The box reports a Return with a listed size as a
// choice too: one action asks once.
class SizeBox : public QObject
{
    Q_OBJECT
public:
    explicit SizeBox(QComboBox *box);

signals:
    void RedisplayWanted();

private:
    void Want();

    bool m_wanted = false;
};
