/*
 * Checks the version line, the start-up logo and the About box. The logo closes itself once, three
 * seconds after it is created, on a virtual clock. About builds its texts from the version line
 * and opens mail and web links through a URL opener. It reports a failed mail link, and hands the
 * update check and closing to its Host callbacks.
 */
#include "desktop/About.h"
#include "desktop/Logo.h"
#include "desktop/ProgramVersion.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProgramVersionTest, MajorDotMinor) {
    EXPECT_EQ(versionLine(3, 3), "Version 3.3");
    EXPECT_EQ(versionLine(1, 0), "Version 1.0");
    // The minor number is printed as is, not padded, so 12 gives "2.12".
    EXPECT_EQ(versionLine(2, 12), "Version 2.12");
    EXPECT_EQ(programVersionLine(), versionLine(KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR));
}

// Counts how often the logo asks its view to close.
class ClosingLogo : public LogoView {
public:
    int closes = 0;
    void closeLogo() override { ++closes; }
};

TEST(LogoTest, ClosesThreeSecondsAfterShowing) {
    VirtualScheduler scheduler;
    ClosingLogo view;
    Logo logo(scheduler, view);
    // After 2999 ms nothing has happened. The 3000th millisecond closes the logo, unloads it and
    // stops its timer, so a further 6000 ms brings no second close.
    scheduler.advance(2999);
    EXPECT_EQ(view.closes, 0);
    scheduler.advance(1);
    EXPECT_EQ(view.closes, 1);
    EXPECT_TRUE(logo.unloaded());
    EXPECT_FALSE(logo.Timer1().enabled());
    scheduler.advance(6000);
    EXPECT_EQ(view.closes, 1);
}

TEST(LogoTest, LabelsCarryTheVersionAndTheNotice) {
    // Five labels in a fixed order, with the given version line third and a notice starting with
    // the registered sign fourth.
    const auto texts = logoTexts("Version 3.3");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, "Korvane");
    EXPECT_EQ(texts[1].text, "Monitor");
    EXPECT_EQ(texts[2].text, "Version 3.3");
    EXPECT_TRUE(texts[3].text.starts_with("\u00AE"));
    EXPECT_EQ(texts[4].text, "PLEASE WAIT...Setting up display data");
    EXPECT_EQ(texts[4].colour, 0xFFFF80u);
}

class AboutTest : public testing::Test {
protected:
    FakeUrlOpener opener;
    std::vector<std::string> calls;
    // The Host records each message as its title, the style code and the text, and always answers
    // Ok. The other two callbacks record the update check and the close.
    About about{
        opener,
        About::Host{[this](const std::string& text, MessageStyle style, const std::string& title) {
                        calls.push_back(title + " " + std::to_string(style.code()) + ": " + text);
                        return MessageAnswer::Ok;
                    },
                    [this] { calls.push_back("update check"); },
                    [this] { calls.push_back("close"); }},
        "Version 3.3"};
};

TEST_F(AboutTest, Texts) {
    const AboutTexts& texts = about.texts();
    EXPECT_EQ(texts.caption, "Korvane About ");
    EXPECT_EQ(texts.title, "Korvane");
    EXPECT_EQ(texts.version, "Version 3.3");
    EXPECT_TRUE(texts.description.starts_with("The Korvane program is designed to display"));
    EXPECT_TRUE(texts.description.ends_with("synchronize your computer's clock.\n"));
    EXPECT_EQ(texts.emailTip, " Send an e-mail to Tallowmere ");
    EXPECT_EQ(texts.webTip, " Visit the Tallowmere web site ");
}

TEST_F(AboutTest, MailLinkOpensAMessageWithRecipientAndSubject) {
    // The subject is percent-encoded, a comma becoming %2C and a space %20, and a successful open
    // shows no message.
    about.emailLinkClick();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], "mailto:korvane@korvane.org?subject=Korvane%2C%20Version%203.3");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AboutTest, MailProgramMissingIsReported) {
    opener.succeeds = false;
    // A failed open raises one message with style code 0 under the program title.
    about.emailLinkClick();
    EXPECT_EQ(calls, std::vector<std::string>{
                         "Korvane 0: A problem has occurred while trying to send an e-mail."});
}

TEST_F(AboutTest, WebLinkUpdateCheckAndOk) {
    // The web link opens the site, the system-info button runs the update check and OK closes, in
    // that order.
    about.webLinkClick();
    about.cmdSysInfoClick();
    about.cmdOKClick();
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://www.korvane.org"});
    EXPECT_EQ(calls, (std::vector<std::string>{"update check", "close"}));
}

} // namespace
} // namespace korvane
