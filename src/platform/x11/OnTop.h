#pragma once

class QWidget;

namespace korvane {

// Keeps a window above all ordinary windows, or takes it out of that band, leaving its
// position, size and visibility as they were.
void setOnTop(QWidget& window, bool on);
// A dialog of the program, called before it is shown: it joins the band above ordinary
// windows while another window of the program stands there, so it opens above that
// window and a click brings it forward.
void keepAboveOnTopWindows(QWidget& dialog);

} // namespace korvane
