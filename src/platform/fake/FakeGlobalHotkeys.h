#pragma once

#include "platform/GlobalHotkeys.h"

#include <map>
#include <set>
#include <utility>

namespace korvane {

// Keys registered by identifier; keys in `heldElsewhere` are refused as another
// program's. A press reaches the owner only for a registered combination, as a grab does.
class FakeGlobalHotkeys : public GlobalHotkeys {
public:
    using Combination = std::pair<unsigned, unsigned>; // modifiers, virtual key
    std::map<int, Combination> registered;
    std::set<Combination> heldElsewhere;
    int registrations = 0;

    std::uint32_t window() const override { return 1234; }
    std::string registerHotkey(int id, unsigned modifiers, unsigned virtualKey) override {
        ++registrations;
        if (heldElsewhere.count({modifiers, virtualKey}))
            return "the key is held by another program";
        registered[id] = {modifiers, virtualKey};
        return {};
    }
    void unregisterHotkey(int id) override { registered.erase(id); }

    void press(unsigned modifiers, unsigned virtualKey) {
        for (const auto& entry : registered)
            if (entry.second == Combination{modifiers, virtualKey} && pressed)
                pressed(virtualKey, modifiers);
    }
};

} // namespace korvane
