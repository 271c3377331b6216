/*
 * The modal splash dialog, sized and painted from twip constants converted to this window's
 * pixels. The constructor fixes its size, centres it on the primary screen, clips it to a rounded
 * outline and then creates the Logo, which receives the window as its view. Painting fills the
 * background, draws the program icon and the clock picture side by side, then lays out each logo
 * text line.
 */
#include "gui/SplashWindow.h"

#include "desktop/ProgramVersion.h"
#include "gui/ClockPicture.h"
#include "gui/Fonts.h"
#include "gui/ProgramIcon.h"
#include "gui/Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace korvane {

namespace {
QColor colourOf(unsigned rgb) {
    // Takes a 0xRRGGBB value.
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}
} // namespace

SplashWindow::SplashWindow(Scheduler& scheduler)
    : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Logo"));
    setModal(true);
    const QSize size(twipsToPixelsX(kLogoWidth, *this), twipsToPixelsY(kLogoHeight, *this));
    setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
    // The classic round rectangle from (1, 1) to the full size with 40-pixel corner ellipses.
    QPainterPath outline;
    // Qt's rounded rectangle takes radii, so half the corner ellipse size is passed.
    outline.addRoundedRect(QRectF(1, 1, size.width() - 1, size.height() - 1), kLogoCorner / 2.0,
                           kLogoCorner / 2.0);
    // The mask is a polygon, so its corners are stepped in whole pixels.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    // Created last, once the window's size and position are set.
    logo_ = std::make_unique<Logo>(scheduler, *this);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(kLogoBackground));
    const int picture = twipsToPixelsX(kPictureSize, *this);
    const int pictureTop = twipsToPixelsY(kPictureTop, *this);
    // Both pictures share one size and one top, and differ only in their left edge.
    paintProgramIcon(painter,
                     QRectF(twipsToPixelsX(kGaugeLeft, *this), pictureTop, picture, picture));
    paintClockPicture(painter,
                      QRectF(twipsToPixelsX(kClockLeft, *this), pictureTop, picture, picture));
    for (const LogoText& label : logoTexts(programVersionLine())) {
        QFont font = mappedFont(QString::fromLatin1(label.face), label.points, label.bold);
        font.setItalic(label.italic);
        painter.setFont(font);
        painter.setPen(colourOf(label.colour));
        const QString text = QString::fromStdString(label.text);
        // A label with no width of its own is measured in pixels and converted to twips.
        const double width =
            label.width > 0 ? label.width
                            : painter.fontMetrics().horizontalAdvance(text) * twipsPerPixelX(*this);
        const QRect area = twipsToPixels(label.left, label.top, width, label.height, *this);
        // Measured labels get 2 more pixels on the right, and TextDontClip lets glyphs run past
        // the box.
        painter.drawText(area.adjusted(0, 0, label.width > 0 ? 0 : 2, 0),
                         (label.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop |
                             Qt::TextDontClip,
                         text);
    }
}

} // namespace korvane
