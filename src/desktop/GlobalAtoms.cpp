/*
 * Keeps a reference-counted map from 16-bit atoms to names: adding a known name raises its count,
 * a new name takes the lowest free number from 0xC000 up, and removing drops the entry once its
 * count reaches zero.
 */
#include "desktop/GlobalAtoms.h"

namespace korvane {

namespace {
// String atoms live above the range of integer atoms.
constexpr std::uint16_t kFirstAtom = 0xC000;
} // namespace

std::uint16_t GlobalAtoms::add(const std::string& name) {
    for (auto& [atom, entry] : atoms_)
        if (entry.name == name) {
            ++entry.references;
            return atom;
        }
    std::uint16_t atom = kFirstAtom;
    // Numbers freed by remove are taken again here.
    while (atoms_.count(atom))
        ++atom;
    atoms_[atom] = Entry{name, 1};
    return atom;
}

void GlobalAtoms::remove(std::uint16_t atom) {
    const auto found = atoms_.find(atom);
    if (found != atoms_.end() && --found->second.references == 0)
        atoms_.erase(found);
}

std::string GlobalAtoms::name(std::uint16_t atom) const {
    const auto found = atoms_.find(atom);
    return found == atoms_.end() ? std::string() : found->second.name;
}

} // namespace korvane
