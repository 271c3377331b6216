#pragma once
// The quick popup on Qt: a frameless panel that shows without taking the focus and
// stays above other windows; it paints its frame strips, bevel and text itself and
// deletes itself when it closes. Assistive technology reads it as a tool tip whose
// description is its lines.

#include "monitor/Popup.h"
#include "monitor/PopupView.h"

#include <QFont>
#include <QWidget>

namespace korvane {

class PopupWindow : public QWidget, public PopupView {
    Q_OBJECT
public:
    explicit PopupWindow(TrayContext context);

    Popup& popup() { return popup_; }
    const QString& text() const { return text_; }

    void setText(const std::string& text) override;
    TwipsPoint textSize() const override;
    void fitLayout(const PopupLayout& layout) override;
    void moveTo(Point topLeft) override;
    void showWithoutActivating() override;
    void hidePanel() override;
    void closeWindow() override;

signals:
    // Shown (true) or hidden (false), closing included.
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int px(double twips) const;
    QRect pixelRect(const TwipsRect& rect) const;

    QFont font_;
    QString text_;
    PopupLayout layout_;
    Popup popup_;
};

} // namespace korvane
