#include "gui/QtUpdateHost.h"

namespace korvane {

QtUpdateHost::~QtUpdateHost() {
    delete status_;
}

int QtUpdateHost::messageBox(const std::string& text, int style, const std::string& title) {
    return static_cast<int>(windows_.messageBox(text, MessageStyle::fromCode(style), title));
}

void QtUpdateHost::showStatus() {
    if (!status_)
        status_ = new UpdateStatusWindow;
    status_->show();
}

void QtUpdateHost::closeStatus() {
    if (status_)
        status_->close();
}

void QtUpdateHost::raised(UpdateEvent event) {
    if (onEvent)
        onEvent(event);
}

} // namespace korvane
