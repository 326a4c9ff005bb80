#pragma once

#include "fonts/fontsource.h"

#include <QStringList>

#include <optional>

// The installed outline font families, one name each (the Japanese name where the family has
// one), in Japanese collation order. Throws std::runtime_error when fontconfig cannot start.
QStringList FontconfigFamilies();

// The installed families as a font source, read from fontconfig on first use.
class FontconfigSource : public FontSource
{
public:
    int FontCount() const override;
    QString FontName(int index) const override;

private:
    const QStringList &Families() const;
    mutable std::optional<QStringList> m_families;
};
