/*
 * Draws the list's status icons and the help icon in code as 16-pixel antialiased pixmaps on a
 * transparent background. drawn prepares the painter and each picture paints on it. roundSign
 * gives the shared bordered disc that the failed, handled and help pictures draw over.
 */
#include "main_pictures.h"

#include "form_style.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <functional>

namespace {

constexpr int Side = 16;

QPixmap drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

void roundSign(QPainter &painter, const QColor &fill)
{
    painter.setPen(QPen(fill.darker(140), 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the one-pixel border inside the square, with its edges at 0.5 and
    // 15.5.
    painter.drawEllipse(QRectF(0.5, 0.5, Side - 1, Side - 1));
}

void failed(QPainter &painter)
{
    roundSign(painter, QColor(0xD9, 0x30, 0x25));
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Two white diagonal strokes form a cross.
    painter.drawLine(QPointF(5, 5), QPointF(11, 11));
    painter.drawLine(QPointF(11, 5), QPointF(5, 11));
}

void handled(QPainter &painter)
{
    roundSign(painter, QColor(0x25, 0x6C, 0xD0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A dot above a bar.
    painter.drawEllipse(QRectF(6.8, 3, 2.4, 2.4));
    painter.drawRect(QRectF(6.9, 6.5, 2.2, 6.5));
}

}  // namespace

std::array<QIcon, 3> StatusImages()
{
    // A waiting row shows the document picture the password dialog shows.
    return {QIcon(drawn(failed)), QIcon(drawn(handled)), QIcon(FormPicture(QStringLiteral("pdf_file.png")))};
}

QPixmap HelpIcon()
{
    return drawn([](QPainter &painter) {
        roundSign(painter, QColor(0x3A, 0x8E, 0xDC));
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("?"));
    });
}
