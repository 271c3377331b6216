/*
 * Implements the Qt side of the popup. It keeps the normalised text, sizes itself and paints from
 * a PopupLayout given in twips, and converts twips to pixels on each axis. It also reports
 * visibility through shownChanged. Popup drives it through the PopupView calls once the
 * constructor has loaded it.
 */
#include "gui/PopupWindow.h"

#include "gui/Fonts.h"
#include "gui/StatBar.h"
#include "gui/Twips.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvane {

namespace {
// Gives boundingRect a box large enough that the text is measured without clipping. Flag 0 means
// no word wrap, so only line breaks start new lines.
constexpr int kUnbounded = 100000;
} // namespace

PopupWindow::PopupWindow(TrayContext context)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      font_(mappedFont(QStringLiteral("Courier New"), 8.25)), popup_(*this, context) {
    // Together with Qt::WindowDoesNotAcceptFocus, this keeps keyboard focus in whatever window had
    // it when the popup appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Korvane quick popup")); // names it for tools that list windows
    // Runs last because popup_ holds *this and may call back into setText or textSize. Members are
    // initialised in declaration order, so font_ and text_ already exist by then.
    popup_.load();
}

int PopupWindow::px(double twips) const {
    return twipsToPixelsX(twips, *this);
}

QRect PopupWindow::pixelRect(const TwipsRect& rect) const {
    return QRect(px(rect.left), twipsToPixelsY(rect.top, *this), px(rect.width),
                 twipsToPixelsY(rect.height, *this));
}

void PopupWindow::setText(const std::string& text) {
    // Turns CRLF pairs into single newlines so every line break is counted once; for example
    // "a\r\nb" becomes "a\nb".
    text_ = QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setAccessibleDescription(text_); // the lines a screen reader reads
    update();
}

TwipsPoint PopupWindow::textSize() const {
    const QRect box =
        QFontMetrics(font_).boundingRect(QRect(0, 0, kUnbounded, kUnbounded), 0, text_);
    // Converts the pixel size back into twips. For example, at 15 twips per pixel a 100-pixel-wide
    // box gives 1500.
    return {box.width() * twipsPerPixelX(*this), box.height() * twipsPerPixelY(*this)};
}

void PopupWindow::fitLayout(const PopupLayout& layout) {
    layout_ = layout;
    // A fixed size keeps the window exactly as big as the layout it paints.
    setFixedSize(px(layout.width), twipsToPixelsY(layout.height, *this));
    update();
}

void PopupWindow::moveTo(Point topLeft) {
    move(topLeft.x, topLeft.y);
}

void PopupWindow::showWithoutActivating() {
    show();
    raise();
}

void PopupWindow::hidePanel() {
    hide();
}

void PopupWindow::closeWindow() {
    close();
}

void PopupWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Painting order matters: background, then strips, then bevel lines, then text, so each layer
    // draws over the one before it.
    painter.fillRect(rect(), classicColour(layout_.background));
    for (const TwipsRect& strip : layout_.strips)
        painter.fillRect(pixelRect(strip), classicColour(layout_.stripColour));
    for (const BevelLine& line : layout_.bevel) {
        painter.setPen(classicColour(line.colour));
        painter.drawLine(px(line.from.x), twipsToPixelsY(line.from.y, *this), px(line.to.x),
                         twipsToPixelsY(line.to.y, *this));
    }
    painter.setPen(classicColour(layout_.textColour));
    painter.setFont(font_);
    painter.drawText(pixelRect(layout_.text), 0, text_);
}

void PopupWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Emits only after the base handler has run, so receivers see the widget already shown.
    emit shownChanged(true);
}

void PopupWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

} // namespace korvane
