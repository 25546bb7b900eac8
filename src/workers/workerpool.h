// Work that runs the real handlers many times over (a roster of designs recomputed after a
// change of the world, a search over many candidates) spread over worker threads. Every
// worker owns one scratch designer with its own silent error box; before each task the
// scratch designer is restored to the batch's state (a DesignerState taken on the caller's
// thread), so a task sees exactly that state and nothing of the live window. Workers share
// nothing but the immutable inputs of a batch; each task writes its own result.
#pragma once

#include "designer/scratch.h"
#include "numbers/message.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace designer {

namespace detail {

// One batch as the workers see it: its tasks are claimed one index at a time.
struct Job {
    std::shared_ptr<const DesignerState> start;
    std::size_t count = 0;
    std::function<void(ScratchDesigner&, std::size_t)> run;
    // Called once by the worker that ends the batch's last task: with null when every task
    // ran, with the first task's exception when one failed; never when the batch was dropped
    // without a failure.
    std::function<void(std::exception_ptr)> finished;
    std::shared_ptr<const std::atomic<std::uint64_t>> lane; // none: never superseded
    std::uint64_t generation = 0;
    // The requester's own cancel, read between tasks; it outlives the batch's end.
    const std::atomic<bool>* stop = nullptr;

    std::atomic<std::size_t> next{0}; // the next index to claim
    std::atomic<std::size_t> ended{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> skipped{false}; // some task did not run

    enum class Status { Running, Finished, Dropped, Failed };
    std::mutex mutex;
    std::condition_variable changed;
    Status status = Status::Running;
    std::exception_ptr error;

    // Cancelled (by the batch or the requester's flag), or a newer batch of its lane was
    // submitted.
    bool stale() const;
    void end(std::size_t tasks);
    // Drops the tasks no worker has claimed; the batch ends once those that run end.
    void drop();
    Status wait();
};

} // namespace detail

// How a batch ended, as its requester's done gets it: the results in the order of the
// tasks, or the exception of the task that failed first (the other tasks not yet started
// are dropped then). Exactly one of the two is set.
template <class Result> struct BatchEnd {
    std::shared_ptr<const std::vector<Result>> results;
    std::exception_ptr error;

    bool failed() const { return static_cast<bool>(error); }
};

// The message of a task's exception, for the user: a designer error's own text, a message
// error's message, the description of any other standard exception, and a fixed text for
// anything else; a window renders it when it shows it.
Message errorMessage(const std::exception_ptr& error);
// The same in the driver's English.
QString errorText(const std::exception_ptr& error);

// A batch of tasks in flight; copies refer to the same batch. Its results are in the order
// of the tasks.
template <class Result> class Batch {
public:
    using Results = std::shared_ptr<const std::vector<Result>>;

    Batch() = default;
    // Drops the tasks not yet started, at the worker's next task; the batch ends without
    // results. WorkerPool::dropStale takes it out of the queue at once.
    void cancel() {
        if (job_)
            job_->cancelled = true;
    }
    // Waits for the batch's end: its results, or null when it was cancelled or superseded
    // before its last task. A task's exception is thrown here.
    Results wait() {
        if (!job_)
            return {};
        const detail::Job::Status status = job_->wait();
        if (status == detail::Job::Status::Failed)
            std::rethrow_exception(job_->error);
        if (status != detail::Job::Status::Finished)
            return {};
        return results_->final;
    }

private:
    friend class WorkerPool;
    struct Storage {
        std::vector<std::optional<Result>> cells;
        Results final;
    };
    std::shared_ptr<detail::Job> job_;
    std::shared_ptr<Storage> results_;
};

class WorkerPool {
public:
    // threads 0: one per hardware thread, at least one.
    explicit WorkerPool(unsigned threads = 0);
    // Drops what is not started, waits for the tasks that run.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

    // A requester whose batches supersede each other: submitting to a lane drops the
    // lane's earlier batches, the tasks not started at once (a table recomputed after every
    // edit wants only the latest); a task that runs ends as it would.
    class Lane {
    public:
        Lane() : generation_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

    private:
        friend class WorkerPool;
        std::shared_ptr<std::atomic<std::uint64_t>> generation_;
    };

