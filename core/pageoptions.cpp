// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/pageoptions.h"

#include "core/comparisonpage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

// Turns a set of page options into the CSS and JavaScript that change how a sample page looks, and
// into the size labels shown with it. The options are checked against the fixed lists below, and
// the feature tags are put in the order of this first one. The style sheet and the script depend
// on each other: the script wraps text in spans whose classes the sheet styles, and both name the
// box font by the same constant. The fallback sheet is built apart and leaves its font rules out
// when missing glyphs are boxed. The functions keep no state between calls.
const QStringList kPageFeatures{QStringLiteral("palt"), QStringLiteral("halt"), QStringLiteral("kern"),
                                QStringLiteral("pwid"), QStringLiteral("fwid"), QStringLiteral("hwid"),
                                QStringLiteral("jp78"), QStringLiteral("jp83"), QStringLiteral("jp90"),
                                QStringLiteral("jp04"), QStringLiteral("nlck"), QStringLiteral("trad"),
                                QStringLiteral("expt"), QStringLiteral("ruby")};
// Percent of the font size. Zero is not listed: IsValid accepts it apart, and the sheet then sets
// no line height.
const QList<int> kLineHeights{100, 125, 150, 175, 200};
// Hundredths of an em. Zero is a member here, so IsValid needs no separate test for it.
const QList<int> kLetterSpacings{-5, 0, 5, 10, 20};
// Tenths of a point, so that 105 can stand for 10.5 pt in an integer.
const QList<int> kWaterfallSizes{70, 80, 90, 100, 105, 120, 140, 180, 240, 360, 480, 720};
// Characters in a vertical column; zero, accepted apart by IsValid, leaves the length to the page.
const QList<int> kColumnLengths{20, 25, 30, 35, 40, 45, 50};
// The family of the box drawn for characters a font lacks. PageStyleSheet adds a number to it for
// the faces that cover a font's empty glyphs.
const QString kMissingBoxFamily = QStringLiteral("Glyvanta Missing Glyph Box");

// A field added to the options must be added here too, or two sets that differ in it alone compare
// equal.
bool PageOptions::operator==(const PageOptions &other) const
{
    return vertical == other.vertical && features == other.features && lineHeightPercent == other.lineHeightPercent
        && letterSpacingPercent == other.letterSpacingPercent && whiteOnBlack == other.whiteOnBlack
        && boxMissing == other.boxMissing && waterfall == other.waterfall && tateChuYoko == other.tateChuYoko
        && columnLength == other.columnLength;
}

// Walks the known features rather than the tags given, so the result has their order, no
// duplicates and no unknown tags: "kern", "palt", "kern", "abcd" gives "palt", "kern".
QStringList OrderedFeatures(const QStringList &tags)
{
    QStringList ordered;
    for (const QString &tag : kPageFeatures)
        if (tags.contains(tag))
            ordered << tag;
    return ordered;
}

bool IsValid(const PageOptions &options)
{
    // Features are valid when ordering them changes nothing, which refuses a wrong order, a
    // duplicate and an unknown tag in one comparison.
    return options.features == OrderedFeatures(options.features)
        && (options.lineHeightPercent == 0 || kLineHeights.contains(options.lineHeightPercent))
        && kLetterSpacings.contains(options.letterSpacingPercent)
        && (options.tateChuYoko == 0 || options.tateChuYoko == 2 || options.tateChuYoko == 3)
        && (options.columnLength == 0 || kColumnLengths.contains(options.columnLength));
}

namespace {

// Vertical text has features of its own in place of these.
QString VerticalForm(const QString &tag)
{
    if (tag == QLatin1String("palt"))
        return QStringLiteral("vpal");
    if (tag == QLatin1String("halt"))
        return QStringLiteral("vhal");
    if (tag == QLatin1String("kern"))
        return QStringLiteral("vkrn");
    // The other tags, such as "jp78" or "ruby", are the same in both directions of writing.
    return tag;
}

QString Decimal(int hundredths)
{
    // Four significant digits without trailing zeros, with a point for the decimal sign in any
    // locale, as CSS needs: 150 gives "1.5", 175 "1.75" and -5 "-0.05".
    return QString::number(hundredths / 100.0, 'g', 4);
}

}  // namespace

