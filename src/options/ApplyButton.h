#pragma once
// The options dialog's Apply button: any change on a tab enables it, saving disables it.

#include "options/OptionsView.h"

#include <functional>
#include <memory>

namespace korvane {

class ApplyButton {
public:
    explicit ApplyButton(OptionsView& view) : view_(view) {}
    ApplyButton(const ApplyButton&) = delete;
    ApplyButton& operator=(const ApplyButton&) = delete;

    void set(bool enabled) {
        enabled_ = enabled;
        view_.setApplyEnabled(enabled);
    }
    bool enabled() const { return enabled_; }
    // A field's change handler that enables Apply; it does nothing once the dialog is
    // gone, since the view's fields may outlive it.
    std::function<void()> onChange() {
        return [alive = std::weak_ptr<ApplyButton*>(self_)] {
            if (const auto self = alive.lock())
                (*self)->set(true);
        };
    }

private:
    OptionsView& view_;
    bool enabled_ = false;
    std::shared_ptr<ApplyButton*> self_ = std::make_shared<ApplyButton*>(this);
};

} // namespace korvane
