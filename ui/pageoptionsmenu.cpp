// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pageoptionsmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QWidget>

namespace {

// Builds the page options as checkable actions and submenus on a view, and keeps them in step with
// one PageOptions value. A tick by the user runs Read, which gathers a new value from all the
// actions and emits Changed when it differs from the one held; SetOptions goes the other way,
// storing a value and letting Show set the ticks without a signal. Actions and values are paired
// by position, so each menu must be filled in the order of the list it stands for. Two free
// functions supply the missing-character font as a data URL and a tooltip naming the options the
// preview does not show.
struct FeatureItem
{
    // Used for the action's name and tooltip only; the value stored in the options comes from
    // kPageFeatures at the same position.
    const char *tag;
    const char *text;
};

// In the order of kPageFeatures.
const FeatureItem kFeatureItems[] = {
    {"palt", "プロポーショナル字幅(&P)"},
    {"halt", "半角字幅(&H)"},
    {"kern", "カーニング(&K)"},
    {"pwid", "プロポーショナル字形(&W)"},
    {"fwid", "全角字形(&F)"},
    {"hwid", "半角字形(&N)"},
    {"jp78", "JIS78字形(&7)"},
    {"jp83", "JIS83字形(&8)"},
    {"jp90", "JIS90字形(&9)"},
    {"jp04", "JIS2004字形(&0)"},
    {"nlck", "印刷標準字体(&L)"},
    {"trad", "旧字体(&R)"},
    {"expt", "専門字形(&E)"},
    {"ruby", "ルビ用字形(&U)"},
};

const QString kNotInPreview = QStringLiteral("上の見本の欄 (Qt 6.4) には反映されません");

QString SpacingText(int hundredths)
{
    if (hundredths == 0)
        return QStringLiteral("標準 (0)");
    // Three significant digits: 5 gives "+0.05em". A negative number loses its ASCII hyphen to a
    // true minus sign, so -5 gives "−0.05em".
    const QString number = QString::number(hundredths / 100.0, 'g', 3);
    return (hundredths < 0 ? QStringLiteral("−") + number.mid(1) : QLatin1Char('+') + number) + QStringLiteral("em");
}

}  // namespace

PageOptionsMenu::PageOptionsMenu(QWidget *view, QWidget *window) : QObject(view)
{
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);

    m_vertical = Checkable(nullptr, QStringLiteral("縦書き(&T)"), QStringLiteral("Vertical"), kNotInPreview);
    m_vertical->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    view->addAction(m_vertical);
    // Added to the window as well, so that the shortcut does not depend on the view alone.
    window->addAction(m_vertical);

    auto *features = new QMenu(QStringLiteral("OpenType機能(&O)"), view);
    features->setObjectName(QStringLiteral("FeaturesMenu"));
    features->setToolTipsVisible(true);
    for (const FeatureItem &item : kFeatureItems)
        m_features << Checkable(features, QString::fromUtf8(item.text),
                                QStringLiteral("Feature_%1").arg(QLatin1String(item.tag)),
                                QStringLiteral("%1: %2").arg(QLatin1String(item.tag), kNotInPreview));
    features->addSeparator();
    QAction *allOff = features->addAction(QStringLiteral("すべてオフ"));
    allOff->setObjectName(QStringLiteral("FeaturesOff"));
    // Unticking goes through each action's toggled, so the changes are reported as they happen;
    // the closing Read stays silent when nothing is left to report.
    connect(allOff, &QAction::triggered, this, [this] {
        for (QAction *action : m_features)
            action->setChecked(false);
        Read();
    });
    view->addAction(features->menuAction());

    auto *lines = new QMenu(QStringLiteral("行間(&L)"), view);
    lines->setObjectName(QStringLiteral("LineHeightMenu"));
    auto *lineGroup = new QActionGroup(lines);
    // The 0 put in front stands for the standard height, which shifts the rest by one: action i
    // belongs to kLineHeights[i - 1], as Show and Read reckon it.
    for (const int percent : QList<int>{0} + kLineHeights) {
        // A second decimal appears only where it is needed: 150 reads "1.5" and 175 reads "1.75".
        QAction *action = Checkable(
            lines, percent == 0 ? QStringLiteral("標準") : QString::number(percent / 100.0, 'f', percent % 10 ? 2 : 1),
            QStringLiteral("LineHeight_%1").arg(percent));
        lineGroup->addAction(action);
        m_lineHeights << action;
    }
    view->addAction(lines->menuAction());

    auto *letters = new QMenu(QStringLiteral("字間(&S)"), view);
    letters->setObjectName(QStringLiteral("LetterSpacingMenu"));
    auto *letterGroup = new QActionGroup(letters);
    // No entry is put in front here, so the action's position is the position in kLetterSpacings.
    for (const int hundredths : kLetterSpacings) {
        QAction *action = Checkable(letters, SpacingText(hundredths),
                                    QStringLiteral("LetterSpacing_%1").arg(hundredths));
        letterGroup->addAction(action);
        m_letterSpacings << action;
    }
    view->addAction(letters->menuAction());

    // Two actions for one flag: the group keeps them opposite, and Read looks at m_whiteOnBlack
    // alone.
    auto *colours = new QActionGroup(view);
    m_blackOnWhite = Checkable(nullptr, QStringLiteral("白地に黒(&W)"), QStringLiteral("BlackOnWhite"));
    m_whiteOnBlack = Checkable(nullptr, QStringLiteral("黒地に白(&B)"), QStringLiteral("WhiteOnBlack"), kNotInPreview);
    colours->addAction(m_blackOnWhite);
    colours->addAction(m_whiteOnBlack);
    m_boxMissing = Checkable(nullptr, QStringLiteral("欠けた字を□で示す(&M)"), QStringLiteral("BoxMissing"),
                             kNotInPreview);
    m_waterfall = Checkable(nullptr, QStringLiteral("ウォーターフォール(&A)"), QStringLiteral("Waterfall"),
                            QStringLiteral("7〜72 pt の各サイズで並べます (pt と級)"));
    auto *reset = new QAction(QStringLiteral("既定に戻す(&D)"), view);
    reset->setObjectName(QStringLiteral("ResetOptions"));
    // SetOptions is silent, so Changed is emitted here, even when the options were the defaults
    // already.
    connect(reset, &QAction::triggered, this, [this] {
        SetOptions(PageOptions{});
        emit Changed(m_options);
    });
    view->addActions({m_blackOnWhite, m_whiteOnBlack, m_boxMissing, m_waterfall});
    AddVerticalSetting(view);
    view->addAction(reset);
    // Comes last because it goes through all the actions made above; until then none is ticked.
    Show();
}