QStringList AppliedFeatures(const PageOptions &options)
{
    QStringList tags;
    // The vertical glyph forms come first, then the chosen features under their vertical names:
    // "palt" and "kern" give "vert", "vrt2", "vpal", "vkrn".
    if (options.vertical)
        tags << QStringLiteral("vert") << QStringLiteral("vrt2");
    for (const QString &tag : OrderedFeatures(options.features))
        tags << (options.vertical ? VerticalForm(tag) : tag);
    return tags;
}

// Neighbours are joined only where they follow each other in the list, so ascending codes give the
// shortest text: 41, 42, 43 and 3042 (hexadecimal) become "U+41-43,U+3042". An empty list gives an
// empty string.
QString CssUnicodeRange(const QList<char32_t> &codes)
{
    QStringList ranges;
    for (qsizetype i = 0; i < codes.size();) {
        qsizetype last = i;
        while (last + 1 < codes.size() && codes.at(last + 1) == codes.at(last) + 1)
            ++last;
        QString range = QStringLiteral("U+%1").arg(uint(codes.at(i)), 0, 16).toUpper();
        if (last > i)
            range += QStringLiteral("-%1").arg(uint(codes.at(last)), 0, 16).toUpper();
        ranges.append(range);
        // The next range starts after the run just written, whether that was one code or many.
        i = last + 1;
    }
    return ranges.join(QLatin1Char(','));
}

QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl)
{
    // No blank characters are known here, so no numbered box faces are made.
    return PageStyleSheet(options, fonts, boxFontUrl, {});
}

QString PageStyleSheet(const PageOptions &options, const QStringList &fonts, const QString &boxFontUrl,
                       const QHash<QString, QList<char32_t>> &blankCharacters)
{
    QString html;
    if (options.vertical)
        html += QStringLiteral("writing-mode:vertical-rl;text-orientation:mixed;");
    QStringList settings;
    // One declaration must carry all the tags: a second font-feature-settings would replace the
    // first, not add to it.
    for (const QString &tag : AppliedFeatures(options))
        settings << QStringLiteral("\"%1\" 1").arg(tag);
    if (!settings.isEmpty())
        html += QStringLiteral("font-feature-settings:%1;").arg(settings.join(QLatin1Char(',')));
    // Without a unit, so that each element multiplies its own font size instead of inheriting a
    // fixed height.
    if (options.lineHeightPercent != 0)
        html += QStringLiteral("line-height:%1;").arg(Decimal(options.lineHeightPercent));
    if (options.whiteOnBlack)
        html += QStringLiteral("background:#000;color:#fff;");

    // With none of these options set, no empty html rule is written.
    QString sheet = html.isEmpty() ? QString() : QStringLiteral("html{%1}\n").arg(html);
    // The sample's element only: the numbered name lines keep their own spacing.
    if (options.letterSpacingPercent != 0)
        sheet += QStringLiteral("font[face]{letter-spacing:%1em;}\n").arg(Decimal(options.letterSpacingPercent));
    // In vertical writing the inline size runs down the page. 35 characters with a spacing of 5
    // make 35 * (1em + 0.05em), or 36.75em.
    if (options.vertical && options.columnLength != 0) {
        // A column of so many characters, as a book's, whatever the view's height; the spacing
        // between letters counts in each.
        sheet += QStringLiteral("font[face]{display:inline-block;inline-size:calc(%1 * (1em + %2em));}\n")
                     .arg(options.columnLength)
                     .arg(Decimal(options.letterSpacingPercent));
    }
    // Styles the spans that PageScript makes under the same two conditions; without that script
    // the rule matches nothing.
    if (options.vertical && options.tateChuYoko != 0)
        sheet += QStringLiteral(".glyvanta-tcy{text-combine-upright:all;}\n");
    if (options.waterfall) {
        // The labels keep the page's own 10 pt look whatever the font's size and features.
        sheet += QStringLiteral(".glyvanta-waterfall-label{font-size:10pt;color:#808080;font-family:sans-serif;"
                                "font-feature-settings:normal;letter-spacing:0;}\n");
    }
    if (options.boxMissing) {
        const QString box = CssString(kMissingBoxFamily);
        sheet += QStringLiteral("@font-face{font-family:%1;src:url(%2);}\n").arg(box, CssString(boxFontUrl));
        QSet<QString> named;
        int blankBoxes = 0;
        for (const QString &font : fonts) {
            // A font given twice gets its rules once, and the box number does not advance for it.
            if (font.isEmpty() || named.contains(font))
                continue;
            named.insert(font);
            // A font's empty glyphs would be drawn as nothing: the box is drawn for them first.
            QString first;
            // Each font with blank glyphs needs a face of its own, since the unicode-range belongs
            // to the face and the blanks differ from font to font. The browser uses such a face
            // for the listed characters alone.
            if (const QList<char32_t> blank = blankCharacters.value(font); !blank.isEmpty()) {
                const QString face = CssString(QStringLiteral("%1 %2").arg(kMissingBoxFamily).arg(++blankBoxes));
                sheet += QStringLiteral("@font-face{font-family:%1;src:url(%2);unicode-range:%3;}\n")
                             .arg(face, CssString(boxFontUrl), CssUnicodeRange(blank));
                first = face + QLatin1Char(',');
            }
            // The order decides what is drawn: the numbered box for the font's blank characters,
            // then the font, then the plain box for what the font lacks. The strings are filled in
            // by one call, so a font name that holds "%2" is not taken for a place to fill.
            sheet += QStringLiteral("font[face=%1]{font-family:%2%3,%4;}\n")
                         .arg(CssString(FaceAttributeValue(font)), first, CssString(font), box);
        }
    }
    return sheet;
}

