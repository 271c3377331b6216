#pragma once
// The system's own values on Linux. Each value the program asks for is served by a
// provider registered under its root, key path and name (compared without regard to
// letter case); a value without a Linux counterpart answers "Error!".

#include "platform/PlatformValues.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace korvane {

class LinuxPlatformValues : public PlatformValues {
public:
    using Provider = std::function<RegistryValue()>;

    void provide(RegistryRoot root, std::string_view subKey, std::string_view valueName,
                 Provider provider);
    RegistryValue registryRead(RegistryRoot root, std::string_view subKey,
                               std::string_view valueName) override;

private:
    using Key = std::tuple<RegistryRoot, std::string, std::string>;
    std::map<Key, Provider> providers_;
};

} // namespace korvane
