#pragma once
// Platform values set by a test; any other value answers "Error!", as a value without
// a counterpart does on Linux.

#include "platform/PlatformValues.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace korvane {

class FakePlatformValues : public PlatformValues {
public:
    void set(RegistryRoot root, std::string_view subKey, std::string_view valueName,
             RegistryValue value) {
        values_[key(root, subKey, valueName)] = std::move(value);
    }
    RegistryValue registryRead(RegistryRoot root, std::string_view subKey,
                               std::string_view valueName) override {
        const auto found = values_.find(key(root, subKey, valueName));
        return found == values_.end() ? RegistryValue::error() : found->second;
    }

private:
    using Key = std::tuple<RegistryRoot, std::string, std::string>;
    static Key key(RegistryRoot root, std::string_view subKey, std::string_view valueName) {
        return {root, std::string(subKey), std::string(valueName)};
    }
    std::map<Key, RegistryValue> values_;
};

} // namespace korvane
