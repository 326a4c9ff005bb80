#include "fonts/fontconfigsource.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <stdexcept>

namespace {

struct PatternDeleter { void operator()(FcPattern *p) const { FcPatternDestroy(p); } };
struct ObjectSetDeleter { void operator()(FcObjectSet *s) const { FcObjectSetDestroy(s); } };
struct FontSetDeleter { void operator()(FcFontSet *s) const { FcFontSetDestroy(s); } };

// The family name that the HTML view and Qt both resolve to this font.
QString ChosenFamily(FcPattern *font)
{
    FcChar8 *first = nullptr;
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (i == 0)
            first = family;
        FcChar8 *lang = nullptr;
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch
            && FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8 *>("ja")) == 0)
            return QString::fromUtf8(reinterpret_cast<const char *>(family));
    }
    return first ? QString::fromUtf8(reinterpret_cast<const char *>(first)) : QString();
}

} // namespace

QStringList FontconfigFamilies()
{
    if (!FcInit())
        throw std::runtime_error("fontconfig を初期化できません (フォント一覧を読めません)");

    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        throw std::runtime_error("fontconfig からフォント一覧を読めません");

    QStringList families;
    QSet<QString> seen;
    families.reserve(fonts->nfont);
    for (int i = 0; i < fonts->nfont; ++i) {
        QString family = ChosenFamily(fonts->fonts[i]);
        if (!family.isEmpty() && !seen.contains(family)) {
            seen.insert(family);
            families.append(std::move(family));
        }
    }

    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(families.size());
    for (QString &family : families)
        keyed.emplace_back(collator.sortKey(family), std::move(family));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) {
                         const int order = a.first.compare(b.first);
                         return order != 0 ? order < 0 : a.second < b.second;
                     });
    families.clear();
    for (auto &entry : keyed)
        families.append(std::move(entry.second));
    return families;
}

int FontconfigSource::FontCount() const
{
    return int(Families().size());
}

QString FontconfigSource::FontName(int index) const
{
    return Families().at(index);
}

const QStringList &FontconfigSource::Families() const
{
    if (!m_families)
        m_families = FontconfigFamilies();
    return *m_families;
}
