#pragma once
// What the update check reaches outside itself: the program's message box, the
// download notice, and the host that hears its events.

#include "core/MessageStyle.h"
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// In the order they are declared to hosts. TestFailed is never raised: a failed check
// is told by message when messages are on.
enum class UpdateEvent {
    TestCompleted,
    TestFailed,
    DownloadStarted,
    DownloadFailed,
    UpdateStarted,
    UpdateCanceled
};

class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    // The program's message box; returns the button that closed it.
    virtual MessageAnswer messageBox(const std::string& text, MessageStyle style,
                                     const std::string& title) = 0;
    // The download notice, not modal; its Cancel button calls `cancel`.
    virtual void showStatus(std::function<void()> cancel) = 0;
    // The bytes of the installer received so far, shown on the notice.
    virtual void showProgress(std::uint64_t received) = 0;
    virtual void closeStatus() = 0;
    // The host ends the program on UpdateStarted, so the installer can replace it.
    virtual void raised(UpdateEvent event) = 0;
};

} // namespace korvane
