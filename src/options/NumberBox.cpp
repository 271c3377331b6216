/*
 * Implements the numeric entry field over an abstract text box. keyPress filters typed keys.
 * focusEntered shows the bare number for editing, and focusLeft clamps it and shows it through the
 * picture pattern again. show writes the text and then runs textChanged itself, which raises
 * Change only when the number's value differs from lastReported_. Properties are kept as text
 * (value, limits, colours), round-trip through readProperties and writeProperties, and each setter
 * sets propertiesChanged_.
 */
#include "options/NumberBox.h"

#include "core/Conversions.h"

#include <charconv>
#include <stdexcept>

namespace korvane {

namespace {
// The shift mask of Ctrl alone; Ctrl held with Shift or Alt does not match it.
constexpr int kCtrl = 2;
} // namespace

NumberBox::NumberBox(NumberBoxView& view, Clipboard& clipboard, Scheduler& scheduler)
    : view_(view), clipboard_(clipboard), scheduler_(scheduler) {
    // Applies the default colours and right alignment, as used for the formatted display.
    view_.setColors(colorValue(backColor_), colorValue(foreColor_));
    view_.setRightAligned(true);
}

SanitisedNumber NumberBox::sanitise(const std::string& text) const {
    return sanitiseNumber(text, positiveOnly_);
}

std::string NumberBox::formatted(const std::string& text) const {
    return formatPicture(sanitise(text), format_, positiveOnly_);
}

// Shows a text as if it had been put into the text box, with the change it reports.
void NumberBox::show(const std::string& text) {
    view_.setText(text);
    // The view's setText reports nothing, so change detection is run here.
    textChanged();
}

void NumberBox::raiseChange() {
    if (Change)
        Change();
}

double NumberBox::value() const {
    const auto number = sanitise(view_.text());
    // Empty text gives 0; anything after the leading number is ignored.
    return number.text.empty() ? 0 : leadingNumber(number.text);
}

void NumberBox::setValue(const std::string& value) {
    const std::string text = formatted(value);
    // setValue always raises Change itself after showing the text. keptValue_ keeps the text as
    // given, not the formatted one, and that is what writeProperties stores.
    lastReported_ = text;
    show(text);
    raiseChange();
    keptValue_ = value;
    propertiesChanged_ = true;
}

void NumberBox::setValue(double value) {
    setValue(shortestText(value));
}

double NumberBox::MaxValue() const {
    return leadingNumber(maxValue_);
}
double NumberBox::MinValue() const {
    return leadingNumber(minValue_);
}

void NumberBox::setMaxValue(const std::string& value) {
    maxValue_ = sanitise(value).text;
    // A maximum below the minimum falls back to 999999.99: with the minimum at 0 and negatives
    // allowed, setMaxValue("-5") ends at 999999.99.
    if (MinValue() > MaxValue())
        maxValue_ = "999999.99";
    propertiesChanged_ = true;
    clampKeptValue();
}

void NumberBox::setMinValue(const std::string& value) {
    minValue_ = sanitise(value).text;
    // A minimum above the maximum is pulled down to the maximum.
    if (MaxValue() < MinValue())
        minValue_ = maxValue_;
    propertiesChanged_ = true;
    clampKeptValue();
}

void NumberBox::setUseMaxMinValues(bool use) {
    useMaxMinValues_ = use;
    propertiesChanged_ = true;
    clampKeptValue();
}

void NumberBox::clampKeptValue() {
    if (!useMaxMinValues_)
        return;
    const double kept = keptValue_.empty() ? 0 : leadingNumber(keptValue_);
    if (kept < MinValue())
        setValue(minValue_);
    // keptValue_ is read again because setValue(minValue_) may already have replaced it.
    if ((keptValue_.empty() ? 0 : leadingNumber(keptValue_)) > MaxValue())
        setValue(maxValue_);
}

void NumberBox::setFormat(const std::string& format) {
    format_ = format;
    maxTypedLength_ = korvane::maxTypedLength(format_);
    propertiesChanged_ = true;
}

void NumberBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    view_.setBoxEnabled(enabled);
    propertiesChanged_ = true;
}

void NumberBox::setPositiveOnly(bool positiveOnly) {
    positiveOnly_ = positiveOnly;
    propertiesChanged_ = true;
}

void NumberBox::setLocked(bool locked) {
    locked_ = locked;
    view_.setBoxLocked(locked);
    propertiesChanged_ = true;
}

std::uint32_t NumberBox::colorValue(const std::string& literal) {
    // Accepts a literal such as "&H00FFFFFF&" (hex after "&H", trailing '&' dropped) or plain
    // decimal such as "255". Empty digits, stray characters, or a value that does not fit 32 bits
    // all throw.
    std::string_view text = trimBlanks(literal);
    if (!text.empty() && text.back() == '&')
        text.remove_suffix(1);
    std::uint32_t color = 0;
    const bool hex = text.size() > 2 && (text[0] == '&') && (text[1] == 'H' || text[1] == 'h');
    const std::string_view digits = hex ? text.substr(2) : text;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), color, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("not a colour: \"" + literal + "\"");
    return color;
}

void NumberBox::setBackColor(const std::string& color) {
    // The colour is parsed before it is stored, so a throw leaves the stored colour unchanged.
    const std::uint32_t value = colorValue(color);
    backColor_ = color;
    view_.setColors(value, colorValue(foreColor_));
    propertiesChanged_ = true;
}

void NumberBox::setForeColor(const std::string& color) {
    const std::uint32_t value = colorValue(color);
    foreColor_ = color;
    view_.setColors(colorValue(backColor_), value);
    propertiesChanged_ = true;
}

bool NumberBox::allSelected() const {
    // An empty text with an empty selection counts as all selected.
    return view_.selectionLength() == static_cast<int>(view_.text().size());
}

