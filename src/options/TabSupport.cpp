/*
 * Runs dialog steps that log and skip standard exceptions, and sets a number field's format and
 * limits.
 */
#include "options/TabSupport.h"

#include "core/Log.h"

#include <exception>
#include <string>

namespace korvane {

void quietly(const char* name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        // Only std::exception is caught, and the warning reads like "options dialog: time server
        // failed: …".
        logWarning(std::string("options dialog: ") + name + " failed: " + error.what());
    }
}

void setUpField(NumberBox& field, const char* format, int minimum, int maximum) {
    field.setFormat(format);
    field.setMaxValue(std::to_string(maximum));
    field.setMinValue(std::to_string(minimum));
    field.setUseMaxMinValues(true);
}

} // namespace korvane
