// Helpers for the forms' tests: the two edit colours and a window shown and
// active, so that focus and keys behave as for a user.
#pragma once

#include <QApplication>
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
