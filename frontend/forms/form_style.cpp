/*
 * Helpers the forms share for building controls with fixed geometry and a common look. The palette
 * helpers copy the widget's palette, change some roles and set it back, so the other roles stay as
 * they were. CentredPlace does the arithmetic that CentreOnScreen applies to the primary screen.
 * FormPicture registers the forms' resources on its first call and loads pictures from them.
 */
#include "form_style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

// Resources of a static library are registered only when asked for by name.
static void registerFormPictures()
{
    Q_INIT_RESOURCE(frontend_forms);
}

QLabel *MakePlainLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = MakeControl<QLabel>(parent, name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void PlaceAt(QWidget &control, int x, int y)
{
    control.move(x, y);
    // Resizing after the move gives the control its size hint, for a label the size of its text.
    control.resize(control.sizeHint());
}

void UsePixelFont(QWidget &widget, int pixels, bool bold)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStretch(QFont::SemiCondensed);
    widget.setFont(font);
}

void ShowButtonFace(QLineEdit &edit, bool buttonFace)
{
    const QPalette standard = QApplication::palette(&edit);
    QPalette palette = edit.palette();
    // All three colour groups change, so the edit keeps the chosen face while the window is
    // inactive or the edit is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Base,
                         standard.brush(group, buttonFace ? QPalette::Button : QPalette::Base));
    edit.setPalette(palette);
}

void PaintWindow(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void SetTextColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    // A disabled control keeps the style's disabled text, so that it looks it.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, colour);
    widget.setPalette(palette);
}

QPoint CentredPlace(const QRect &area, const QSize &size)
{
    // Clamping at zero: a 1000-pixel-wide window in an 800-pixel area gives (800 - 1000) / 2 =
    // -100, clamped to 0, so x is area.x().
    return QPoint(area.x() + std::max(0, (area.width() - size.width()) / 2),
                  area.y() + std::max(0, (area.height() - size.height()) / 2));
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window.move(CentredPlace(screen->availableGeometry(), window.frameGeometry().size()));
}

QPixmap FormPicture(const QString &name)
{
    // The static initialiser registers the resources once, on the first call, before any picture
    // is loaded.
    static const bool registered = (registerFormPictures(), true);
    (void)registered;
    return QPixmap(QStringLiteral(":/forms/") + name);
}
