/*
 * Returns a Liberation font for a classic face name. A case-insensitive match on Courier New gives
 * the mono face and Times New Roman the serif face. Any other name gives the sans face. A matching
 * style hint is set so Qt can pick a fallback of the same kind.
 */
#include "gui/Fonts.h"

namespace korvane {

QFont mappedFont(const QString& family, double points, bool bold) {
    QString face = QStringLiteral("Liberation Sans");
    QFont::StyleHint hint = QFont::SansSerif;
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) {
        face = QStringLiteral("Liberation Mono");
        hint = QFont::Monospace;
    } else if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) {
        face = QStringLiteral("Liberation Serif");
        hint = QFont::Serif;
    }
    QFont font(face);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace korvane
