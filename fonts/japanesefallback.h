// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/coverage.h"
#include "fonts/fontsource.h"

#include <QStringList>

// Whether the face has vertical metrics that set a kanji on a line of its own: a vhea table and
// a vertical advance above zero for 一. A face with zero advances would draw the characters
// after it on top of it.
bool HasVerticalMetrics(const FaceFile &face);

// The installed families that draw what the ticked fonts lack, in the source's order: meant for
// Japanese, regular upright faces, with vertical metrics. At most `most` of them, asked in order,
// so a long list is read only as far as needed: families with the kana a few at a time, then up
// to `block` at a time, on the pool's threads.
QStringList JapaneseFallbackFamilies(const FontSource &source, int most = 3, int block = 256);