void PageOptionsMenu::AddVerticalSetting(QWidget *view)
{
    const QString onlyVertical = QStringLiteral("縦書きのときに効きます");
    auto *upright = new QMenu(QStringLiteral("縦中横(&Y)"), view);
    upright->setObjectName(QStringLiteral("TateChuYokoMenu"));
    upright->setToolTipsVisible(true);
    auto *uprightGroup = new QActionGroup(upright);
    // The same three values in the same order are written out again in Show and Read; a change
    // here must be made in all three places.
    for (const int digits : {0, 2, 3}) {
        QAction *action = Checkable(
            upright, digits == 0 ? QStringLiteral("なし") : QStringLiteral("%1桁まで").arg(digits),
            QStringLiteral("TateChuYoko_%1").arg(digits),
            digits == 0 ? QString()
                        : QStringLiteral("%1文字までの数字・英字を縦中横に: %2").arg(digits).arg(onlyVertical));
        uprightGroup->addAction(action);
        m_tateChuYoko << action;
    }
    view->addAction(upright->menuAction());

    auto *columns = new QMenu(QStringLiteral("字詰め(&J)"), view);
    columns->setObjectName(QStringLiteral("ColumnLengthMenu"));
    columns->setToolTipsVisible(true);
    auto *columnGroup = new QActionGroup(columns);
    // As with the line heights, the leading 0, the window's height, shifts the lengths by one.
    for (const int length : QList<int>{0} + kColumnLengths) {
        QAction *action = Checkable(
            columns, length == 0 ? QStringLiteral("ウィンドウの高さ") : QStringLiteral("%1字").arg(length),
            QStringLiteral("ColumnLength_%1").arg(length),
            length == 0 ? QString() : QStringLiteral("1行 %1 字 (行送りは行間で): %2").arg(length).arg(onlyVertical));
        columnGroup->addAction(action);
        m_columnLengths << action;
    }
    view->addAction(columns->menuAction());
}

// Each checkable option is made here, which is what ties it to Read. The action belongs to this
// object, not to the menu; with a null menu the caller adds it to a widget itself.
QAction *PageOptionsMenu::Checkable(QMenu *menu, const QString &text, const QString &name, const QString &tip)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setCheckable(true);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    if (menu)
        menu->addAction(action);
    connect(action, &QAction::toggled, this, [this] {
        if (!m_showing)
            Read();
    });
    return action;
}

void PageOptionsMenu::SetOptions(const PageOptions &options)
{
    // Options that fail the check are replaced as a whole by the defaults, not mended field by
    // field. No signal is sent, so a caller who needs one emits it.
    m_options = IsValid(options) ? options : PageOptions{};
    Show();
}

