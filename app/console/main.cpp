// The korvane command: the console commands run here without loading the graphical
// toolkit, so a status bar may call them every few seconds; the tray program is the
// korvane-tray executable beside it, which takes over this process.

#include "ConsoleCommands.h"
#include "console/CommandLine.h"
#include "core/Log.h"

#include <iostream>

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    korvane::CommandLineError error;
    const auto command = korvane::parseCommandLine(arguments, error);
    if (!command) {
        korvane::logError(error.message);
        return 2;
    }
    switch (command->action) {
    case korvane::CommandLine::Action::ShowVersion:
        std::cout << korvane::versionText() << '\n';
        return 0;
    case korvane::CommandLine::Action::ShowHelp:
        std::cout << korvane::helpText();
        return 0;
    case korvane::CommandLine::Action::ShowTimeZone:
        return korvane::runTimeZoneCommand(std::cout);
    case korvane::CommandLine::Action::ShowStatus:
        return korvane::runStatusCommand(*command, std::cout);
    case korvane::CommandLine::Action::Synchronize:
        return korvane::runSyncCommand(command->syncServers, command->setClock, std::cout);
    case korvane::CommandLine::Action::SendRequest:
        return korvane::runRequestCommand(command->request);
    case korvane::CommandLine::Action::RunTray:
        break;
    }
    return korvane::startTrayProgram(argv);
}
