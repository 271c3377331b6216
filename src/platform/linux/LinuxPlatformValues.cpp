/*
 * Providers are stored under their root and the lowercased key path and value name, and reads are
 * lowercased the same way, so "Software\X" and "SOFTWARE\x" reach one provider. A later provide
 * for the same key replaces the earlier one, and an unknown key reads as RegistryValue::error().
 */
#include "platform/linux/LinuxPlatformValues.h"

#include "core/Conversions.h"

namespace korvane {

void LinuxPlatformValues::provide(RegistryRoot root, std::string_view subKey,
                                  std::string_view valueName, Provider provider) {
    providers_[{root, toLowerAscii(subKey), toLowerAscii(valueName)}] = std::move(provider);
}

RegistryValue LinuxPlatformValues::registryRead(RegistryRoot root, std::string_view subKey,
                                                std::string_view valueName) {
    const auto found = providers_.find({root, toLowerAscii(subKey), toLowerAscii(valueName)});
    return found == providers_.end() ? RegistryValue::error() : found->second();
}

} // namespace korvane
