#pragma once
// The splash screen, as the start-up shows it. Do-nothing defaults let a test implement
// only what it watches.

namespace korvane {

class SplashHandle {
public:
    virtual ~SplashHandle() = default;
    // Modal: returns once the splash screen has closed.
    virtual void showSplash() {}
};

} // namespace korvane
