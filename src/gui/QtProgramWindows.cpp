#include "gui/QtProgramWindows.h"

#include "gui/MessageBoxDialog.h"

#include <QApplication>

namespace korvane {

int QtProgramWindows::messageBox(const std::string& text, int style, const std::string& title) {
    return MessageBoxDialog::MessageBoxDisplay(text, style, title);
}

void QtProgramWindows::showSyncWindow() {
    if (openSyncWindow)
        openSyncWindow();
}

void QtProgramWindows::unloadMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<MessageBoxDialog*>(widget))
            box->reject();
}

} // namespace korvane
