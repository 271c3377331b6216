/*
 * Keeps settings keyed by the lowercase ASCII form of application, section and key, so reads and
 * writes match regardless of letter case.
 */
#include "platform/fake/MemorySettingsStore.h"

#include "core/Conversions.h"

namespace korvane {

std::optional<std::string> MemorySettingsStore::read(std::string_view application,
                                                     std::string_view section,
                                                     std::string_view key) {
    const auto found =
        values_.find({toLowerAscii(application), toLowerAscii(section), toLowerAscii(key)});
    if (found == values_.end())
        return std::nullopt;
    return found->second.value;
}

void MemorySettingsStore::write(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view value) {
    ++writes_;
    auto& stored = values_[{toLowerAscii(application), toLowerAscii(section), toLowerAscii(key)}];
    // The entry is new when its key is empty, so the first writer's spelling stays: writing
    // `Width` and then `WIDTH` keeps `Width`.
    if (stored.key.empty())
        stored.key = std::string(key);
    stored.value = std::string(value);
}

} // namespace korvane
