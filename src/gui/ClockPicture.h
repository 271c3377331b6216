#pragma once

class QPainter;
class QRectF;

namespace korvane {

// The splash screen's second picture: a wall clock, for the clock the program keeps in
// time, drawn into `area` at any size.
void paintClockPicture(QPainter& painter, const QRectF& area);

} // namespace korvane
