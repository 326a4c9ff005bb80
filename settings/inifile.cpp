#include "settings/inifile.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(const QByteArray &bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && IsBlank(bytes[begin]))
        ++begin;
    while (end > begin && IsBlank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

bool SameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Located
{
    bool sectionFound = false;
    qsizetype insertAt = -1;  // after the section's last non-blank line, line end included
    qsizetype valueBegin = -1;
    qsizetype valueEnd = -1;
};

Located Locate(const QByteArray &ini, const QByteArray &section, const QByteArray &key)
{
    Located found;
    bool inSection = false;
    qsizetype pos = 0;
    const qsizetype size = ini.size();
    while (pos < size) {
        qsizetype newline = ini.indexOf('\n', pos);
        const qsizetype next = newline < 0 ? size : newline + 1;
        qsizetype end = newline < 0 ? size : newline;
        if (end > pos && ini[end - 1] == '\r')
            --end;
        qsizetype first = pos;
        while (first < end && IsBlank(ini[first]))
            ++first;

        if (first < end && ini[first] == '[') {
            if (inSection)
                break;
            qsizetype close = ini.indexOf(']', first + 1);
            if (close < 0 || close > end)
                close = end;
            inSection = SameName(Trimmed(ini.mid(first + 1, close - first - 1)), section);
            if (inSection) {
                found.sectionFound = true;
                found.insertAt = next;
            }
        } else if (inSection && first < end) {
            found.insertAt = next;
            const qsizetype equals = ini.indexOf('=', first);
            if (ini[first] != ';' && equals >= 0 && equals < end
                && SameName(Trimmed(ini.mid(first, equals - first)), key)) {
                found.valueBegin = equals + 1;
                found.valueEnd = end;
                return found;
            }
        }
        pos = next;
    }
    return found;
}

QByteArray LineEndOf(const QByteArray &ini)
{
    const qsizetype newline = ini.indexOf('\n');
    if (newline > 0 && ini[newline - 1] == '\r')
        return QByteArrayLiteral("\r\n");
    if (newline >= 0)
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

// Ends the text's last line. A last line that already ends in CR only needs its LF.
void EndLastLine(QByteArray &text, const QByteArray &eol)
{
    if (text.isEmpty() || text.endsWith('\n'))
        return;
    text += text.endsWith('\r') && eol == "\r\n" ? QByteArray("\n") : eol;
}

QByteArray OnOneLine(QByteArray value)
{
    value.replace("\r\n", " ");
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}

} // namespace

std::optional<QByteArray> IniValue(const QByteArray &ini, const QByteArray &section,
                                   const QByteArray &key)
{
    const Located found = Locate(ini, section, key);
    if (found.valueBegin < 0)
        return std::nullopt;
    return ini.mid(found.valueBegin, found.valueEnd - found.valueBegin);
}

QByteArray IniWithValue(const QByteArray &ini, const QByteArray &section, const QByteArray &key,
                        const QByteArray &value)
{
    const QByteArray oneLine = OnOneLine(value);
    const Located found = Locate(ini, section, key);
    if (found.valueBegin >= 0)
        return ini.left(found.valueBegin) + oneLine + ini.mid(found.valueEnd);

    const QByteArray eol = LineEndOf(ini);
    const QByteArray entry = key + '=' + oneLine + eol;
    if (found.sectionFound) {
        QByteArray result = ini.left(found.insertAt);
        EndLastLine(result, eol);
        return result + entry + ini.mid(found.insertAt);
    }
    QByteArray result = ini;
    EndLastLine(result, eol);
    return result + IniSectionLine(section) + eol + entry;
}

QByteArray IniSectionLine(const QByteArray &section)
{
    return '[' + section + ']';
}
