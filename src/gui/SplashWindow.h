#pragma once
// The splash screen: a magenta card with rounded corners (a window mask), centred on the
// screen, shown modally until its timer closes it.

#include "desktop/Logo.h"

#include <QDialog>
#include <memory>

namespace korvane {

class SplashWindow : public QDialog, public LogoView {
public:
    explicit SplashWindow(Scheduler& scheduler);
    void closeLogo() override { accept(); }
    Logo& logo() { return *logo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Logo> logo_;
};

} // namespace korvane
