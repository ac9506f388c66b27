// What the front end's forms share in building their controls: named
// controls, fonts given in pixels, the two edit colours, background and text
// colours, centring on the screen, plain-text labels and the forms'
// pictures.
#pragma once

#include <QLabel>
#include <QString>

#include <utility>

class QColor;
class QLineEdit;
class QPixmap;
class QPoint;
class QRect;
class QSize;
class QWidget;

// A new control of type `Control` in `parent`, whose object name is `name`
// (the name tests and callers find it by). `args` come before the parent,
// as in Qt's constructors (a text, a title).
template <class Control, class... Args>
Control *MakeControl(QWidget *parent, const char *name, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A label that shows `text` as it is, never as markup.
QLabel *MakePlainLabel(QWidget *parent, const char *name, const QString &text = QString());

// Puts `control` at (x, y) in its parent with the size it asks for.
void PlaceAt(QWidget &control, int x, int y);

// The forms' font at `pixels` pixels for `widget` and its children: the
// default sans family in its semi-condensed width, whose glyphs come close to
// the narrow face the forms' fixed places were measured with.
void UsePixelFont(QWidget &widget, int pixels, bool bold = false);

// Paints `edit` in the button-face colour (an edit the user cannot change)
// or in the window colour.
void ShowButtonFace(QLineEdit &edit, bool buttonFace);

// Fills the background of `widget` with `colour` instead of its parent's.
void PaintWindow(QWidget &widget, const QColor &colour);

// Draws the text of `widget` in `colour` while it is enabled.
void SetTextColour(QWidget &widget, const QColor &colour);

// Where a window of `size` goes on a screen whose available area is `area`:
// centred, but a window larger than the area, in either direction, starts at
// the area's edge in that direction, so its title bar and its top-left
// controls are always on the screen.
QPoint CentredPlace(const QRect &area, const QSize &size);

// Moves the window `window` to its CentredPlace on the primary screen.
void CentreOnScreen(QWidget &window);

// A picture of the forms' resources by file name ("home.png"); a null
// pixmap for an unknown name.
QPixmap FormPicture(const QString &name);
