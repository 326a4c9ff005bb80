// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QComboBox;

// The size box applies a size as the sample box does: Return or Enter in it, or a size chosen
// from its own list, asks for the page again. The box reports a Return with a listed size as a
// choice too: one action asks once. Its tooltip gives the size typed as the trade counts it too.
class SizeBox : public QObject
{
    Q_OBJECT
public:
    explicit SizeBox(QComboBox *box);
    // The sizes of the box's own list, the size typed kept.
    void ListSizes();

signals:
    void RedisplayWanted();

private:
    void Want();

    QComboBox *m_box;
    bool m_wanted = false;
};
