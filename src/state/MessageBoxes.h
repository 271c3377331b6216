#pragma once
// The program's message box, as every window asks its questions through it.

#include "core/MessageStyle.h"

#include <string>

namespace korvane {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns the button that closed it.
    virtual MessageAnswer messageBox(const std::string& text, MessageStyle style,
                                     const std::string& title) = 0;
    // Closes an open one, as the program ends.
    virtual void unloadMessageBox() {}
};

} // namespace korvane
