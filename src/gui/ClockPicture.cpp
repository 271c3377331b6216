/*
 * Paints a wall clock scaled to the shorter side of the given area: a rimmed face, twelve marks
 * and three hands at a fixed time. The painter's state is restored afterwards.
 */
#include "gui/ClockPicture.h"

#include <QPainter>
#include <cmath>

namespace korvane {

void paintClockPicture(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = std::min(area.width(), area.height());
    const QPointF centre = area.center();
    // The rim and every stroke scale with the size but never go below one pixel. Half the rim is
    // taken off the radius so the stroke stays within the square.
    const qreal rim = std::max<qreal>(1.0, size / 14.0);
    const qreal radius = size / 2.0 - rim / 2.0;
    painter.setPen(QPen(QColor(40, 40, 48), rim));
    painter.setBrush(QColor(255, 252, 240));
    painter.drawEllipse(centre, radius, radius);

    // Twelve hour marks, the quarters longer.
    for (int hour = 0; hour < 12; ++hour) {
        // Hour 0 points up; y is minus the cosine because screen y grows downwards.
        const qreal angle = hour * M_PI / 6.0;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        const bool quarter = hour % 3 == 0;
        painter.setPen(QPen(QColor(40, 40, 48), std::max<qreal>(1.0, size / (quarter ? 24 : 40)),
                            Qt::SolidLine, Qt::RoundCap));
        // The quarter marks start at 0.68 of the radius and the others at 0.76, and all end at
        // 0.86.
        painter.drawLine(centre + direction * radius * (quarter ? 0.68 : 0.76),
                         centre + direction * radius * 0.86);
    }
    const auto hand = [&](qreal turns, qreal length, qreal width, const QColor& colour) {
        const qreal angle = turns * 2.0 * M_PI;
        painter.setPen(QPen(colour, std::max<qreal>(1.0, width), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre, centre + QPointF(std::sin(angle), -std::cos(angle)) * length);
    };
    // The hour hand shows ten past ten, its extra 10/720 turn moving it a sixth of the way toward
    // eleven. The minute hand points at 10 minutes and the red second hand at 35 seconds.
    hand(10.0 / 12.0 + 10.0 / 720.0, radius * 0.45, size / 14.0, QColor(40, 40, 48));
    hand(10.0 / 60.0, radius * 0.7, size / 20.0, QColor(40, 40, 48));
    hand(35.0 / 60.0, radius * 0.78, size / 48.0, QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    // The red hub covers the point where the hands meet.
    painter.drawEllipse(centre, size / 22.0, size / 22.0);
    painter.restore();
}

} // namespace korvane
