/*
 * Records each URL it is asked to open and answers `succeeds`, true unless a test sets it.
 */
#pragma once

#include "platform/UrlOpener.h"

#include <vector>

namespace korvane {

class FakeUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool succeeds = true;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return succeeds;
    }
};

} // namespace korvane
