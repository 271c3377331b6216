#pragma once
// The About box: the program's title, version and description, a mail link that opens
// the user's mail program with the recipient and subject filled in, a web link, and
// the update check of the tray menu.

#include "core/MessageStyle.h"
#include "platform/UrlOpener.h"

#include <functional>
#include <string>

namespace korvane {

struct AboutTexts {
    std::string caption, title, version, description, disclaimer;
    std::string email, emailTip, web, webTip;
};

AboutTexts aboutTexts(const std::string& version);
// mailto: URL with the subject percent-encoded.
std::string mailtoUrl(const std::string& address, const std::string& subject);

inline constexpr const char* kMailProblem =
    "A problem has occurred while trying to send an e-mail.";

class About {
public:
    struct Host {
        // The program's message box (text, style, title).
        std::function<MessageAnswer(const std::string&, MessageStyle, const std::string&)>
            messageBox;
        // The tray menu's "Check for new version".
        std::function<void()> updateCheck;
        std::function<void()> close;
    };

    About(UrlOpener& opener, Host host, const std::string& version);
    const AboutTexts& texts() const { return texts_; }

    void emailLinkClick();
    void webLinkClick();
    void cmdSysInfoClick();
    void cmdOKClick();

private:
    UrlOpener& opener_;
    Host host_;
    AboutTexts texts_;
};

} // namespace korvane
