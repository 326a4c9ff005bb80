#include "fonts/facerules.h"

QString CssString(const QString &text)
{
    QString css = QStringLiteral("\"");
    for (const char32_t c : text.toUcs4()) {
        if (c == 0)
            css += QChar(0xFFFD);
        else if (c == U'"' || c == U'\\')
            css += QLatin1Char('\\') + QChar(char16_t(c));
        else if (IsControlCharacter(c))
            // The space ends the escape, so that a hex digit after it stays a character.
            css += QStringLiteral("\\%1 ").arg(uint(c), 0, 16);
        else
            css += QString::fromUcs4(&c, 1);
    }
    return css + QLatin1Char('"');
}

QString FaceRules(const QString &row, const QList<FaceFacts> &faces)
{
    bool ownName = false;
    for (const FaceFacts &face : faces)
        ownName = ownName || (!face.family.isEmpty() && face.family != row);
    if (!ownName)
        return QString();
    QString rules;
    for (const FaceFacts &face : faces) {
        QStringList sources;
        for (const QString &name : {face.fullName, face.postscriptName})
            if (!name.isEmpty())
                sources.append(QStringLiteral("local(%1)").arg(CssString(name)));
        if (sources.isEmpty())
            continue;
        rules += QStringLiteral("@font-face { font-family: %1; src: %2; font-weight: %3; font-style: %4; font-stretch: %5%; }\n")
                     .arg(CssString(row), sources.join(QStringLiteral(", ")))
                     .arg(face.weight)
                     .arg(face.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                     .arg(face.width);
    }
    return rules;
}
