/*
 * Moves a threshold to the next multiple of its step, and holds it at a limit it has already
 * reached.
 */
#include "options/ThresholdStep.h"

namespace korvane {

int steppedValue(int value, int step, int minimum, int maximum, bool up) {
    const int remainder = value % step;
    if (up)
        return value < maximum ? value - (remainder > 0 ? remainder : 0) + step : value;
    // Down from 35 by 5 the remainder is 0, so a whole step is taken, giving 30.
    return value > minimum ? value - (remainder != 0 ? remainder : step) : value;
}

} // namespace korvane
