#pragma once
// The About box: a fixed dialog laid out in twips around the About logic.

#include "desktop/About.h"

#include <QDialog>
#include <memory>

namespace korvane {

class AboutWindow : public QDialog {
public:
    // `host.close` is filled in by the window itself.
    AboutWindow(UrlOpener& opener, About::Host host);
    About& about() { return *about_; }

protected:
    void reject() override { about_->cmdOKClick(); }

private:
    std::unique_ptr<About> about_;
};

} // namespace korvane