QString WaterfallLabel(int tenthsOfPoint)
{
    const double points = tenthsOfPoint / 10.0;
    // 1 pt is 25.4 / 72 mm, 1 Q a quarter of a millimetre.
    const double q = points * 25.4 / 72.0 / 0.25;
    // The point size shows a decimal only when it has one: 105 gives "10.5 pt・14.8 級" and 120
    // gives "12 pt・16.9 級".
    return QStringLiteral("%1 pt・%2 級")
        .arg(QString::number(points, 'f', tenthsOfPoint % 10 ? 1 : 0), QString::number(q, 'f', 1));
}

// Builds a call of one function with the settings as its JSON argument. The script may be run
// again on the same page, with other options or with none: it first takes away what the last run
// added, so options that are all off restore the plain page.
QString PageScript(const PageOptions &options, const QHash<QString, QStringList> &missingSequences)
{
    // Stays empty without the waterfall, and the script then skips that step.
    QJsonArray sizes;
    if (options.waterfall)
        for (const int size : kWaterfallSizes)
            sizes.append(
                QJsonObject{{QStringLiteral("pt"), size / 10.0}, {QStringLiteral("label"), WaterfallLabel(size)}});
    // Pairs of the font as the page's font elements name it and its sequences, by name: a
    // JavaScript object would take a font named "__proto__" for its prototype.
    QJsonArray lacks;
    if (options.boxMissing) {
        QStringList fonts = missingSequences.keys();
        // A hash gives its keys in no fixed order; sorting makes the same input give the same
        // script text.
        fonts.sort();
        for (const QString &font : fonts)
            if (const QStringList sequences = missingSequences.value(font); !font.isEmpty() && !sequences.isEmpty())
                lacks.append(QJsonArray{FaceAttributeValue(font), QJsonArray::fromStringList(sequences)});
    }
    // The number becomes the upper bound of the script's pattern for upright runs, and 0 turns
    // that step off for horizontal text. With 2, the "12" of "12月" is combined, while "2026年" is
    // left alone because a run must not touch another digit or letter.
    QJsonObject settings{{QStringLiteral("sizes"), sizes},
                         {QStringLiteral("upright"), options.vertical ? options.tateChuYoko : 0}};
    // Both keys are left out when no font lacks a sequence; the script reads an absent list as an
    // empty one.
    if (!lacks.isEmpty()) {
        settings.insert(QStringLiteral("lacks"), lacks);
        // Must be the family that PageStyleSheet declares in its @font-face rule, or the boxed
        // spans find no box font.
        settings.insert(QStringLiteral("box"), CssString(kMissingBoxFamily));
    }
    const QString json = QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact));
    // The steps depend on their order. The waterfall copies each sample and hides the original,
    // and the later steps skip what is hidden and work on the copies. A boxed sequence is split
    // before its selector: a kanji with U+E0100 is 3 units long, the selector takes 2, and the
    // span gets the first. The selector stays in the text after the span, so that undoing the span
    // and joining the text nodes gives back the original. A text node without a match is not
    // replaced.
    return QStringLiteral(
               "(function (o) {"
               "var d = document;"
               "if (!d.body) return;"
               // What an earlier run built goes first: the waterfalls, then the upright runs and the boxes.
               "d.querySelectorAll('[data-glyvanta-waterfall]').forEach(function (e) { e.remove(); });"
               "d.querySelectorAll('[data-glyvanta-hidden]').forEach(function (e) {"
               "  e.style.display = e.getAttribute('data-glyvanta-hidden'); e.removeAttribute('data-glyvanta-hidden'); });"
               "d.querySelectorAll('span.glyvanta-tcy, span.glyvanta-lacking').forEach(function (e) {"
               "  var p = e.parentNode; p.replaceChild(d.createTextNode(e.textContent), e); p.normalize(); });"
               "if (o.sizes.length) {"
               "  d.querySelectorAll('font[face]').forEach(function (f) {"
               "    var line = f.parentNode; if (!line || line === d.body) return;"
               "    var next = line.nextSibling; if (next && next.nodeName === 'BR') { next.setAttribute('data-glyvanta-hidden', next.style.display); next.style.display = 'none'; }"
               "    var all = d.createElement('div'); all.setAttribute('data-glyvanta-waterfall', '');"
               "    o.sizes.forEach(function (s) {"
               "      var row = d.createElement('div');"
               "      var label = d.createElement('span'); label.className = 'glyvanta-waterfall-label';"
               "      label.textContent = s.label + '\u3000'; row.appendChild(label);"
               "      var text = d.createElement('span'); text.style.fontSize = s.pt + 'pt';"
               "      text.appendChild(f.cloneNode(true)); row.appendChild(text); all.appendChild(row);"
               "    });"
               "    line.setAttribute('data-glyvanta-hidden', line.style.display); line.style.display = 'none';"
               "    line.parentNode.insertBefore(all, line.nextSibling);"
               "  });"
               "}"
               // Before the upright runs: a digit with a selector is boxed rather than set upright.
               "var lacking = new Map(o.lacks || []);"
               "if (lacking.size) d.querySelectorAll('font[face]').forEach(function (f) {"
               "  var lacks = lacking.get(f.getAttribute('face'));"
               "  if (!lacks || f.closest('[data-glyvanta-hidden]')) return;"
               "  var w = d.createTreeWalker(f, NodeFilter.SHOW_TEXT), nodes = [];"
               "  while (w.nextNode()) if (w.currentNode.parentNode.closest('font[face]') === f) nodes.push(w.currentNode);"
               "  nodes.forEach(function (t) {"
               "    var s = t.nodeValue, out = d.createDocumentFragment(), last = 0;"
               "    for (var i = 0; i < s.length; ++i) {"
               "      var q = lacks.find(function (l) { return s.startsWith(l, i); });"
               "      if (q === undefined) continue;"
               // The base alone: the box font would draw the selector as a box too.
               "      var base = q.length - (q.codePointAt(q.length - 2) > 0xFFFF ? 2 : 1);"
               "      out.appendChild(d.createTextNode(s.slice(last, i)));"
               "      var b = d.createElement('span'); b.className = 'glyvanta-lacking'; b.style.fontFamily = o.box;"
               "      b.textContent = q.slice(0, base); out.appendChild(b);"
               "      last = i + base; i += q.length - 1;"
               "    }"
               "    if (last === 0) return;"
               "    out.appendChild(d.createTextNode(s.slice(last))); t.parentNode.replaceChild(out, t);"
               "  });"
               "});"
               "if (o.upright) {"
               "  var run = new RegExp('(^|[^0-9A-Za-z])([0-9A-Za-z]{2,' + o.upright + '})(?![0-9A-Za-z])', 'g');"
               "  d.querySelectorAll('font[face]').forEach(function (f) {"
               "    if (f.closest('[data-glyvanta-hidden]')) return;"
               "    var w = d.createTreeWalker(f, NodeFilter.SHOW_TEXT), nodes = [];"
               "    while (w.nextNode()) nodes.push(w.currentNode);"
               "    nodes.forEach(function (t) {"
               "      var s = t.nodeValue, out = d.createDocumentFragment(), last = 0, m; run.lastIndex = 0;"
               "      while ((m = run.exec(s)) !== null) {"
               "        var at = m.index + m[1].length;"
               "        out.appendChild(d.createTextNode(s.slice(last, at)));"
               "        var u = d.createElement('span'); u.className = 'glyvanta-tcy'; u.textContent = m[2]; out.appendChild(u);"
               "        last = at + m[2].length;"
               "      }"
               "      if (last === 0) return;"
               "      out.appendChild(d.createTextNode(s.slice(last))); t.parentNode.replaceChild(out, t);"
               "    });"
               "  });"
               "}"
               "})(%1);")
        .arg(json);
}

