/*
 * A test clipboard that returns `contents` as it is and replaces it whole on every set.
 */
#pragma once

#include "platform/Clipboard.h"

namespace korvane {

class FakeClipboard : public Clipboard {
public:
    std::string contents;
    std::string text() const override { return contents; }
    void setText(const std::string& text) override { contents = text; }
};

} // namespace korvane
