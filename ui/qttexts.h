// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Qt's own texts (a line edit's context menu, a message box's buttons) in Japanese, like the
// rest of the window. Returns whether Qt's Japanese translation was found.
bool UseJapaneseQtTexts();
