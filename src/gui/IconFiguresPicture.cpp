/*
 * Draws the tray picture. iconFiguresPixmap paints the program's picture at the asked size in
 * device pixels and lays a CPU bar and a memory bar over it, placed by the layout iconBarLayout
 * gives for that size. iconFiguresIcon wraps the figures in an icon engine whose paint and pixmap
 * both call iconFiguresPixmap, so each size a host asks for is drawn afresh instead of scaled from
 * one bitmap. The engine copies the figures and has no way to change them, so new values need a
 * new icon.
 */
#include "gui/IconFiguresPicture.h"

#include "gui/ProgramIcon.h"
#include "gui/StatBar.h"
#include "items/ItemCatalogue.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace korvane {

namespace {

// The colours run from the start at the fill's bottom to the end at its top, as a
// monitor window's bar runs from its left end to its right.
void paintBar(QPainter& painter, const IconBarBox& box, int border, int filled) {
    // The dark, nearly opaque box is painted before the zero check, so an empty bar still shows as
    // a slot.
    painter.fillRect(QRect(box.left, box.top, box.width, box.height), QColor(20, 20, 20, 220));
    if (filled <= 0)
        return;
    const QRect inner(box.left + border, box.top + border, box.width - 2 * border,
                      box.height - 2 * border);
    // QRect::bottom is the last row, so bottom() + 1 is the edge under the inner box. The gradient
    // runs up from that edge, and the fill starts `filled` rows above it. Example: inner top 2,
    // height 10 gives bottom 11; filled 4 fills rows 8 to 11.
    QLinearGradient run(0, inner.bottom() + 1, 0, inner.top());
    run.setColorAt(0, classicColour(kRisingBar.start));
    run.setColorAt(1, classicColour(kRisingBar.end));
    painter.fillRect(QRect(inner.left(), inner.bottom() + 1 - filled, inner.width(), filled), run);
}

class FiguresIconEngine : public QIconEngine {
public:
    explicit FiguresIconEngine(const IconFigureValues& figures) : figures_(figures) {}

    // Drawn at the device's own pixels (an XEmbed tray paints the icon this way).
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const QPaintDevice* device = painter->device();
        // A painter without a device falls back to the application's ratio.
        const qreal ratio = device ? device->devicePixelRatioF() : qGuiApp->devicePixelRatio();
        const int side = std::min(rect.width(), rect.height());
        // The square is made at side × ratio device pixels and then tagged with the ratio, so
        // drawPixmap covers `side` logical pixels. Centring uses the logical side, so a rect that
        // is not square gets the square in its middle.
        QPixmap picture = iconFiguresPixmap(figures_, qRound(side * ratio));
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.left() + (rect.width() - side) / 2,
                            rect.top() + (rect.height() - side) / 2, picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        QPixmap image(size);
        // The transparent fill keeps the margins around the centred square clear when the asked
        // size is not square.
        image.fill(Qt::transparent);
        const int side = std::min(size.width(), size.height());
        QPainter painter(&image);
        painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2,
                           iconFiguresPixmap(figures_, side));
        return image;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        // Only these sizes are listed. A size asked of paint or pixmap that is not listed is still
        // drawn at exactly that size.
        for (const int size : kIconFigureSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QIconEngine* clone() const override { return new FiguresIconEngine(figures_); }

private:
    IconFigureValues figures_;
};

} // namespace

QPixmap iconFiguresPixmap(const IconFigureValues& figures, int pixels) {
    QPixmap picture(pixels, pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintProgramIcon(painter, QRectF(0, 0, pixels, pixels));
    const IconBarLayout layout = iconBarLayout(pixels);
    paintBar(painter, layout.cpu, layout.border, filledPixels(figures.cpu, layout));
    paintBar(painter, layout.memory, layout.border, filledPixels(figures.memory, layout));
    return picture;
}

QIcon iconFiguresIcon(const IconFigureValues& figures) {
    return QIcon(new FiguresIconEngine(figures));
}

} // namespace korvane
