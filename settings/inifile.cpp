// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/inifile.h"

namespace {

// Finds one entry in INI text and gives or replaces its value, working on byte offsets so that all
// other bytes are copied as they are. Locate walks the lines with LineEnd and returns a Located;
// IniValue cuts the value out by it, and IniWithValue swaps the value, inserts a line at insertAt
// or appends a new section. The offsets fit only the bytes Locate was given.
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

// Windows editors put one before the first line.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

qsizetype ContentStart(const QByteArray &ini)
{
    return ini.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// A line ends at CR LF, LF or a lone CR. The end of the line that starts at pos, and where the
// next one starts.
qsizetype LineEnd(const QByteArray &ini, qsizetype pos, qsizetype &next)
{
    const qsizetype size = ini.size();
    for (qsizetype i = pos; i < size; ++i) {
        if (ini[i] == '\n') {
            next = i + 1;
            return i;
        }
        if (ini[i] == '\r') {
            // CR LF counts as one end: in "a\r\nb" the line ends at 1 and the next starts at 3.
            next = i + 1 < size && ini[i + 1] == '\n' ? i + 2 : i + 1;
            return i;
        }
    }
    // A last line without an end gives the size for both, which stops the callers' loops.
    next = size;
    return size;
}

// An offset of -1 means not found. Both value offsets are set together, and they are equal for an
// empty value.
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
    qsizetype pos = ContentStart(ini);
    const qsizetype size = ini.size();
    while (pos < size) {
        qsizetype next = size;
        const qsizetype end = LineEnd(ini, pos, next);
        qsizetype first = pos;
        while (first < end && IsBlank(ini[first]))
            ++first;

        if (first < end && ini[first] == '[') {
            // The next section line ends the search, so a later section of the same name is not
            // looked into.
            if (inSection)
                break;
            // The search may run past this line; a bracket found beyond it counts as none, and the
            // name then reaches to the line's end: "[page" opens "page".
            qsizetype close = ini.indexOf(']', first + 1);
            if (close < 0 || close > end)
                close = end;
            inSection = SameName(Trimmed(ini.mid(first + 1, close - first - 1)), section);
            if (inSection) {
                found.sectionFound = true;
                found.insertAt = next;
            }
        } else if (inSection && first < end) {
            // Moves on past entries and comments but not blank lines, so a new entry goes above
            // the gap before the next section.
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

// New lines take the file's first line end.
QByteArray LineEndOf(const QByteArray &ini)
{
    qsizetype next = 0;
    const qsizetype end = LineEnd(ini, 0, next);
    // With no line end in the whole text there is nothing to copy, and CR LF is used.
    if (end == ini.size())
        return QByteArrayLiteral("\r\n");
    return ini.mid(end, next - end);
}

// Ends the text's last line, unless it is already ended (or there is none, the mark aside).
void EndLastLine(QByteArray &text, const QByteArray &eol)
{
    if (text.size() == ContentStart(text) || text.endsWith('\n') || text.endsWith('\r'))
        return;
    text += eol;
}

QByteArray OnOneLine(QByteArray value)
{
    // The pair goes first, else CR LF would become two spaces.
    value.replace("\r\n", " ");
    value.replace('\r', ' ');
    value.replace('\n', ' ');
    return value;
}

}  // namespace

bool IniInWideEncoding(const QByteArray &ini)
{
    // The length is given because the mark begins with null bytes, at which a plain C string would
    // end.
    return ini.startsWith("\xFF\xFE") || ini.startsWith("\xFE\xFF") || ini.startsWith(QByteArray("\0\0\xFE\xFF", 4));
}

std::optional<QByteArray> IniValue(const QByteArray &ini, const QByteArray &section, const QByteArray &key)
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
    QByteArray entry = key + '=' + oneLine + eol;
    if (found.sectionFound) {
        QByteArray result = ini.left(found.insertAt);
        // Needed where the section's last line is also the text's last and has no end: the entry
        // would otherwise be joined to it.
        EndLastLine(result, eol);
        const QByteArray rest = ini.mid(found.insertAt);
        // A lone CR just before an LF would join it into one line end.
        if (entry.endsWith('\r') && rest.startsWith('\n'))
            entry += '\n';
        return result + entry + rest;
    }
    QByteArray result = ini;
    EndLastLine(result, eol);
    return result + IniSectionLine(section) + eol + entry;
}

QByteArray IniSectionLine(const QByteArray &section)
{
    return '[' + section + ']';
}
