#include "fonts/fontsource.h"

#include <utility>

ListFontSource::ListFontSource(QStringList names) : m_names(std::move(names)) {}

int ListFontSource::FontCount() const
{
    return int(m_names.size());
}

QString ListFontSource::FontName(int index) const
{
    return m_names.at(index);
}
