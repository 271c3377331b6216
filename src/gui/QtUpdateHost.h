#pragma once
// What the update check reaches of the program on Qt: the program's message box, the
// download notice, and the composition root, which hears its events.

#include "gui/UpdateStatusWindow.h"
#include "state/MessageBoxes.h"
#include "update/UpdateHost.h"

#include <QPointer>
#include <functional>

namespace korvane {

class QtUpdateHost : public UpdateHost {
public:
    explicit QtUpdateHost(MessageBoxes& messages) : messages_(messages) {}
    ~QtUpdateHost() override;

    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override;
    void showStatus(std::function<void()> cancel) override;
    void showProgress(std::uint64_t received) override;
    void closeStatus() override;
    void raised(UpdateEvent event) override;

    std::function<void(UpdateEvent)> onEvent;

private:
    MessageBoxes& messages_;
    QPointer<UpdateStatusWindow> status_;
};

} // namespace korvane