void PageOptionsMenu::Show()
{
    // setChecked emits toggled for each action it changes. Without this flag the first change
    // would run Read on a half-set menu and overwrite m_options while the rest is still being
    // shown from it.
    m_showing = true;
    m_vertical->setChecked(m_options.vertical);
    for (qsizetype i = 0; i < m_features.size(); ++i)
        m_features[i]->setChecked(m_options.features.contains(kPageFeatures[i]));
    for (qsizetype i = 0; i < m_lineHeights.size(); ++i)
        m_lineHeights[i]->setChecked((i == 0 ? 0 : kLineHeights[i - 1]) == m_options.lineHeightPercent);
    for (qsizetype i = 0; i < m_letterSpacings.size(); ++i)
        m_letterSpacings[i]->setChecked(kLetterSpacings[i] == m_options.letterSpacingPercent);
    m_blackOnWhite->setChecked(!m_options.whiteOnBlack);
    m_whiteOnBlack->setChecked(m_options.whiteOnBlack);
    m_boxMissing->setChecked(m_options.boxMissing);
    m_waterfall->setChecked(m_options.waterfall);
    for (qsizetype i = 0; i < m_tateChuYoko.size(); ++i)
        m_tateChuYoko[i]->setChecked(QList<int>{0, 2, 3}.at(i) == m_options.tateChuYoko);
    for (qsizetype i = 0; i < m_columnLengths.size(); ++i)
        m_columnLengths[i]->setChecked((i == 0 ? 0 : kColumnLengths[i - 1]) == m_options.columnLength);
    m_showing = false;
}

void PageOptionsMenu::Read()
{
    // Starts from the defaults, so a group with nothing ticked leaves its field at the default.
    PageOptions options;
    options.vertical = m_vertical->isChecked();
    // Features are collected in the order of kPageFeatures, whatever order they were ticked in, so
    // the same set always compares equal.
    for (qsizetype i = 0; i < m_features.size(); ++i)
        if (m_features[i]->isChecked())
            options.features << kPageFeatures[i];
    for (qsizetype i = 0; i < m_lineHeights.size(); ++i)
        if (m_lineHeights[i]->isChecked())
            options.lineHeightPercent = i == 0 ? 0 : kLineHeights[i - 1];
    for (qsizetype i = 0; i < m_letterSpacings.size(); ++i)
        if (m_letterSpacings[i]->isChecked())
            options.letterSpacingPercent = kLetterSpacings[i];
    options.whiteOnBlack = m_whiteOnBlack->isChecked();
    options.boxMissing = m_boxMissing->isChecked();
    options.waterfall = m_waterfall->isChecked();
    for (qsizetype i = 0; i < m_tateChuYoko.size(); ++i)
        if (m_tateChuYoko[i]->isChecked())
            options.tateChuYoko = QList<int>{0, 2, 3}.at(i);
    for (qsizetype i = 0; i < m_columnLengths.size(); ++i)
        if (m_columnLengths[i]->isChecked())
            options.columnLength = i == 0 ? 0 : kColumnLengths[i - 1];
    // Choosing another entry of a group toggles both the old and the new action, so Read runs
    // twice; the second run finds the same options and stops here.
    if (options == m_options)
        return;
    m_options = options;
    emit Changed(m_options);
}

QString MissingBoxFontUrl()
{
    // Read and encoded once, at the first call, and kept for the rest of the run. If the resource
    // can't be opened, the empty string is kept in the same way and not tried again.
    static const QString url = [] {
        QFile file(QStringLiteral(":/glyvanta/missingbox.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QStringLiteral("data:font/ttf;base64,") + QString::fromLatin1(file.readAll().toBase64());
    }();
    return url;
}

QString PreviewToolTip(const QString &family, const PageOptions &options)
{
    QStringList unseen;
    if (options.vertical)
        unseen << QStringLiteral("縦書き");
    // The tags make one entry, parted by spaces, while the entries are parted by "・": vertical
    // text with palt and kern gives "縦書き・palt kern".
    if (!options.features.isEmpty())
        unseen << options.features.join(QLatin1Char(' '));
    if (options.whiteOnBlack)
        unseen << QStringLiteral("黒地に白");
    if (options.boxMissing)
        unseen << QStringLiteral("欠けた字の□");
    if (options.waterfall)
        unseen << QStringLiteral("ウォーターフォール");
    // With none of these options set, the tooltip is the family name alone, without a second line.
    if (unseen.isEmpty())
        return family;
    return family + QLatin1Char('\n') + unseen.join(QStringLiteral("・"))
        + QStringLiteral(": この欄 (Qt 6.4) には反映されません");
}
