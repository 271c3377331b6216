/*
 * Builds an HTTP transfer that never reaches the network. Its constructor queues one call of the
 * done handler through a PostBack bound to the scheduler, passing a failed response that carries
 * the problem text. The destructor closes that PostBack before it is released.
 */
#include "platform/linux/FailedHttpTransfer.h"

#include "platform/linux/PostBack.h"

namespace korvane {

namespace {

class FailedTransfer : public HttpTransfer {
public:
    FailedTransfer(Scheduler& scheduler, HttpHandlers handlers, std::string problem)
        : postBack_(PostBack::create(scheduler)) {
        // Done and the problem are moved into the queued call, so it owns them and does not depend
        // on handlers outliving the constructor.
        postBack_->post([done = std::move(handlers.done), problem = std::move(problem)] {
            done(HttpResponse{false, {}, problem});
        });
    }
    ~FailedTransfer() override { postBack_->close(); }

private:
    std::shared_ptr<PostBack> postBack_;
};

} // namespace

std::unique_ptr<HttpTransfer> failedHttpTransfer(Scheduler& scheduler, HttpHandlers handlers,
                                                 std::string problem) {
    return std::make_unique<FailedTransfer>(scheduler, std::move(handlers), std::move(problem));
}

} // namespace korvane
