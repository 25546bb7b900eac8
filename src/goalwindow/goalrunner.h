// The goal dialog's search, run off the window's thread: one thread of the dialog's own
// hands the search's chunks to the program's pool and waits for them (it is no pool). The
// runner owns that thread and the search's cancel, tells the dialog how many chunks are
// searched while it runs, and posts the search's end to the dialog's thread.
#pragma once

#include "goal/search.h"

#include <QObject>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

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
    // threw, the answer then empty.
    struct Finished {
        SearchResult result;
        double size = 0;
        std::optional<std::size_t> blocking;
        std::optional<Real> closest;
        std::exception_ptr error;
    };
    // Told on the dialog's thread: the chunks searched so far and their number (0 until the
    // space is planned), and the end.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    using Done = std::function<void(const Finished& finished)>;

    // Searches run on pool, which outlives the runner.
    GoalRunner(WorkerPool& pool, Progress progress, Done done);
    // Cancels a search that runs and waits for its thread; its end is never told.
    ~GoalRunner() override;

    // Starts the search of space; false when one runs already.
    bool start(std::shared_ptr<const GoalSpace> space, const Search& search, Deadline deadline);
    // Asks the running search to stop after its current chunks: its batches on the pool are
    // dropped.
    void cancel();
    bool running() const { return running_; }
    bool cancelled() const { return control_ && control_->cancel; }

private:
    void tellProgress();
    void end(std::shared_ptr<Finished> finished);

    WorkerPool& pool_;
    Progress progress_;
    Done done_;
    std::shared_ptr<SearchControl> control_;
    std::thread thread_;
    QTimer timer_;
    bool running_ = false;
};

} // namespace designer
