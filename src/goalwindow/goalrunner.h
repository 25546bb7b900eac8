// The goal dialog's search, run off the window's thread as a job of workers/jobs.h: on a
// thread aside of the program's pool, which hands the search's chunks to the pool's workers
// and waits for them. The runner owns the search's cancel, tells the dialog how many chunks
// are searched while it runs, and gives the dialog the search's end with the stamp it was
// started under. Nothing of it waits on the window's thread: a cancelled search's chunks
// leave the pool's queue at once, and its thread ends on its own.
#pragma once

#include "goal/search.h"
#include "workers/jobs.h"

#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace designer {

class WorkerPool;

class GoalRunner : public QObject {
public:
    // The search run: searchGoal unless the dialog is given another (the tests put one in
    // its place that fails).
    using Search = std::function<SearchResult(const GoalSpace& space, WorkerPool& pool,
                                              Deadline deadline, SearchControl* control)>;

    // What a search leaves: its answer, the size of its space and, when no candidate met
    // the requirements, the first requirement none meets and the closest value; or what it
    // threw, the answer then empty. The stamp is the one the search was started with.
    struct Finished {
        SearchResult result;
        double size = 0;
        std::optional<std::size_t> blocking;
        std::optional<Real> closest;
        std::exception_ptr error;
        JobStamp stamp;
    };
    // Told on the dialog's thread: the share of the space covered so far, 0 to 1 (none until
    // the space is planned; 1 once every chunk is searched), and the end.
    using Progress = std::function<void(std::optional<double> covered)>;
    using Done = std::function<void(const Finished& finished)>;

    // Searches run on pool, which outlives the runner.
    GoalRunner(WorkerPool& pool, Progress progress, Done done);
    // Cancels a search that runs; its end is never told. Waits for nothing.
    ~GoalRunner() override;

    // Starts the search of space, under the world and the design of stamp; false when one
    // runs already.
    bool start(std::shared_ptr<const GoalSpace> space, const Search& search, Deadline deadline,
               JobStamp stamp);
    // Asks the running search to stop after its current chunks: its batches leave the pool's
    // queue at once, and its end is told as soon as the chunks that run end.
    void cancel();
    bool running() const { return running_; }
    bool cancelled() const { return control_ && control_->cancel; }

private:
    void tellProgress();
    void end(Finished finished);

    Progress progress_;
    Done done_;
    std::shared_ptr<SearchControl> control_;
    QTimer timer_;
    bool running_ = false;
    Jobs::Id job_ = 0;
    // Last: destroyed first, it stops the search and forgets its end.
    Jobs jobs_;
};

} // namespace designer
