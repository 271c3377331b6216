#pragma once

#include "platform/Clipboard.h"

namespace korvane {

// The desktop clipboard through Qt.
class QtClipboard : public Clipboard {
public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

} // namespace korvane
