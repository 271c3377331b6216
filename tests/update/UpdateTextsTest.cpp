/*
 * Checks the free helpers behind the update check by calling each one with literal inputs against
 * tables of expected outputs. The helpers cover comparing version texts, naming the running
 * version, building update file addresses, accepting only https, shortening a folder to a manual
 * download site, wording the update messages and matching a trusted comment. No state is shared
 * between the tests.
 */
#include "console/CommandLine.h"
#include "desktop/ProgramVersion.h"
#include "update/TrustedComment.h"
#include "update/UpdateLocation.h"
#include "update/UpdateMessages.h"
#include "update/UpdateVersion.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(UpdateVersion, ComparesNumbersPartByPart) {
    struct Case {
        const char* fetched;
        const char* running;
        bool newer;
    };
    // Parts compare as numbers, so "3.10" is newer than "3.3", and "3.3.0" equals "3.3". Trailing
    // spaces, tabs and line ends are ignored, but a leading space or "v" is not. Empty parts, a
    // trailing dot, a negative part, an empty text, "100000.00" and "1234.5678" all count as not
    // newer.
    const Case cases[] = {
        {"4.0", "3.3", true},      {"3.3", "3.3", false},       {"3.10", "3.3", true},
        {"3.2", "3.10", false},    {"3.3.1", "3.3", true},      {"4", "3.9", true},
        {"3.3.0", "3.3", false},   {"03.4", "3.3", true},       {"3.3 ", "3.3", false},
        {"3.4\n", "3.3", true},    {"4.0\r\n", "3.3", true},    {"4.0 \t\r\n", "3.3", true},
        {"3.3\r\n", "3.3", false}, {" 4.0", "3.3", false},      {"12345678\n", "3.3", true},
        {"\r\n", "3.3", false},    {"v4.0", "3.3", false},      {"4..0", "3.3", false},
        {".4", "3.3", false},      {"4.", "3.3", false},        {"4.-1", "3.3", false},
        {"12345678", "3.3", true}, {"100000.00", "3.3", false}, {"1234.5678", "3.3", false},
        {"*Error*", "3.3", false}, {"", "3.3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNewerVersion(c.fetched, c.running), c.newer) << c.fetched << " / " << c.running;
}

TEST(UpdateVersion, RunningVersionIsMajorDotMinor) {
    // The running version is built only from the major and minor build macros, so it always has
    // exactly two parts.
    EXPECT_EQ(runningVersion(),
              std::to_string(KORVANE_VERSION_MAJOR) + "." + std::to_string(KORVANE_VERSION_MINOR));
}

// One version: --version, the About box and the update check name the same.
TEST(UpdateVersion, EveryPlaceNamesTheSameVersion) {
    EXPECT_EQ(versionText(), "Korvane " + runningVersion());
    EXPECT_EQ(programVersionLine(), "Version " + runningVersion());
}

TEST(UpdateLocation, BuildsLowerCaseAddressesWithoutSpaces) {
    struct Case {
        const char* folder;
        const char* file;
        const char* url;
    };
    // Letters are lower-cased, and every space is removed from both parts. Exactly one slash joins
    // folder and file, whether or not the folder ends in one, and no scheme is added.
    const Case cases[] = {
        {"Example Host/Downloads/", "Korvane.ver", "examplehost/downloads/korvane.ver"},
        {"https://Mirror.example/Korvane", "korvane.4.0.msg",
         "https://mirror.example/korvane/korvane.4.0.msg"},
        {"https://a.example/x y/", "My File", "https://a.example/xy/myfile"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(updateFileUrl(c.folder, c.file), c.url);
}

// The scheme match ignores case but needs both slashes, so "https:/a.example" fails.
TEST(UpdateLocation, FetchesOnlyHttps) {
    for (const char* url : {"https://a.example/x", "HTTPS://a.example/x"})
        EXPECT_TRUE(isHttpsUrl(url)) << url;
    for (const char* url : {"http://a.example/x", "ftp://a.example/x", "a.example/x",
                            "file:///etc/passwd", "https:/a.example", ""})
        EXPECT_FALSE(isHttpsUrl(url)) << url;
}

TEST(UpdateLocation, ManualSiteDropsSchemeAndCutsAfterDotCom) {
    struct Case {
        const char* folder;
        const char* site;
    };
    // The scheme is stripped. The text is cut right after the first ".com", ignoring case, even
    // when it follows "//". A folder with no ".com" keeps its whole path.
    const Case cases[] = {
        {"https://www.korvane.org/downloads", "www.korvane.org/downloads"},
        {"https://www.Example.COM/downloads/", "www.Example.COM"},
        {"example.com/files", "example.com"},
        {"http://a.example//b.com/c", "a.example//b.com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manualDownloadSite(c.folder), c.site) << c.folder;
}

// Lines end in CRLF, and the heading and rule appear only when the notes are not empty.
TEST(UpdateMessages, DescriptionCarriesNotesUnderAHeading) {
    EXPECT_EQ(describeUpdate("3.3", "4.0", ""),
              "The program's current version is 3.3.\r\nVersion 4.0 is available.");
    EXPECT_EQ(describeUpdate("3.3", "4.0", "Faster."),
              "The program's current version is 3.3.\r\nVersion 4.0 is available.\r\n\r\n"
              "Changes included in this update:\r\n"
              "---------------------------------------\r\nFaster.");
    EXPECT_EQ(askToUpdate("Text"), "Text\r\n\r\n\r\nDo you wish to update?");
    EXPECT_EQ(updateFailedMessage("example.com"),
              "An error has occurred and the update has failed.\r\n"
              "Download the new version of this application manually at \r\nexample.com");
}

TEST(TrustedComment, NamesTheFileAndTheVersion) {
    struct Case {
        const char* comment;
        bool accepted;
    };
    // Fields can be separated by spaces or tabs, can come in either order, and can sit beside
    // other fields. Both file and version must be present and must match exactly, so "4.01" and a
    // file name fused to the next field are rejected.
    const Case cases[] = {
        {"file:korvaneinstall.run version:4.0", true},
        {"version:4.0\tfile:korvaneinstall.run", true},
        {"timestamp:1700000000  file:korvaneinstall.run version:4.0", true},
        {"file:korvaneinstall.run version:3.9", false},
        {"file:korvaneinstall.run version:4.01", false},
        {"file:other.run version:4.0", false},
        {"file:korvaneinstall.run", false},
        {"file:korvaneinstall.runversion:4.0", false},
        {"timestamp:1700000000\tfile:korvaneinstall.run", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trustedCommentNames(c.comment, "korvaneinstall.run", "4.0"), c.accepted)
            << c.comment;
}

} // namespace
} // namespace korvane
