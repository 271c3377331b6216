#pragma once

#include "platform/UrlOpener.h"

namespace korvane {

// The desktop's handler for the URL's scheme (xdg-open on Linux desktops).
class QtUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

} // namespace korvane
