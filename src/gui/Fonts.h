#pragma once
// The classic Windows faces mapped to their metric-compatible free equivalents:
// "MS Sans Serif" and "Tahoma" to Liberation Sans, "Courier New" to Liberation Mono,
// "Times New Roman" to Liberation Serif.

#include <QFont>

namespace korvane {

QFont mappedFont(const QString& family, double points, bool bold = false);

} // namespace korvane
