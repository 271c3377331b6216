#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace korvane {

// The program's icon, drawn at every size it is asked for: a dial with a gauge
// needle on a blue disc with a light rim, readable on light and dark panels.
QIcon programIcon();
// The same drawing at exactly `size` pixels, for the icon files of the desktop's theme.
QPixmap programIconPixmap(int size);
// The same picture drawn into `area` at any size, for the windows that show it large.
void paintProgramIcon(QPainter& painter, const QRectF& area);

} // namespace korvane
