#pragma once

#include <string>

namespace korvane {

// The desktop's clipboard, as text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace korvane
