/*
 * Lists the splash screen's labels with their twip positions and fonts, and closes it by a
 * three-second timer: unload disables the timer and tells the view to close, and the unloaded_
 * flag makes any later tick or call do nothing.
 */
#include "desktop/Logo.h"

namespace korvane {

std::vector<LogoText> logoTexts(const std::string& version) {
    return {
        {"Korvane", 300, 240, 3375, 495, "Times New Roman", 18, false, true, 0x000000, true},
        {"Monitor", 1440, 960, 0, 495, "Times New Roman", 18, false, true, 0x000000, false},
        {version, 1500, 1920, 975, 255, "MS Sans Serif", 8.25, false, false, 0x000000, true},
        {"\u00AETallowmere Software", 0, 2160, 4005, 255, "MS Sans Serif", 9.75, false, false,
         0x000000, true},
        {"PLEASE WAIT...Setting up display data", 135, 2640, 3735, 285, "MS Sans Serif", 8.25, true,
         false, 0xFFFF80, true},
    };
}

Logo::Logo(Scheduler& scheduler, LogoView& view) : view_(view), timer1_(scheduler.createTimer()) {
    timer1_->setInterval(3000);
    timer1_->onTick([this] { unload(); });
    timer1_->setEnabled(true);
}

void Logo::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    timer1_->setEnabled(false);
    view_.closeLogo();
}

} // namespace korvane
