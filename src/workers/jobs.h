// Work that a window runs off its thread, and whose end comes back to it: a search that
// hands its batches to the worker pool and waits for them (run on a thread of the pool's
// own, WorkerPool::runAside), or one batch of the pool. Every job carries its stamp: the
// world (the coefficients) and the state of the document it was computed under, as the
// window saw them when it started the job. Its end comes back to the window's thread with
// that stamp, and the window compares it with its own before it shows, applies or saves
// the result: an answer of another world is never shown as one of this world.
//
// Nothing here waits on the window's thread. Stopping a job sets its cancel and takes its
// batches out of the pool's queue at once (WorkerPool::dropStale), so that the search's
// thread, which waits for them, sees the cancel at once; the thread then ends on its own,
// and the pool, which outlives the windows, waits for it only when the program ends.
#pragma once

#include "numbers/precision.h"
#include "workers/workerpool.h"

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace designer {

class TFormDesigner;

// What a job was computed under.
struct JobStamp {
    // The world's coefficients: worldStamp of the designer the window shows.
    QByteArray world;
    // The state of the document the job read, in the window's own terms (the design the
    // search started from, the designs of a roster and their texts).
    QByteArray state;

    bool operator==(const JobStamp& other) const = default;
};

// The world the designer holds now, as a stamp has it: the coefficients as world.ini's
// text would hold them, and the decimal separator their texts are read with.
QByteArray worldStamp(const TFormDesigner& core);

// How a job ended, as its window gets it: the stamp it was started with, and its result,
// or what it threw (then no result).
template <class Result> struct JobEnd {
    std::uint64_t job = 0; // the job's Jobs::Id
    JobStamp stamp;
    std::optional<Result> result;
    std::exception_ptr error;
    // The job was stopped before its end: what it holds is as far as it got.
    bool stopped = false;
};

// The jobs of one window: made on the window's thread, which gets their ends. Destroyed,
// it stops its jobs and forgets them: their ends go nowhere, and nothing is waited for.
class Jobs : public QObject {
public:
    using Id = std::uint64_t;

    explicit Jobs(WorkerPool& pool, QObject* parent = nullptr);
    ~Jobs() override;
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    WorkerPool& pool() const { return pool_; }

    // Runs work on a thread aside of the pool (it may submit batches to the pool and wait
    // for them); done gets its end on this object's thread, unless the job was dropped.
    // cancel is the work's own stop flag, read by the work (a search's cancel); stop and drop
    // set it. The work must touch nothing of the window: it owns or shares what it reads.
    // It runs at the x87 unit's 64-bit precision, and fails, not runs, where that can't be
    // had.
    template <class Result>
    Id start(JobStamp stamp, std::shared_ptr<std::atomic<bool>> cancel,
             std::function<Result()> work, std::function<void(JobEnd<Result>)> done) {
        const Id id = ++last_;
        live_[id] = Live{cancel, {}};
        pool_.runAside([inbox = inbox_, id, stamp = std::move(stamp), cancel,
                        work = std::move(work), done = std::move(done)]() mutable {
            auto end = std::make_shared<JobEnd<Result>>();
            end->job = id;
            end->stamp = std::move(stamp);
            try {
                requireFullPrecision();
                end->result.emplace(work());
            } catch (...) {
                end->error = std::current_exception();
            }
            end->stopped = cancel && cancel->load();
            post(inbox, id, [done = std::move(done), end] { done(std::move(*end)); });
        });
        return id;
    }

    // Submits one batch of the pool through submit, which gets the batch's own done to pass
    // to WorkerPool::submit (or a helper that calls it) and returns the batch; done gets its
    // end on this object's thread: the results in the order of the tasks, or the error of
    // the task that failed first. A batch stopped or dropped before its end tells nothing.
    template <class Result>
    Id submit(JobStamp stamp,
              const std::function<Batch<Result>(std::function<void(BatchEnd<Result>)>)>& submit,
              std::function<void(JobEnd<typename Batch<Result>::Results>)> done) {
        const Id id = ++last_;
        using Results = typename Batch<Result>::Results;
        Batch<Result> batch = submit([inbox = inbox_, id, stamp = std::move(stamp),
                                      done = std::move(done)](BatchEnd<Result> ended) {
            auto end = std::make_shared<JobEnd<Results>>();
            end->job = id;
            end->stamp = stamp;
            if (ended.failed())
                end->error = ended.error;
            else
                end->result.emplace(std::move(ended.results));
            post(inbox, id, [done, end] { done(std::move(*end)); });
        });
        // A batch that ended within submit has posted its end already; it comes after this.
        live_[id] = Live{nullptr, [batch]() mutable { batch.cancel(); }};
        return id;
    }

    // Asks the job to stop: its cancel is set and its batches leave the pool's queue at
    // once. A job run aside still tells its end (marked stopped); a batch tells none.
    void stop(Id id);
    // Stops the job and forgets it: its end is never told.
    void drop(Id id);
    // Whether the job's end is still to be told.
    bool pending(Id id) const { return live_.count(id) != 0; }
    bool empty() const { return live_.empty(); }

protected:
    // Takes the ends posted from the jobs' threads.
    bool event(QEvent* event) override;

private:
    struct Live {
        std::shared_ptr<std::atomic<bool>> cancel;
        std::function<void()> cancelBatch;
    };
    // Where an end is posted from the job's thread: this object while it lives.
    struct Inbox {
        std::mutex mutex;
        Jobs* jobs = nullptr;
    };

    static void post(const std::shared_ptr<Inbox>& inbox, Id id, std::function<void()> deliver);
    void deliver(Id id, const std::function<void()>& deliver);
    void stopLive(Live& live);

    WorkerPool& pool_;
    std::shared_ptr<Inbox> inbox_;
    std::map<Id, Live> live_;
    Id last_ = 0;
};

} // namespace designer
