#pragma once
// Read-only values the system keeps about itself, asked for by root, key path and
// value name. A value the system does not have answers "Error!".

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

enum class RegistryRoot { LocalMachine, CurrentUser };

struct RegistryValue {
    enum class Kind { Error, Text, Number, Empty };
    Kind kind = Kind::Error;
    std::string text;
    std::uint32_t number = 0;

    static RegistryValue error() { return {}; }
    static RegistryValue empty() { return {Kind::Empty, {}, 0}; }
    static RegistryValue ofText(std::string value) { return {Kind::Text, std::move(value), 0}; }
    static RegistryValue ofNumber(std::uint32_t value) { return {Kind::Number, {}, value}; }

    bool isError() const { return kind == Kind::Error; }
    // As callers compare it: "Error!", the text, the number in decimal, or "".
    std::string asText() const;
};

class PlatformValues {
public:
    virtual ~PlatformValues() = default;
    virtual RegistryValue registryRead(RegistryRoot root, std::string_view subKey,
                                       std::string_view valueName) = 0;
};

} // namespace korvane
