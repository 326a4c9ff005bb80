// SPDX-FileCopyrightText: 2027 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The text of a name record: UTF-16 for the Windows and Unicode platforms, Mac Roman or Mac
// Japanese (Shift_JIS) for the Macintosh one; empty for an encoding not read. A name is cut at
// its first NUL, as fontconfig cuts it, so that the list, the page and the font's matching all
// know it by the same name.
QString NameRecordText(int platform, int encoding, const QByteArray &bytes);

struct FT_FaceRec_;

// The face's name of that ID in US English (Windows or Macintosh), else the first record that
// reads; empty where it has none.
QString EnglishNameOf(FT_FaceRec_ *face, unsigned short id);

// A name as fontconfig gives it, with its language: fontconfig reads a Macintosh Japanese record
// as Mac Roman ("ÉÇÉgÉÑ" for モトヤ); such a name is read again as Shift_JIS. Others are kept.
QString FontconfigNameText(const QString &name, const QString &language);
