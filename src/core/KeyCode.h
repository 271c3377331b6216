#pragma once
// The keys the windows react to, by the classic virtual-key numbers their handlers take.

namespace korvane {

enum class KeyCode : int {
    Return = 13,
    Escape = 27,
    Home = 36,
};

} // namespace korvane
