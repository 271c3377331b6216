/*
 * Builds release-folder addresses from a folder and a file name, tells whether an address is
 * https, and trims a folder down to the site shown for a manual download.
 */
#include "update/UpdateLocation.h"

#include "core/Conversions.h"

namespace korvane {

std::string updateFileUrl(std::string_view folder, std::string_view fileName) {
    std::string url = toLowerAscii(folder);
    if (!url.ends_with('/'))
        url += '/';
    url += toLowerAscii(fileName);
    // Spaces are removed after joining, so "Release Notes.txt" becomes "releasenotes.txt".
    std::erase(url, ' ');
    return url;
}

bool isHttpsUrl(std::string_view url) {
    // substr takes fewer than 8 characters from a shorter text, so a short text never matches.
    return toLowerAscii(url.substr(0, 8)) == "https://";
}

std::string manualDownloadSite(std::string_view folder) {
    std::string site(folder);
    const std::size_t slashes = site.find("//");
    if (slashes != std::string::npos)
        site.erase(0, slashes + 2);
    // The position is found in a lowered copy and then used to cut the text as it was given.
    const std::size_t com = toLowerAscii(site).find(".com");
    if (com != std::string::npos)
        site.erase(com + 4);
    return site;
}

} // namespace korvane
