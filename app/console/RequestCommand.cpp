#include "ConsoleCommands.h"
#include "platform/linux/InstanceSocket.h"

namespace korvane {

int runRequestCommand(InstanceRequest request, std::ostream& err) {
    const std::string problem =
        sendInstanceRequest(instanceSocketPath(), requestLine(request), std::string(kRequestDone));
    if (problem.empty())
        return 0;
    err << "korvane: " << problem << '\n';
    return 1;
}

} // namespace korvane
