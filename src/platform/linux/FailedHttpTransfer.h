#pragma once
// A fetch refused without asking the network, answered from the event loop all the
// same, and not at all once the transfer is destroyed.

#include "platform/HttpClient.h"
#include "platform/Scheduler.h"

#include <memory>
#include <string>

namespace korvane {

std::unique_ptr<HttpTransfer> failedHttpTransfer(Scheduler& scheduler, HttpHandlers handlers,
                                                 std::string problem);

} // namespace korvane
