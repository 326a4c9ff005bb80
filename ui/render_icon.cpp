// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Build tool: writes the program's icon as PNG files for the desktop's icon theme.
// usage: glyvanta_render_icon OUTDIR SIZE...   (writes OUTDIR/SIZE.png)
#include "ui/appicon.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || !AppIconImage(size).save(out.filePath(QStringLiteral("%1.png").arg(size))))
            return 1;
    }
    return 0;
}