    // The task gets the worker's scratch designer restored to start (left as the worker's
    // last task left it when start is null, for a task that starts or restores one itself)
    // and the task's index,
    // 0 to count - 1, and returns its result. It must touch nothing shared but what it only
    // reads. done, when given, is called once on a worker thread when the batch ends: with
    // the results in the order of the tasks, or with the exception of a task that failed;
    // it is not called for a batch dropped before a task failed. A window posts what it gets
    // to its own thread (QMetaObject::invokeMethod). stop, when given, is a cancel the requester
    // sets from any thread (a search waiting for its batch can't call cancel): once it is set the
    // batch is dropped as by cancel; it must outlive the batch's end. Returns at once.
    template <class Result>
    Batch<Result> submit(std::shared_ptr<const DesignerState> start, std::size_t count,
                         std::function<Result(ScratchDesigner&, std::size_t)> task,
                         std::function<void(BatchEnd<Result>)> done = {}, Lane* lane = nullptr,
                         const std::atomic<bool>* stop = nullptr) {
        Batch<Result> batch;
        batch.results_ = std::make_shared<typename Batch<Result>::Storage>();
        batch.results_->cells.resize(count);
        auto job = std::make_shared<detail::Job>();
        job->start = std::move(start);
        job->count = count;
        job->stop = stop;
        // The job keeps the storage alive while a worker writes to it.
        job->run = [storage = batch.results_, task = std::move(task)](ScratchDesigner& scratch,
                                                                      std::size_t index) {
            storage->cells[index].emplace(task(scratch, index));
        };
        job->finished = [storage = batch.results_,
                         done = std::move(done)](std::exception_ptr error) {
            if (error) {
                storage->cells.clear();
                if (done)
                    done(BatchEnd<Result>{nullptr, std::move(error)});
                return;
            }
            auto results = std::make_shared<std::vector<Result>>();
            results->reserve(storage->cells.size());
            for (std::optional<Result>& cell : storage->cells)
                results->push_back(std::move(*cell));
            storage->cells.clear();
            storage->final = results;
            if (done)
                done(BatchEnd<Result>{std::move(results), nullptr});
        };
        batch.job_ = job;
        enqueue(std::move(job), lane);
        return batch;
    }

    // Takes every batch that is cancelled, stopped by its requester's flag or superseded in
    // its lane out of the queue at once: its tasks not started are dropped, and it ends
    // (its wait returns) when those that run end, not when a worker gets to it behind the
    // batches before it. A requester that sets its stop flag calls this after.
    void dropStale();

    // Runs work on a thread of the pool's own that is no worker: a search that hands its
    // batches to the workers and waits for them, which a worker must never do (it would
    // wait for itself). Each work gets a thread to itself at once (an idle one, or a new
    // one), so that no work waits behind another; a thread sets the x87 unit's 64-bit
    // precision when it starts and again before each work if it was lowered. What the work
    // throws is dropped: it catches what it must tell. Returns at once; the pool's
    // destructor waits for the works that run (their requesters cancel them first).
    void runAside(std::function<void()> work);

    // Runs the tasks and waits for their results: for the driver and the tests.
    template <class Result>
    std::vector<Result> run(std::shared_ptr<const DesignerState> start, std::size_t count,
                            std::function<Result(ScratchDesigner&, std::size_t)> task) {
        typename Batch<Result>::Results results =
            submit<Result>(std::move(start), count, std::move(task)).wait();
        return *results;
    }

private:
    void enqueue(std::shared_ptr<detail::Job> job, Lane* lane);
    void work();
    // Runs the job's tasks on this worker until none is left to claim; unfit, when set, is
    // why the worker can't run one, and fails each.
    void runTasks(detail::Job& job, ScratchDesigner* scratch, const std::exception_ptr& unfit);
    // The batch at the front that still has tasks to claim, or null when stopping.
    std::shared_ptr<detail::Job> nextJob();

    // Takes the stale batches out of the queue; the caller drops them after unlocking.
    std::vector<std::shared_ptr<detail::Job>> takeStale();
    void workAside();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<detail::Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;

    // The threads of runAside, and the works not yet taken by one of them.
    std::mutex asideMutex_;
    std::condition_variable asideWake_;
    std::deque<std::function<void()>> asideQueue_;
    std::size_t asideWaiting_ = 0; // threads waiting for a work
    bool asideStopping_ = false;
    std::vector<std::thread> asideThreads_;
};

} // namespace designer