QString TradeSizesText(const QString &sizeText)
{
    bool ok = false;
    const double points = sizeText.trimmed().toDouble(&ok);
    // Written as a negated comparison so that NaN, which the conversion accepts, is refused along
    // with zero and negatives; infinity fails the upper limit. The plain caption is returned then.
    if (!ok || !(points > 0) || points > 10000)
        return QStringLiteral("文字の大きさ (pt)");
    // One decimal, dropped when it is zero: 12.0 becomes "12".
    const auto number = [](double value) {
        QString text = QString::number(value, 'f', 1);
        if (text.endsWith(QLatin1String(".0")))
            text.chop(2);
        return text;
    };
    // For "12" this gives 12 pt, 16.9 級 and 16 px; for "10.5" it gives 10.5 pt, 14.8 級 and 14 px.
    return QStringLiteral("%1 pt ＝ %2 級 ＝ %3 px (96 dpi)")
        .arg(number(points), number(points * 25.4 / 72.0 / 0.25), number(points * 96.0 / 72.0));
}

QString FallbackStyleSheet(const PageOptions &options, const QStringList &fonts, const QStringList &fallbacks)
{
    QStringList names;
    // Names are compared in their CSS form, and the first of equal ones keeps its place, so the
    // caller's order of preference holds.
    for (const QString &family : fallbacks)
        if (!family.isEmpty() && !names.contains(CssString(family)))
            names.append(CssString(family));
    // With no usable fallback the sheet is empty and the page's fonts are left as they are.
    if (names.isEmpty())
        return {};
    const QString list = names.join(QLatin1Char(','));
    // The generic serif comes first, so text outside the samples turns to the fallbacks only for
    // characters it lacks.
    QString sheet = QStringLiteral("html{font-family:serif,%1;}\n").arg(list);
    // PageStyleSheet then has a rule with the same selector for each font, ending in the box. A
    // rule here would compete with it, and a fallback could supply the very glyph that should show
    // as missing.
    if (options.boxMissing)
        return sheet;
    QSet<QString> named;
    for (const QString &font : fonts) {
        if (font.isEmpty() || named.contains(font))
            continue;
        named.insert(font);
        // The html rule is not enough for these elements: a font-family set on an element replaces
        // the inherited list, so the fallbacks must be repeated after the font's own name.
        sheet += QStringLiteral("font[face=%1]{font-family:%2,%3;}\n")
                     .arg(CssString(FaceAttributeValue(font)), CssString(font), list);
    }
    return sheet;
}
