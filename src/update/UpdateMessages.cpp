/*
 * Builds the texts of the update dialogs, with "\r\n" line breaks throughout. askToUpdate adds the
 * question below a text from describeUpdate. The failure text names the site for a manual
 * download.
 */
#include "update/UpdateMessages.h"

namespace korvane {

std::string describeUpdate(std::string_view running, std::string_view fetched,
                           std::string_view notes) {
    std::string text = "The program's current version is " + std::string(running) +
                       ".\r\nVersion " + std::string(fetched) + " is available.";
    // With empty notes the heading and its rule are left out, so the text ends at "is available.".
    if (!notes.empty())
        text += "\r\n\r\nChanges included in this update:\r\n"
                "---------------------------------------\r\n" +
                std::string(notes);
    return text;
}

std::string askToUpdate(std::string_view description) {
    // Three line breaks leave two blank lines between the description and the question.
    return std::string(description) + "\r\n\r\n\r\n" + std::string(kUpdateQuestion);
}

std::string updateFailedMessage(std::string_view site, std::string_view reason) {
    std::string text = "An error has occurred and the update has failed.\r\nDownload the new "
                       "version of this application manually at \r\n" +
                       std::string(site);
    // An empty reason adds nothing, not even the blank line.
    if (!reason.empty())
        text += "\r\n\r\n" + std::string(reason);
    return text;
}

} // namespace korvane
