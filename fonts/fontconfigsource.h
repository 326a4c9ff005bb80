// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontfeatures.h"
#include "fonts/fontsource.h"

#include <QFuture>
#include <QStringList>
#include <QThreadPool>

#include <future>
#include <memory>

// The rows of the installed outline faces, one a face: the regular face of each family (its legacy
// one, name ID 1: the last of each language among the family names fontconfig gives, after the
// typographic family) under the family's name, its other faces under their full names (name ID
// 4), the Japanese name where there is one; a face reached by two paths (a link) once. In the
// order of RowOrder. Throws std::runtime_error when fontconfig cannot start.
QStringList FontconfigFamilies();

struct _FcCharSet;
struct _FcFontSet;

// The installed families as a font source, read from fontconfig on first use, or on another
// thread from ReadAhead on.
class FontconfigSource : public FontSource
{
public:
    FontconfigSource();
    ~FontconfigSource() override;
    // Starts reading now, for the first use to find it read. Fonts added to fontconfig later
    // are not seen, as after a first use.
    void ReadAhead();
    int FontCount() const override;
    QString FontName(int index) const override;
    FamilyDetails Details(const QString &family) const override;
    QList<FaceFacts> Faces(const QString &family) const override;
    QString MissingCharacters(const QString &family, const QString &text) const override;
    bool HasAllCharacters(const QString &family, const QString &text) const override;
    QString JapaneseStandIn(const QString &family) const override;
    QStringList LayoutFeatures(const QString &family) const override;

private:
    struct Family;
    struct Catalogue;
    const Catalogue &Read() const;
    // The list fontconfig gave is handed to listedOut when asked for, to be let go of later.
    static std::unique_ptr<Catalogue> Load(_FcFontSet **listedOut = nullptr);
    const Family *Find(const QString &family) const;
    void UseText(const QString &text) const;
    mutable std::unique_ptr<Catalogue> m_catalogue;
    mutable std::future<std::unique_ptr<Catalogue>> m_reading;
    // A pool of its own: the window's first wait for the list never queues behind other work.
    QThreadPool m_readerPool;
    QFuture<void> m_reader;
    // The character set of the text last asked about: the window asks for every family in turn.
    mutable QString m_text;
    mutable _FcCharSet *m_textCharacters = nullptr;
    mutable QList<char32_t> m_textUnique;  // its characters, each once, in the text's order
    FamilyFeatures m_features;
};
