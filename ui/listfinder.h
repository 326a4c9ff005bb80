#pragma once

#include "fonts/fontfinding.h"

#include <QList>
#include <QObject>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

// Finding families in the list: a search field over the list's bottom rows, opened by Ctrl+F or
// by typing in the list, and the Japanese-only switch of the list's menu. Items are only hidden
// and shown; their ticks, order and the current item's font stay as they are.
class ListFinder : public QObject
{
public:
    ListFinder(QListWidget *list, QWidget *window);
    // One entry per row of the list, in the same order.
    void SetFamilies(QList<FamilySearch> families);
    void Open(const QString &typed = QString());
    void Close();
    bool IsOpen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply();
    void Place();
    void KeepClearOfField();
    bool ListKey(QEvent *event);
    bool FieldKey(QEvent *event);

    QListWidget *m_list;
    QWidget *m_bar;
    QLineEdit *m_field;
    QLabel *m_count;
    QAction *m_japaneseOnly;
    QList<FamilySearch> m_families;
};
