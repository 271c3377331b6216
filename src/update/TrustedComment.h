#pragma once
// A signed installer names itself and its version in the signature's trusted comment
// ("file:NAME version:4.0", fields separated by blanks or tabs), so that an older
// signed installer cannot be passed off as a newer version.

#include <string_view>

namespace korvane {

bool trustedCommentNames(std::string_view comment, std::string_view fileName,
                         std::string_view version);

} // namespace korvane
