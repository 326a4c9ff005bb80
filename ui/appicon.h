// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, drawn from its one design at every size a desktop asks for.
QIcon AppIcon();
QImage AppIconImage(int size);
