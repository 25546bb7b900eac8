#include "goalwindow/goalrunner.h"

#include "numbers/precision.h"

namespace designer {

GoalRunner::GoalRunner(WorkerPool& pool, Progress progress, Done done)
    : pool_(pool), progress_(std::move(progress)), done_(std::move(done)) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { tellProgress(); });
}

GoalRunner::~GoalRunner() {
    if (control_)
        control_->cancel = true;
    if (thread_.joinable())
        thread_.join();
}

bool GoalRunner::start(std::shared_ptr<const GoalSpace> space, const Search& search,
                       Deadline deadline) {
    if (running_)
        return false;
    control_ = std::make_shared<SearchControl>();
    running_ = true;
    // The end comes back to this thread as an event, which is dropped if the runner is gone
    // by then (its destructor waits for the thread after cancelling the search). Whatever
    // the search throws ends it: a thread that lets an exception out would end the program.
    thread_ = std::thread(
        [this, search, &pool = pool_, space = std::move(space), control = control_, deadline] {
            auto done = std::make_shared<Finished>();
            try {
                const ExtendedPrecision precision;
                done->result = search(*space, pool, deadline, control.get());
                if (done->result.found.empty() && done->result.proven && !control->cancel) {
                    const BlockingRequirement b =
                        findBlockingRequirement(*space, pool, deadline, control.get());
                    if (!control->cancel && b.requirement < space->goal.requirements.size()) {
                        done->blocking = b.requirement;
                        done->closest = b.closest;
                    }
                }
                if (!control->cancel) {
                    GoalWorker counter(*space);
                    done->size = counter.spaceSize();
                }
            } catch (...) {
                done->error = std::current_exception();
                done->result = {};
            }
            QMetaObject::invokeMethod(
                this, [this, done] { end(done); }, Qt::QueuedConnection);
        });
    timer_.start();
    return true;
}

void GoalRunner::cancel() {
    if (running_)
        control_->cancel = true;
}

void GoalRunner::tellProgress() {
    const std::size_t total = control_->chunksTotal.load();
    const std::size_t done = control_->chunksDone.load();
    if (progress_)
        progress_(done, total);
}

void GoalRunner::end(std::shared_ptr<Finished> finished) {
    if (thread_.joinable())
        thread_.join();
    timer_.stop();
    tellProgress();
    running_ = false;
    if (done_)
        done_(*finished);
}

} // namespace designer
