#pragma once

#include <QIcon>

namespace korvane {

// The program's icon, drawn at every size it is asked for: a dial with a gauge
// needle on a blue disc with a light rim, readable on light and dark panels.
QIcon programIcon();

} // namespace korvane
