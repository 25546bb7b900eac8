/*
 * Runs one search at a time as a job. start() gives the job a fresh control, which a timer on the
 * runner's side polls for progress while the search writes to it. The job's end comes back through
 * end(), which tells progress a last time and then hands the result on.
 */
#include "goalwindow/goalrunner.h"

#include <algorithm>

namespace designer {

GoalRunner::GoalRunner(WorkerPool& pool, Progress progress, Done done)
    : progress_(std::move(progress)), done_(std::move(done)), jobs_(pool) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { tellProgress(); });
}

GoalRunner::~GoalRunner() = default;

bool GoalRunner::start(std::shared_ptr<const GoalSpace> space, const Search& search,
                       Deadline deadline, JobStamp stamp) {
    if (running_)
        return false;
    control_ = std::make_shared<SearchControl>();
    running_ = true;
    // The work shares the space and the control, and nothing of the dialog: it may outlive
    // the dialog. Whatever the search throws is its end.
    const std::shared_ptr<SearchControl> control = control_;
    WorkerPool& pool = jobs_.pool();
    // The flag's pointer aliases the control: it points at cancel but owns the whole control, so
    // the flag cannot dangle while the job holds it.
    job_ = jobs_.start<Finished>(
        std::move(stamp), std::shared_ptr<std::atomic<bool>>(control, &control->cancel),
        [search, &pool, space = std::move(space), control, deadline] {
            Finished done;
            try {
                done.result = search(*space, pool, deadline, control.get());
                // An empty answer cut short by the deadline or a cancel shows nothing about the
                // requirements, so the blocking one is sought only after a proven search.
                if (done.result.found.empty() && done.result.proven && !control->cancel) {
                    const BlockingRequirement b =
                        findBlockingRequirement(*space, pool, deadline, control.get());
                    if (!control->cancel && b.requirement < space->goal.requirements.size()) {
                        done.blocking = b.requirement;
                        done.closest = b.closest;
                    }
                }
                if (!control->cancel) {
                    GoalWorker counter(*space);
                    done.size = counter.spaceSize();
                }
            } catch (...) {
                // The throw may come after the search filled result, from the steps that follow
                // it, hence the reset.
                done.error = std::current_exception();
                done.result = {};
            }
            return done;
        },
        [this](JobEnd<Finished> ended) {
            Finished finished;
            if (ended.result)
                finished = std::move(*ended.result);
            else
                finished.error = ended.error;
            finished.stamp = std::move(ended.stamp);
            end(std::move(finished));
        });
    timer_.start();
    return true;
}

void GoalRunner::cancel() {
    // running_ stays true until end(), so start() refuses a new search meanwhile.
    if (running_)
        jobs_.stop(job_);
}

void GoalRunner::tellProgress() {
    if (!progress_)
        return;
    if (control_->chunksTotal.load() == 0) {
        progress_(std::nullopt);
        return;
    }
    const std::uint64_t covered = control_->covered.load();
    progress_(static_cast<double>(std::min(covered, SearchControl::wholeSpace)) /
              static_cast<double>(SearchControl::wholeSpace));
}

void GoalRunner::end(Finished finished) {
    timer_.stop();
    tellProgress();
    // Cleared before done_, so the callback sees running() false; control_ stays, so cancelled()
    // still answers for this search.
    running_ = false;
    if (done_)
        done_(finished);
}

} // namespace designer
