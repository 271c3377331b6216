#pragma once

#include <string>

namespace korvane {

// Hands a URL to the desktop: the default browser for web pages, the user's mail
// program for mailto: links.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when no program took the URL.
    virtual bool open(const std::string& url) = 0;
};

} // namespace korvane
