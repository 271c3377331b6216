#pragma once
// The threshold arrows: a step up or down lands on the next multiple of the step, so
// a threshold typed off the grid joins it at the first press.

namespace korvane {

// 37 → 40 → 45 upwards; 37 → 35 → 30 downwards; nothing moves past the limits.
int steppedValue(int value, int step, int minimum, int maximum, bool up);

} // namespace korvane
