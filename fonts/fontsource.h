#pragma once

#include <QStringList>

// Where the font names come from: a count and a name at a zero-based index.
class FontSource
{
public:
    virtual ~FontSource() = default;
    virtual int FontCount() const = 0;
    virtual QString FontName(int index) const = 0;
};

class ListFontSource : public FontSource
{
public:
    explicit ListFontSource(QStringList names);
    int FontCount() const override;
    QString FontName(int index) const override;

private:
    QStringList m_names;
};
