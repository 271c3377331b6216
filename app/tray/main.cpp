// The tray program's composition root: the korvane command hands over to it with the
// same arguments. It wires the real platform layer to the program's logic and runs the
// Qt event loop.

#include "DisplayCheck.h"
#include "TrayProgram.h"
#include "console/CommandLine.h"
#include "core/Log.h"
#include "gui/Accessibility.h"
#include "platform/portal/WaylandSession.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    korvane::CommandLineError error;
    const auto command = korvane::parseCommandLine(arguments, error);
    if (!command) {
        korvane::logError(error.message);
        return 2;
    }
    if (command->action != korvane::CommandLine::Action::RunTray) {
        korvane::logError("only the tray program runs here; the korvane command runs the others");
        return 2;
    }
    if (const auto problem = korvane::displayProblem()) {
        korvane::logError(*problem +
                          ". The tray program needs a graphical session; korvane --status, "
                          "--timezone and --sync work without one.");
        return 1;
    }
    // In a Wayland session the windows go through XWayland, where they can place
    // themselves, stay on top and set their opacity.
    if (korvane::SessionEnvironment::current().wantsXWayland())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    korvane::installAccessibility();
    return korvane::runTrayProgram(application, *command);
}
