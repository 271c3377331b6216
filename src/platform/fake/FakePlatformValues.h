#pragma once
// Platform values set by a test.

#include "platform/linux/LinuxPlatformValues.h"

namespace korvane {

class FakePlatformValues : public LinuxPlatformValues {
public:
    void set(RegistryRoot root, std::string_view subKey, std::string_view valueName,
             RegistryValue value) {
        provide(root, subKey, valueName, [value] { return value; });
    }
};

} // namespace korvane
