/*
 * Draws and places a single balloon. The constructor turns the content into fonts, texts and a tip
 * in pixels. layOut then sizes the body from the text metrics, asks placeBalloon for the window
 * and arrow, and cuts the window's mask from outline(). setMessage and setChart each repeat the
 * layout, so the size, place and mask follow the content. paintEvent draws the same outline, the
 * texts, the optional chart and the close button with the heights layOut stored, while mouse and
 * tool-tip events on the close button lead to closeClicked and a "Close" tip.
 */
#include "gui/BalloonWindow.h"

#include "gui/Fonts.h"
#include "gui/StatBar.h"
#include "gui/TrayNeighbours.h"
#include "gui/Twips.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace korvane {

namespace {
constexpr int kPadding = 8;
constexpr int kIconSize = 16;
constexpr int kCloseSize = 12;
constexpr int kChartWidth = 200;
constexpr int kChartHeight = 48;
const QColor kBody(255, 255, 225);

QFont fontOf(const FontSpec& spec) {
    return mappedFont(QString::fromStdString(spec.family), spec.points, spec.bold);
}

QString lines(const std::string& text) {
    // CR LF becomes LF so measuring and drawing break each line once; a lone CR is left as it is.
    return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QPoint tipInPixels(TwipsPoint tip) {
    // The tip is converted with the primary screen's ratio, whichever screen it lands on; at 15
    // twips per pixel, 18000 twips become 1200 pixels.
    const QScreen& screen = *QGuiApplication::primaryScreen();
    return QPoint(static_cast<int>(std::lround(tip.x / twipsPerPixelX(screen))),
                  static_cast<int>(std::lround(tip.y / twipsPerPixelY(screen))));
}

QRect availableAt(QPoint point) {
    // This falls back to the primary screen when the point lies on no screen.
    const QScreen* screen = QGuiApplication::screenAt(point);
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}
} // namespace

BalloonWindow::BalloonWindow(const BalloonLook& look, const BalloonContent& content)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      titleFont_(fontOf(look.title)), messageFont_(fontOf(look.message)),
      title_(lines(content.title)), message_(lines(content.message)), chart_(content.chart),
      hasIcon_(content.icon != 0), hasCloseButton_(content.closeButton), alert_(content.alert),
      tip_(tipInPixels(content.tip)) {
    // Shown without activation, the balloon leaves the focus with the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(title_); // names the balloon for tools that list windows
    setAccessibleDescription(message_);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The geometry and mask are set before the first show.
    layOut();
}

void BalloonWindow::setMessage(const std::string& message) {
    message_ = lines(message);
    setAccessibleDescription(message_);
    layOut();
    update();
}

void BalloonWindow::setChart(const std::optional<BalloonChart>& chart) {
    // An unchanged chart costs no relayout or repaint.
    if (chart == chart_)
        return;
    chart_ = chart;
    layOut();
    update();
}

QRect BalloonWindow::chartRect() const {
    if (!chart_)
        return {};
    // This follows the same vertical order layOut adds up: padding, title row, half padding,
    // message, half padding, then the chart. It relies on the heights from the last layOut.
    return QRect(kPadding, kPadding + titleHeight_ + kPadding / 2 + messageHeight_ + kPadding / 2,
                 kChartWidth, kChartHeight);
}

// Sizes the body to its texts, places it at the tip and cuts the window to its shape,
// so no compositor is needed for the rounded corners.
void BalloonWindow::layOut() {
    const QFontMetrics titleMetrics(titleFont_);
    const QFontMetrics messageMetrics(messageFont_);
    // The 2000-pixel box only serves to measure; with no wrap flag, lines break only at newlines,
    // so the width is that of the widest line.
    const QRect titleBox = titleMetrics.boundingRect(QRect(0, 0, 2000, 2000), 0, title_);
    const QRect messageBox = messageMetrics.boundingRect(QRect(0, 0, 2000, 2000), 0, message_);
    const int iconWidth = hasIcon_ ? kIconSize + kPadding / 2 : 0;
    const int closeWidth = hasCloseButton_ ? kCloseSize + kPadding : 0;
    // The title row holds the icon, the title and the close button side by side, and the message
    // runs below it alone.
    int contentWidth = std::max(iconWidth + titleBox.width() + closeWidth, messageBox.width());
    // The title row is as tall as its tallest part, and the close part counts with its padding, so
    // with a close button the row is at least 20 pixels tall.
    titleHeight_ = std::max({titleBox.height(), hasIcon_ ? kIconSize : 0, closeWidth});
    messageHeight_ = messageBox.height();
    int height = kPadding * 2 + titleHeight_ + kPadding / 2 + messageHeight_;
    if (chart_) {
        const QString caption = QString::fromStdString(chart_->caption);
        // The chart and its caption widen the body when they need more room than the texts.
        contentWidth =
            std::max({contentWidth, kChartWidth, messageMetrics.boundingRect(caption).width()});
        // The caption below the chart takes one line of the message font.
        height += kPadding / 2 + kChartHeight + kPadding / 2 + messageMetrics.height();
    }
    const int width = kPadding * 2 + contentWidth;

    // The place is taken on the screen under the tip.
    const BalloonGeometry geometry = placeBalloon(QSize(width, height), tip_, availableAt(tip_));
    arrowX_ = geometry.arrowX;
    setGeometry(geometry.window);

    // The mask is the outline's polygon in whole pixels; without it the square window would show
    // around the corners and the arrow.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

// The rounded body and the arrow below it, as one closed line.
QPainterPath BalloonWindow::outline() const {
    QPainterPath body;
    body.addRoundedRect(QRectF(bodyRect()), kBalloonRadius, kBalloonRadius);
    // A QRect's bottom is its top plus height minus one, so the arrow's base overlaps the body's
    // last row and its tip lands on the window's last row.
    const qreal base = bodyRect().bottom();
    QPainterPath arrow;
    arrow.addPolygon(QPolygonF({QPointF(arrowX_ - kBalloonArrowWidth / 2.0, base),
                                QPointF(arrowX_, base + kBalloonArrowHeight),
                                QPointF(arrowX_ + kBalloonArrowWidth / 2.0, base)}));
    // The union forms one outline, so the stroke does not draw a line between the body and the
    // arrow.
    return body.united(arrow);
}

QRect BalloonWindow::closeButtonRect() const {
    // The button sits in the top right corner inside the padding, within the title row.
    return QRect(width() - kPadding - kCloseSize, kPadding, kCloseSize, kCloseSize);
}

void BalloonWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kBody);
    painter.drawPath(outline());
    // Antialiasing stays off for the icon and the texts.
    painter.setRenderHint(QPainter::Antialiasing, false);

