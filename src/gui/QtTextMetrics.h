#pragma once
// Text measured with a real font, in twips.

#include "desktop/MessageBox.h"

#include <QFont>

class QWidget;

namespace korvane {

class QtTextMetrics : public TextMetrics {
public:
    QtTextMetrics(const QFont& font, const QWidget& widget);
    double textWidth(std::string_view text) const override;
    double textHeight(std::string_view text, double width) const override;

private:
    QFont font_;
    double twipsPerPixelX_;
    double twipsPerPixelY_;
};

} // namespace korvane
