// Helpers for the forms' tests: the two edit colours, a control's text, and a
// window shown and active, so that focus and keys behave as for a user.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <vector>

inline bool showsButtonFace(const QLineEdit &edit)
{
    return edit.palette().color(QPalette::Base) == QApplication::palette(&edit).color(QPalette::Button);
}

inline bool showsWindowColour(const QLineEdit &edit)
{
    return edit.palette().color(QPalette::Base) == QApplication::palette(&edit).color(QPalette::Base);
}

// What a control shows as its text: a button's or label's text, a group's
// title, an edit's contents; empty for other controls.
inline QString textOf(const QWidget &control)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(&control))
        return group->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(&control))
        return edit->text();
    return QString();
}

// Shows `window` and makes it the active window; false when it did not
// become active.
inline bool showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The widgets that get the focus one after another when Tab is pressed
// `count` times, starting from the focus widget.
inline std::vector<QWidget *> focusAfterTabs(int count)
{
    std::vector<QWidget *> order;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    return order;
}