    int x = kPadding;
    if (hasIcon_) {
        const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
        painter.drawPixmap(x, kPadding, icon.pixmap(kIconSize, kIconSize));
        // The title starts after the icon by the same offset layOut allowed for it.
        x += kIconSize + kPadding / 2;
    }
    painter.setPen(Qt::black);
    painter.setFont(titleFont_);
    painter.drawText(QRect(x, kPadding, width() - x, titleHeight_), Qt::AlignLeft | Qt::AlignTop,
                     title_);
    painter.setFont(messageFont_);
    painter.drawText(QRect(kPadding, kPadding + titleHeight_ + kPadding / 2, width(), height()),
                     Qt::AlignLeft | Qt::AlignTop, message_);

    if (chart_)
        paintChart(painter);

    if (hasCloseButton_) {
        const QRect close = closeButtonRect();
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setRenderHint(QPainter::Antialiasing);
        // Half-pixel insets keep the 1.5-pixel stroke inside the 12-pixel button.
        painter.drawRoundedRect(QRectF(close).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        // The cross sits 3.5 pixels inside the button's edges, spanning a 5-pixel square.
        const QRectF cross = QRectF(close).adjusted(3.5, 3.5, -3.5, -3.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

// The figures as a line across the chart at the times they were read, now at the right,
// each stretch coloured as the bar at its share: from the bar's start colour at 0 to its
// end colour at 100. Points read far apart stand alone: nothing is drawn where nothing
// was read.
void BalloonWindow::paintChart(QPainter& painter) const {
    const QRect area = chartRect();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::white);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QRectF plot = QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor start = classicColour(chart_->colours.start);
    const QColor end = classicColour(chart_->colours.end);
    const auto colourAt = [&](std::size_t index) {
        // A point without a share takes share 0, and shares are clamped to 0 to 100; share 50
        // gives the colour halfway between the start and end colours.
        const double share =
            std::clamp<int>(index < chart_->shares.size() ? chart_->shares[index] : 0, 0, 100) /
            100.0;
        return QColor::fromRgbF(start.redF() + (end.redF() - start.redF()) * share,
                                start.greenF() + (end.greenF() - start.greenF()) * share,
                                start.blueF() + (end.blueF() - start.blueF()) * share);
    };
    // A zero or negative span counts as 1 ms, so the divisions by span stay defined.
    const double span = std::max(1, chart_->spanMs);
    // Only as many points as both lists hold are drawn.
    const std::size_t count = std::min(chart_->percents.size(), chart_->agesMs.size());
    const auto pointAt = [&](std::size_t i) {
        const double percent = std::clamp<int>(chart_->percents[i], 0, 100);
        const double age = std::clamp<double>(chart_->agesMs[i], 0, span);
        // Age 0 is the right edge and the whole span the left: with a span of 60000, an age of
        // 15000 sits a quarter of the width in from the right. 100 percent is the top.
        return QPointF(plot.right() - plot.width() * age / span,
                       plot.bottom() - plot.height() * percent / 100.0);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < count; ++i) {
        // A point joins the one before it when the earlier point's age exceeds its own by at most
        // kChartGapMs.
        const bool joined = i > 0 && chart_->agesMs[i - 1] - chart_->agesMs[i] <= kChartGapMs;
        const bool joinedNext =
            i + 1 < count && chart_->agesMs[i] - chart_->agesMs[i + 1] <= kChartGapMs;
        painter.setPen(QPen(colourAt(i), 1.5, Qt::SolidLine, Qt::RoundCap));
        // Each joined stretch is drawn once, from the point before, in this point's colour. A
        // point joined on neither side is drawn alone so it still shows.
        if (joined)
            painter.drawLine(pointAt(i - 1), pointAt(i));
        else if (!joinedNext)
            painter.drawPoint(pointAt(i));
    }
    painter.setPen(Qt::black);
    painter.setFont(messageFont_);
    // The caption goes half a padding below the chart, matching the room layOut added.
    painter.drawText(QRect(area.left(), area.bottom() + kPadding / 2, width(), height()),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(chart_->caption));
}

bool BalloonWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // A tip shows only over the close button; anywhere else any tip showing is hidden.
        if (hasCloseButton_ && closeButtonRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Close"), this);
        else
            QToolTip::hideText();
        // The tool-tip event counts as handled either way, so QWidget does not show a tip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}

void BalloonWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the button acts, and only when the owner has set
    // closeClicked.
    if (event->button() == Qt::LeftButton && hasCloseButton_ &&
        closeButtonRect().contains(event->position().toPoint()) && closeClicked)
        closeClicked();
}

// An alert shown while the quick popup is open stands beside it.
void BalloonWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (alert_)
        standBesideTrayNeighbour(*this);
}

} // namespace korvane
