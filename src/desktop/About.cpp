/*
 * Supplies the About box's fixed texts and its actions: the mail link builds a mailto URL whose
 * subject is the title and version, and shows a message box when the opener refuses it, while the
 * other buttons hand off to the host's update check and close.
 */
#include "desktop/About.h"

#include <cctype>
#include <cstdio>

namespace korvane {

AboutTexts aboutTexts(const std::string& version) {
    return {"Korvane About ",
            "Korvane",
            version,
            "The Korvane program is designed to display various types of information about "
            "your computer system, including CPU, memory, and resource usage, battery charge "
            "status and level (if applicable), and disk usage.  The program can also "
            "synchronize your computer's clock.\n",
            "Comments and suggestions are welcome; please send them to:",
            "korvane@korvane.org",
            " Send an e-mail to Tallowmere ",
            "https://www.korvane.org",
            " Visit the Tallowmere web site "};
}

std::string mailtoUrl(const std::string& address, const std::string& subject) {
    std::string encoded;
    for (const unsigned char c : subject) {
        // Only the RFC 3986 unreserved characters pass unchanged; every other byte, UTF-8 bytes
        // included, becomes %XX, so a subject "A, B" is sent as A%2C%20B.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            // Four bytes hold '%', two hex digits and the terminator.
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return "mailto:" + address + "?subject=" + encoded;
}

About::About(UrlOpener& opener, Host host, const std::string& version)
    : opener_(opener), host_(std::move(host)), texts_(aboutTexts(version)) {}

void About::emailLinkClick() {
    if (!opener_.open(mailtoUrl(texts_.email, texts_.title + ", " + texts_.version)))
        host_.messageBox(kMailProblem, MessageStyle{}, texts_.title);
}

void About::webLinkClick() {
    opener_.open(texts_.web);
}

void About::cmdSysInfoClick() {
    host_.updateCheck();
}

void About::cmdOKClick() {
    host_.close();
}

} // namespace korvane
