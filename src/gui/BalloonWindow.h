#pragma once
// One balloon on the screen: a rounded body drawn by the program (so it looks the same
// on every desktop) with an arrow pointing down, an icon, a bold title, the message
// and a close button with the tool tip "Close", and below the message a chart where
// the owner gives one. It never takes the focus and stays
// above other windows. Assistive technology reads its title as its name and its
// message as its description, an alert's as an alert.

#include "gui/BalloonPlacement.h"
#include "monitor/BalloonView.h"

#include <QPainterPath>
#include <QWidget>
#include <functional>

namespace korvane {

class BalloonWindow : public QWidget {
    Q_OBJECT
public:
    BalloonWindow(const BalloonLook& look, const BalloonContent& content);

    void setMessage(const std::string& message); // lines joined by CR LF
    void setChart(const std::optional<BalloonChart>& chart);
    // Where the chart's lines are drawn, in the window; empty without a chart.
    QRect chartRect() const;
    QRect closeButtonRect() const;
    bool isAlert() const { return alert_; }

    // The user clicked the close button.
    std::function<void()> closeClicked;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layOut();
    QPainterPath outline() const;
    void paintChart(QPainter& painter) const;
    QRect bodyRect() const { return QRect(0, 0, width(), height() - kBalloonArrowHeight); }

    QFont titleFont_;
    QFont messageFont_;
    QString title_;
    QString message_;
    std::optional<BalloonChart> chart_;
    bool hasIcon_;
    bool hasCloseButton_;
    bool alert_;
    QPoint tip_;
    int arrowX_ = 0;
    int titleHeight_ = 0;
    int messageHeight_ = 0;
};

} // namespace korvane
