#pragma once
// The numeric entry field: a one-line text field that takes only a number, shows it
// through a picture pattern while it does not have the focus and bare for editing
// while it has, and can keep it between a minimum and a maximum.

#include "options/NumberPicture.h"
#include "platform/Clipboard.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace korvane {

// The text box the field draws through.
class NumberBoxView {
public:
    virtual ~NumberBoxView() = default;
    virtual std::string text() const = 0;
    // Shows `text` without reporting a text change back.
    virtual void setText(const std::string& text) = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual void select(int start, int length) = 0;
    virtual void setRightAligned(bool right) = 0;
    virtual void setBoxEnabled(bool enabled) = 0;
    virtual void setBoxLocked(bool locked) = 0;
    // Colours as 0x00BBGGRR.
    virtual void setColors(std::uint32_t back, std::uint32_t fore) = 0;
    virtual void setSunken(bool sunken) = 0;
};

// Stored properties of a control, by key.
using PropertyBag = std::map<std::string, std::string>;

class NumberBox {
public:
    static constexpr int kBackspace = 8;
    static constexpr const char* kDefaultFormat = "###,##0.00;(##,###.00)";

    NumberBox(NumberBoxView& view, Clipboard& clipboard, Scheduler& scheduler);

    std::function<void()> Change;
    // Key events of the text box, passed on with their arguments by reference.
    std::function<void(int& keyCode, int& shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int& keyCode, int& shift)> KeyUp;

    // The shown number (0 when empty).
    double value() const;
    void setValue(const std::string& value);
    void setValue(double value);
    double MaxValue() const;
    void setMaxValue(const std::string& value);
    double MinValue() const;
    void setMinValue(const std::string& value);
    bool UseMaxMinValues() const { return useMaxMinValues_; }
    void setUseMaxMinValues(bool use);
    const std::string& Format() const { return format_; }
    void setFormat(const std::string& format);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool PositiveOnly() const { return positiveOnly_; }
    void setPositiveOnly(bool positiveOnly);
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    const std::string& BackColor() const { return backColor_; }
    // Throws std::invalid_argument when the text is no colour literal ("&H00FFFFFF&").
    void setBackColor(const std::string& color);
    const std::string& ForeColor() const { return foreColor_; }
    void setForeColor(const std::string& color);
    int maxTypedLength() const { return maxTypedLength_; }
    bool propertiesChanged() const { return propertiesChanged_; }

    // The view's events.
    void keyDown(int keyCode, int shift); // shift: 1 Shift, 2 Ctrl, 4 Alt
    // Returns the key to type, or 0 when the field refuses it.
    int keyPress(int keyAscii);
    void keyUp(int keyCode, int shift);
    void textChanged();
    void focusEntered();
    void focusLeft();

    void Refresh();
    void Highlight();

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    // Text of a colour literal as 0x00BBGGRR.
    static std::uint32_t colorValue(const std::string& literal);

private:
    SanitisedNumber sanitise(const std::string& text) const;
    std::string formatted(const std::string& text) const;
    void show(const std::string& text);
    void clampKeptValue();
    bool allSelected() const;
    bool full() const;
    void raiseChange();

    NumberBoxView& view_;
    Clipboard& clipboard_;
    Scheduler& scheduler_;

    std::string keptValue_;
    std::string maxValue_ = "999999.99";
    std::string minValue_ = "0";
    bool useMaxMinValues_ = false;
    std::string format_ = kDefaultFormat;
    bool enabled_ = true;
    bool positiveOnly_ = false;
    std::string backColor_ = "&H00FFFFFF&";
    std::string foreColor_ = "&H00000000&";
    bool locked_ = false;
    int maxTypedLength_ = 10;
    std::string lastReported_;
    bool propertiesChanged_ = false;
};

} // namespace korvane
