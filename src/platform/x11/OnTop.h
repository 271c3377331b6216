#pragma once

class QWidget;

namespace korvane {

// Keeps a window above all ordinary windows, or takes it out of that band, leaving its
// position, size and visibility as they were.
void setOnTop(QWidget& window, bool on);

} // namespace korvane
