// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The kanji whose ink boxes give a face's 字面: square, full and open ones, as typesetters
// compare faces by them.
inline constexpr char16_t kReferenceKanji[] = u"永国東京書語間鷹";

// The hiragana あ … ん (the small ones among them) whose ink boxes and advances give the kana's size.
inline constexpr char16_t kFirstReferenceKana = u'\u3042';
inline constexpr char16_t kLastReferenceKana = u'\u3093';
