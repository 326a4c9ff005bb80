// SPDX-FileCopyrightText: 2026 Glyvanta developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fonts/fontsource.h"
#include "ui/fontlistmodel.h"
#include "ui/frmmain.h"
#include "testpixels.h"

#include <QApplication>
#include <QToolTip>
#include <QHelpEvent>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <utility>

// The main window under test, its controls found by name, driven by mouse and keyboard.

constexpr int kViewTimeout = 20000;

// The text the HTML view shows.
inline QString ViewText(QWebEngineView *view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return QStringLiteral("<no answer>");
    return text.trimmed();
}

// Names enough to fill the list, for tests where what the names are does not matter.
inline QStringList NumberedFonts(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Fixture Font %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// Calls a function whenever an object gets an event of a type, before the object handles it.
class EventWatch : public QObject
{
public:
    EventWatch(QObject *watched, QEvent::Type type, std::function<void()> seen) : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

class Window
{
public:
    Window(const QString &directory, const QStringList &fonts)
        : Window(directory, std::make_unique<ListFontSource>(fonts))
    {
    }

    Window(const QString &directory, std::unique_ptr<FontSource> fonts)
        : source(std::move(fonts)), window(std::make_unique<frmMain>(directory, *source))
    {
        view = window->findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
        list = window->findChild<QListView *>(QStringLiteral("List1"));
        shown = qobject_cast<QSortFilterProxyModel *>(list->model());
        rows = shown->sourceModel();
        text1 = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        text2 = window->findChild<QLineEdit *>(QStringLiteral("Text2"));
        combo = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    }

    // A window manager may keep the focus from a window the program activates itself: tests of
    // the frame alone do without it (activate false).
    bool ShowAndLoad(bool activate = true)
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        window->show();
        // A loaded machine, or a window manager framing the window first, can take longer than Qt
        // Test's five seconds.
        if (!QTest::qWaitForWindowExposed(window.get(), kViewTimeout)) {
            qWarning("the window was not exposed");
            return false;
        }
        // The view starts once the window is on the screen; activate it after that, as a window
        // manager would have long before.
        if (loaded.count() == 0 && !loaded.wait(kViewTimeout)) {
            qWarning("the view did not load its page");
            return false;
        }
        if (!activate)
            return true;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get(), kViewTimeout)) {
            qWarning("the window did not become active");
            return false;
        }
        return true;
    }

    // Runs an action and waits until the view has reloaded after it.
    template <typename Action>
    bool AndReload(Action action)
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        action();
        return loaded.count() > 0 || loaded.wait(kViewTimeout);
    }

    QPushButton *Button(const char *name) const { return window->findChild<QPushButton *>(QString::fromLatin1(name)); }

    void Exit() { QTest::mouseClick(Button("Command2"), Qt::LeftButton); }

    // What a control shows on the screen.
    QImage Shot(const QWidget *control) const
    {
        const QPoint at = control->mapTo(window.get(), QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), control->width(), control->height())
            .toImage();
    }

    bool FocusList()
    {
        list->setFocus();
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == list; });
    }

    // Rows are the model's rows, all the fonts in their order, shown or not.
    int Count() const { return rows->rowCount(); }
    QModelIndex Index(int row) const { return shown->mapFromSource(rows->index(row, 0)); }
    QString Text(int row) const { return rows->index(row, 0).data().toString(); }
    Qt::CheckState CheckState(int row) const
    {
        return rows->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
    // As the view changes a tick.
    void SetCheckState(int row, Qt::CheckState state)
    {
        QVERIFY(rows->setData(rows->index(row, 0), state, Qt::CheckStateRole));
    }
    void Toggle(int row) { SetCheckState(row, CheckState(row) == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
    bool Hidden(int row) const { return !Index(row).isValid(); }
    // The names of the rows the filter lets through, in order.
    QStringList Visible() const
    {
        QStringList names;
        for (int i = 0; i < Count(); ++i)
            if (!Hidden(i))
                names << Text(i);
        return names;
    }
    bool Marked(int row) const { return rows->index(row, 0).data(FontListModel::MissingRole).toBool(); }
    int Row(const QString &name) const
    {
        const QModelIndexList found = rows->match(rows->index(0, 0), Qt::DisplayRole, name, 2, Qt::MatchExactly);
        return found.size() == 1 ? found.front().row() : -1;
    }
    void SetCurrentRow(int row) { list->setCurrentIndex(Index(row)); }
    int CurrentRow() const { return shown->mapToSource(list->currentIndex()).row(); }
    QString CurrentText() const { return list->currentIndex().data().toString(); }
    QList<int> SelectedRows() const
    {
        QList<int> selected;
        for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
            selected << shown->mapToSource(index).row();
        return selected;
    }
    QRect RowRect(int row) const { return list->visualRect(Index(row)); }

    // The tooltip shown when the mouse rests on the family's row, as the text it reads (the list
    // shows it as rich text).
    QString ToolTip(const QString &name) const
    {
        list->scrollTo(Index(Row(name)));
        const QPoint at = RowRect(Row(name)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QString text = QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("<no tooltip>");
        QToolTip::hideText();
        if (text.startsWith(QLatin1String("<p style=")))
            text = QTextDocumentFragment::fromHtml(text).toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
        return text;
    }

    // The mark of a row as the model gives it and the list draws it: the muted text colour for a
    // font that lacks characters of the sample, nothing for one that has them all, and a word on
    // what is wrong where the drawing does not say the same.
    QVariant Mark(int row) const
    {
        list->scrollTo(Index(row));
        const QColor muted = list->palette().color(QPalette::Disabled, QPalette::Text);
        const QColor plain = list->palette().color(QPalette::Active, QPalette::Text);
        const QRect text = RowRect(row).adjusted(CheckBox(row).right() + 4, 0, 0, 0);
        const QImage drawn = list->viewport()->grab(text).toImage();
        int darkest = 256;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                darkest = qMin(darkest, drawn.pixelColor(x, y).lightness());
        const bool drawnMuted = qAbs(darkest - muted.lightness()) <= 16;
        const bool drawnPlain = qAbs(darkest - plain.lightness()) <= 16;
        if (Marked(row))
            return drawnMuted ? QVariant(muted) : QVariant(QStringLiteral("marked, drawn at %1").arg(darkest));
        return drawnPlain ? QVariant() : QVariant(QStringLiteral("not marked, drawn at %1").arg(darkest));
    }

    QRect CheckBox(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = RowRect(row);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = CheckState(row);
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    }

    void ClickCheckBox(int row)
    {
        list->scrollTo(Index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBox(row).center());
    }

    void ClickText(int row)
    {
        list->scrollTo(Index(row));
        const QRect rect = RowRect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
    }

    std::unique_ptr<FontSource> source;
    std::unique_ptr<frmMain> window;
    QWebEngineView *view;
    QListView *list;
    QSortFilterProxyModel *shown;
    QAbstractItemModel *rows;
    QLineEdit *text1;
    QLineEdit *text2;
    QComboBox *combo;
};