bool NumberBox::full() const {
    // A limit of 0 means no limit; a fully selected text can still be typed over, since the key
    // replaces it.
    return maxTypedLength_ != 0 && static_cast<int>(view_.text().size()) >= maxTypedLength_ &&
           !allSelected();
}

void NumberBox::keyDown(int keyCode, int shift) {
    // Ctrl+C copies, Ctrl+X copies and clears, and Ctrl+V pastes the clipboard text through the
    // pattern and selects it.
    if (shift == kCtrl) {
        if (keyCode == 'C') {
            clipboard_.setText(view_.text());
        } else if (keyCode == 'X') {
            clipboard_.setText(view_.text());
            show("");
        } else if (keyCode == 'V') {
            show(formatted(clipboard_.text()));
            view_.select(0, static_cast<int>(view_.text().size()));
        }
    }
    // The handler gets every key, shortcuts included.
    if (KeyDown)
        KeyDown(keyCode, shift);
}

int NumberBox::keyPress(int keyAscii) {
    const auto passes = [&] {
        // While locked every key is refused, Backspace included.
        if (locked_)
            return false;
        if (keyAscii >= '0' && keyAscii <= '9')
            return !full();
        if (keyAscii == kBackspace)
            return true;
        if (keyAscii == '.') {
            // A point is accepted only when the pattern has decimals and the text has none yet, or
            // is wholly selected.
            if (full() || format_.find('.') == std::string::npos)
                return false;
            return view_.text().find('.') == std::string::npos || allSelected();
        }
        if (keyAscii == '-')
            return !full() && !positiveOnly_ && view_.selectionStart() == 0;
        return false;
    };
    if (!passes())
        return 0;
    // The handler sees only accepted keys.
    if (KeyPress)
        KeyPress(keyAscii);
    return keyAscii;
}

void NumberBox::keyUp(int keyCode, int shift) {
    if (KeyUp)
        KeyUp(keyCode, shift);
}

void NumberBox::textChanged() {
    const std::string text = view_.text();
    if (text == "txtNumber")
        return;
    const std::string number = sanitise(text).text;
    // Example: going from "1.5" to "1.50" updates lastReported_ but raises nothing, since both
    // values are 1.5.
    if (number == lastReported_)
        return;
    const double before = leadingNumber(lastReported_);
    lastReported_ = number;
    if (leadingNumber(number) != before)
        raiseChange();
}

void NumberBox::focusEntered() {
    if (locked_ || !enabled_) {
        view_.setRightAligned(true);
        return;
    }
    view_.setRightAligned(false);
    const std::string bare = sanitise(view_.text()).text;
    // lastReported_ is set before show, so the switch to the bare text raises no Change.
    lastReported_ = bare;
    show(bare);
    view_.select(0, static_cast<int>(bare.size()));
    scheduler_.doEvents();
    view_.setSunken(true);
}

void NumberBox::focusLeft() {
    if (locked_)
        return;
    std::string text = view_.text();
    if (useMaxMinValues_) {
        // With limits on, empty text becomes 0 and is then clamped: with limits 0 to 100, "150"
        // becomes "100" before formatting.
        if (sanitise(text).text.empty())
            text = "0";
        if (leadingNumber(sanitise(text).text) < MinValue())
            text = minValue_;
        if (leadingNumber(sanitise(text).text) > MaxValue())
            text = maxValue_;
    }
    show(formatted(text));
    scheduler_.doEvents();
    view_.setRightAligned(true);
}

void NumberBox::Refresh() {
    // Writes the same text again without reporting a change.
    view_.setText(view_.text());
}

void NumberBox::Highlight() {
    const std::string bare = sanitise(view_.text()).text;
    show(bare);
    view_.select(0, static_cast<int>(bare.size()));
    // Unlike focusEntered, raises Change.
    raiseChange();
}

void NumberBox::readProperties(const PropertyBag& bag) {
    const auto read = [&](const char* key, const std::string& defaultText) {
        const auto found = bag.find(key);
        return found == bag.end() ? defaultText : found->second;
    };
    const auto readBool = [&](const char* key, bool defaultValue) {
        return toBool(read(key, boolText(defaultValue))).value_or(defaultValue);
    };
    // The format is set first so maxTypedLength follows it. keptValue_ is assigned directly before
    // the limits, so the limit setters can clamp it. Missing keys and unreadable booleans take
    // their defaults, and a bad colour throws.
    setFormat(read("Format", kDefaultFormat));
    setEnabled(readBool("Enabled", true));
    setPositiveOnly(readBool("PositiveOnly", false));
    setBackColor(read("BackColor", "&H00FFFFFF&"));
    setForeColor(read("ForeColor", "&H00000000&"));
    keptValue_ = read("Value", "");
    setMaxValue(read("MaxValue", "999999.99"));
    setMinValue(read("MinValue", "0"));
    setUseMaxMinValues(readBool("UseMaxMinValues", false));
    setLocked(readBool("Locked", false));
    show(formatted(keptValue_));
    // The setters each marked the properties as changed; reading them is not a change.
    propertiesChanged_ = false;
}

void NumberBox::writeProperties(PropertyBag& bag) const {
    // Stores the value as last set, not the shown text.
    bag["Value"] = keptValue_;
    bag["MaxValue"] = maxValue_;
    bag["MinValue"] = minValue_;
    bag["UseMaxMinValues"] = boolText(useMaxMinValues_);
    bag["Format"] = format_;
    bag["Enabled"] = boolText(enabled_);
    bag["PositiveOnly"] = boolText(positiveOnly_);
    bag["BackColor"] = backColor_;
    bag["ForeColor"] = foreColor_;
    bag["Locked"] = boolText(locked_);
}

} // namespace korvane
