// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts/fontmatch.h"

#include "fonts/fontsource.h"

#include <QList>
#include <QPair>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// Asks fontconfig which family stands in for another in Japanese text, and whether a family has
// the characters of a text. Both questions start from a pattern with the family's name, which the
// configuration and then the defaults must fill in before FcFontMatch is called. The patterns are
// owned by smart pointers; strings and character sets taken from them belong to the pattern and
// last only as long as it does.
struct PatternDeleter
{
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern FamilyPattern(const QString &family)
{
    Pattern pattern(FcPatternCreate());
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
    return pattern;
}

}  // namespace

QString JapaneseSubstitute(const QString &family)
{
    if (!FcInit())
        return family;
    Pattern pattern = FamilyPattern(family);
    // Added before the substitution, so that the configuration's rules for Japanese apply as well
    // as the match's own preference.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return family;
    return QString::fromUtf8(reinterpret_cast<const char *>(matched));
}

namespace {

// The glyphs of the family's regular face, or nothing when fontconfig would put another family
// in its place (Qt would too, but slowly). A few families are kept: the preview asks again on
// every keystroke.
std::shared_ptr<FcPattern> CoverageOf(const QString &family)
{
    // Newest first. There is no lock, so calls must not overlap.
    static QList<QPair<QString, std::shared_ptr<FcPattern>>> recent;
    for (const auto &entry : std::as_const(recent))
        if (entry.first == family)
            return entry.second;

    Pattern pattern = FamilyPattern(family);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::shared_ptr<FcPattern> match(FcFontMatch(nullptr, pattern.get(), &result), PatternDeleter());
    bool sameFamily = false;
    FcChar8 *name = nullptr;
    const QByteArray wanted = family.toUtf8();
    // fontconfig answers with its nearest font even for an unknown name, so the name has to be
    // compared. A face can carry several family names, and one equal to the wanted one, case
    // ignored, is enough.
    for (int i = 0; match && FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
        sameFamily = sameFamily || FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8 *>(wanted.constData())) == 0;
    if (!sameFamily)
        match.reset();
    // A null match is kept too, so a family that is not installed is not looked up again on the
    // next call.
    recent.prepend({family, match});
    if (recent.size() > 16)
        recent.removeLast();
    return match;
}

}  // namespace

bool FamilyCovers(const QString &family, const QString &text)
{
    if (!FcInit())
        return false;
    const std::shared_ptr<FcPattern> match = CoverageOf(family);
    FcCharSet *charset = nullptr;
    if (!match || FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch)
        return false;
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is looked up whole. An empty text
    // is covered once the family itself was matched.
    for (const char32_t c : text.toUcs4())
        if (!IsControlCharacter(c) && !FcCharSetHasChar(charset, c))
            return false;
    return true;
}
