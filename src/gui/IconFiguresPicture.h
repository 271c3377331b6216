#pragma once
// The tray icon with the CPU's and the memory's bars over the program's picture, drawn
// at whatever size in device pixels it is asked for, so that it is sharp at any scale.

#include "monitor/IconBars.h"

#include <QIcon>
#include <QPixmap>

namespace korvane {

// Sizes a StatusNotifierItem host is sent (Qt sends none above 64).
inline constexpr int kIconFigureSizes[] = {16, 22, 24, 32, 48, 64};

QIcon iconFiguresIcon(const IconFigureValues& figures);
// The picture at exactly `pixels` × `pixels` device pixels.
QPixmap iconFiguresPixmap(const IconFigureValues& figures, int pixels);

} // namespace korvane
