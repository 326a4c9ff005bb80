#pragma once

#include "fonts/fontsource.h"
#include "ui/frmmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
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
    EventWatch(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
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
        list = window->findChild<QListWidget *>(QStringLiteral("List1"));
        text1 = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
        text2 = window->findChild<QLineEdit *>(QStringLiteral("Text2"));
        combo = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
    }

    bool ShowAndLoad()
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // The view starts once the window is on the screen; activate it after that, as a window
        // manager would have long before.
        if (loaded.count() == 0 && !loaded.wait(kViewTimeout))
            return false;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Runs an action and waits until the view has reloaded after it.
    template <typename Action> bool AndReload(Action action)
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        action();
        return loaded.count() > 0 || loaded.wait(kViewTimeout);
    }

    QPushButton *Button(const char *name) const
    {
        return window->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    void Exit() { QTest::mouseClick(Button("Command2"), Qt::LeftButton); }

    QRect CheckBox(int row) const
    {
        QListWidgetItem *item = list->item(row);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(item);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = item->checkState();
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    }

    void ClickCheckBox(int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBox(row).center());
    }

    void ClickText(int row)
    {
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
    }

    std::unique_ptr<FontSource> source;
    std::unique_ptr<frmMain> window;
    QWebEngineView *view;
    QListWidget *list;
    QLineEdit *text1;
    QLineEdit *text2;
    QComboBox *combo;
};
