// Helpers for the forms' tests: the two edit colours, a control's text, a
// control's kind and place, and a window shown and active, so that focus and
// keys behave as for a user.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <ostream>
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

constexpr int FromHint = -1;  // a size the control asks for itself

// One control as its form builds it. The forms that carry no parents or hints
// in their cases leave them null, and those are then not checked.
struct ControlCase {
    const char *name;
    const char *className;
    const char *text;
    int x, y, width, height;
    const char *parent = nullptr;  // the object name of its parent widget
    const char *hint = nullptr;    // its tooltip; "" for none
};

inline void PrintTo(const ControlCase &c, std::ostream *os) { *os << c.name; }

// The control of `root` named as in `c` has its kind, text, place and size,
// and its parent and hint where `c` gives them.
inline void expectControl(const QWidget &root, const ControlCase &c)
{
    auto *control = root.findChild<QWidget *>(QLatin1String(c.name));
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), c.className);
    if (c.parent) {
        EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(c.parent));
    }
    EXPECT_EQ(textOf(*control), QString::fromUtf8(c.text));
    EXPECT_EQ(control->pos(), QPoint(c.x, c.y));
    EXPECT_EQ(control->size(), c.width == FromHint ? control->sizeHint() : QSize(c.width, c.height));
    if (c.hint) {
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.hint));
    }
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
