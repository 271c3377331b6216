/*
 * Sends one request line to the running tray program's socket; an empty problem text means it was
 * done and gives 0, else the problem is logged and 1 returned.
 */
#include "ConsoleCommands.h"

#include "core/Log.h"
#include "platform/linux/InstanceSocket.h"

namespace korvane {

int runRequestCommand(InstanceRequest request) {
    const std::string problem =
        sendInstanceRequest(instanceSocketPath(), requestLine(request), std::string(kRequestDone));
    if (problem.empty())
        return 0;
    logError(problem);
    return 1;
}

} // namespace korvane
