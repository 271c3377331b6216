#pragma once
// A table of named 16-bit atoms, counted by references, from which the hotkeys take
// their identifiers.

#include <cstdint>
#include <map>
#include <string>

namespace korvane {

class GlobalAtoms {
public:
    // The atom of `name`, made on first use; each add needs its own remove.
    std::uint16_t add(const std::string& name);
    void remove(std::uint16_t atom);
    // "" for an atom that does not exist.
    std::string name(std::uint16_t atom) const;

private:
    struct Entry {
        std::string name;
        int references = 0;
    };
    std::map<std::uint16_t, Entry> atoms_;
};

} // namespace korvane
