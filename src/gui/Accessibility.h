#pragma once
// What assistive technology (a screen reader through AT-SPI) reads of the program's own
// widgets. Qt names and describes its standard controls by itself; the widgets the
// program paints itself get their roles here, and the controls without a caption of
// their own get their names from the row they stand in.

#include <QString>

class QWidget;

namespace korvane {

// Registers the interfaces of the program's own widgets (the bars, the quick popup, the
// balloons, the message box) with Qt's accessibility; once per program, before the
// first window is shown.
void installAccessibility();

// A control without a caption of its own is named by the caption of its row: the row
// "CPU activity:" names its bar "CPU activity" and, with the part "threshold", its
// field "CPU activity threshold".
QString nameByRow(const QString& rowCaption, const QString& part = {});
void nameByRow(QWidget& control, const QString& rowCaption, const QString& part = {});

} // namespace korvane
