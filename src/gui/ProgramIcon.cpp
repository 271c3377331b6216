/*
 * Draws the program's dial picture with QPainter and offers it three ways: painted straight into
 * any rectangle, as a QIcon built on a private icon engine, and as a single pixmap of a given
 * size. Both the engine's paint and its pixmap paths end in paintProgramIcon, so every form shows
 * the same drawing.
 */
#include "gui/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace korvane {

void paintProgramIcon(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = std::min(area.width(), area.height());
    const QPointF centre = area.center();
    // The rim stroke is at least one pixel, and half of it is taken off the radius so the stroke
    // stays inside the square: at 16 px, rim 1 and radius 7.5.
    const qreal rim = std::max<qreal>(1.0, size / 16.0);
    const qreal radius = size / 2.0 - rim / 2.0;
    painter.setPen(QPen(QColor(240, 244, 250), rim));
    painter.setBrush(QColor(28, 96, 190));
    painter.drawEllipse(centre, radius, radius);

    // Scale marks from 8 o'clock to 4 o'clock.
    painter.setPen(QPen(QColor(240, 244, 250), std::max<qreal>(1.0, size / 24.0), Qt::SolidLine,
                        Qt::RoundCap));
    // Small icons get only three marks so they stay apart; the count is never below 3, so the
    // division below never meets zero.
    const int marks = size >= 32 ? 7 : 3;
    for (int i = 0; i < marks; ++i) {
        // Angles run from 210° down to -30° in equal steps (40° for seven marks, 120° for three);
        // the sine is negated because screen y grows downward.
        const qreal angle = (210.0 - 240.0 * i / (marks - 1)) * M_PI / 180.0;
        const QPointF direction(std::cos(angle), -std::sin(angle));
        painter.drawLine(centre + direction * radius * 0.62, centre + direction * radius * 0.8);
    }
    // The needle, pointing high on the scale.
    const qreal needleAngle = 55.0 * M_PI / 180.0;
    painter.setPen(
        QPen(QColor(255, 196, 40), std::max<qreal>(1.5, size / 11.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(std::cos(needleAngle), -std::sin(needleAngle)) *
                                          radius * 0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 196, 40));
    painter.drawEllipse(centre, size / 10.0, size / 10.0);
    // Restores the caller's pen, brush and hints, so the painter can be reused after the call.
    painter.restore();
}

namespace {
class DialIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        paintProgramIcon(*painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap image(size);
        // Starts transparent so only the drawn disc shows.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }
    // The engine holds no state, so a clone is just a fresh engine.
    QIconEngine* clone() const override { return new DialIconEngine; }
};
} // namespace

QPixmap programIconPixmap(int size) {
    return QIcon(new DialIconEngine).pixmap(size, size);
}

QIcon programIcon() {
    QIcon icon(new DialIconEngine);
    // Concrete sizes so that tray hosts asking for the list of sizes find some.
    QIcon sized;
    // The returned icon holds only these six pixmaps, not the engine itself.
    for (const int size : {16, 22, 24, 32, 48, 64})
        sized.addPixmap(icon.pixmap(size, size));
    return sized;
}

} // namespace korvane
