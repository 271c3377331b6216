#pragma once
// What the options dialog and its tabs share: steps that are skipped when they fail,
// and the format and range of a number field.

#include "options/NumberBox.h"

#include <functional>

namespace korvane {

// A failing step is skipped with a warning; the next one runs.
void quietly(const char* name, const std::function<void()>& step);
void setUpField(NumberBox& field, const char* format, int minimum, int maximum);

} // namespace korvane
