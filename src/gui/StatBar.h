#pragma once
// A per-cent bar painted by the program itself, so that no widget style changes its
// colours: a smooth fill whose colour runs from the start colour at the left end to
// the end colour at the right end, and the figure followed by "%" (or a text of the
// owner's) in the middle. Assistive technology reads it as a progress bar
// (gui/AccessibleBar), told of each change of its figure and text.

#include <QColor>
#include <QWidget>
#include <cstdint>

namespace korvane {

// A colour given as the classic 0x00BBGGRR number.
inline QColor classicColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

class StatBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximum = 100;

    explicit StatBar(QWidget* parent = nullptr);

    void setValue(int percent); // kept within 0 to 100
    int value() const { return value_; }
    void setColours(const QColor& start, const QColor& end);
    // Written in place of the per cent; empty for the per cent.
    void setText(const QString& text);
    QString text() const { return text_; }
    // What the bar shows: the owner's text, else the per cent.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tellAssistiveTechnology(bool valueChanged, const QString& shownBefore);

    int value_ = 0;
    QColor start_;
    QColor end_;
    QString text_;
};

} // namespace korvane
