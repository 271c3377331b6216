/*
 * Passes the update check's message boxes, status window and events on to the program. There is
 * one status window, made on the first showStatus and reused after that.
 */
#include "gui/QtUpdateHost.h"

namespace korvane {

QtUpdateHost::~QtUpdateHost() {
    // The QPointer is null if the window is already gone, so the delete then does nothing.
    delete status_;
}

MessageAnswer QtUpdateHost::messageBox(const std::string& text, MessageStyle style,
                                       const std::string& title) {
    return messages_.messageBox(text, style, title);
}

void QtUpdateHost::showStatus(std::function<void()> cancel) {
    if (!status_)
        status_ = new UpdateStatusWindow;
    status_->setCancel(std::move(cancel));
    // Each showing starts the count from zero again.
    status_->showProgress(0);
    status_->show();
}

void QtUpdateHost::showProgress(std::uint64_t received) {
    if (status_)
        status_->showProgress(received);
}

void QtUpdateHost::closeStatus() {
    if (!status_)
        return;
    // The cancel callback is dropped before the window closes.
    status_->setCancel({});
    status_->close();
}

void QtUpdateHost::raised(UpdateEvent event) {
    if (onEvent)
        onEvent(event);
}

} // namespace korvane
