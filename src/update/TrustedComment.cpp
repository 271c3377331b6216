/*
 * Checks a signature's trusted comment for an exact "file:" field naming the given file and an
 * exact "version:" field naming the given version. It cuts the text at each blank or tab, and the
 * two fields may come in either order.
 */
#include "update/TrustedComment.h"

#include <string>

namespace korvane {

bool trustedCommentNames(std::string_view comment, std::string_view fileName,
                         std::string_view version) {
    const std::string wantedFile = "file:" + std::string(fileName);
    const std::string wantedVersion = "version:" + std::string(version);
    bool fileNamed = false;
    bool versionNamed = false;
    std::size_t start = 0;
    while (start < comment.size()) {
        // find_first_of gives npos after the last blank; min turns that into the end of the text,
        // so the last field runs to the end.
        const std::size_t end = std::min(comment.find_first_of(" \t", start), comment.size());
        const std::string_view field = comment.substr(start, end - start);
        fileNamed = fileNamed || field == wantedFile;
        versionNamed = versionNamed || field == wantedVersion;
        // Skipping one separator means two blanks in a row leave an empty field, which matches
        // neither wanted text.
        start = end + 1;
    }
    return fileNamed && versionNamed;
}

} // namespace korvane
