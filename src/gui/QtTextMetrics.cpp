/*
 * Measures text with a given font in pixels and converts the result to twips with the widget's
 * scale factors, taken once at construction.
 */
#include "gui/QtTextMetrics.h"

#include "gui/Twips.h"

#include <QFontMetricsF>
#include <cmath>

namespace korvane {

namespace {
// UTF-8 in, with CRLF turned into LF so each line break splits once.
QString displayText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

QtTextMetrics::QtTextMetrics(const QFont& font, const QWidget& widget)
    : font_(font), twipsPerPixelX_(twipsPerPixelX(widget)),
      twipsPerPixelY_(twipsPerPixelY(widget)) {}

double QtTextMetrics::textWidth(std::string_view text) const {
    const QFontMetricsF metrics(font_);
    double widest = 0;
    for (const QString& line : displayText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Whole pixels: a label given the width rounded down would wrap its widest line.
    return std::ceil(widest) * twipsPerPixelX_;
}

double QtTextMetrics::textHeight(std::string_view text, double width) const {
    const QFontMetricsF metrics(font_);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, width / twipsPerPixelX_, 1e6),
                             Qt::TextWordWrap | Qt::AlignHCenter, displayText(text));
    return bounds.height() * twipsPerPixelY_;
}

} // namespace korvane
