#pragma once
// The About box, as the tray menu opens it and the exit closes it. Do-nothing defaults
// let a test implement only what it watches.

namespace korvane {

class AboutHandle {
public:
    virtual ~AboutHandle() = default;
    virtual void showAbout() {}
    virtual void unloadAbout() {}
};

} // namespace korvane
