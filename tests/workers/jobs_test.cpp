// Work off a window's thread: a batch stopped or superseded leaves the pool's queue at once,
// however long the batch before it takes; a work aside gets a thread at once, at the full
// precision; a window's job comes back to its thread with its stamp, a dropped job's end
// never comes, and destroying a window's jobs waits for nothing.
#include "numbers/precision.h"
#include "workers/jobs.h"

#include "support/latch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace designer {
namespace {

using namespace std::chrono_literals;

using test::builtInStart;
using test::Latch;

// Waits for batches on threads of their own, so that a batch that stays queued fails the
// test instead of hanging it; the threads are joined once the test lets the pool go on.
class Waiters {
public:
    ~Waiters() {
        for (std::thread& thread : threads_)
            thread.join();
    }
    // Whether the batch ends, without results, within a few seconds.
    template <class Result> bool endsSoon(Batch<Result> batch) {
        std::promise<bool> ended;
        std::future<bool> result = ended.get_future();
        threads_.emplace_back([batch, ended = std::move(ended)]() mutable {
            ended.set_value(batch.wait() == nullptr);
        });
        return result.wait_for(5s) == std::future_status::ready && result.get();
    }

private:
    std::vector<std::thread> threads_;
};

// The only worker runs a task that waits; the batches queued behind it are stopped by
// their requester's flag, cancelled, or superseded in their lane: each ends at once, the
// worker still busy, and none of their tasks runs.
TEST(WorkerPool, AStoppedBatchLeavesTheQueueAtOnceBehindALongOne) {
    WorkerPool pool(1);
    Latch latch;
    Waiters waiters; // joined before the pool goes
    std::atomic<int> ran{0};
    const auto counted = [&](ScratchDesigner&, std::size_t) { return ++ran; };
    Batch<int> longOne = pool.submit<int>(builtInStart(), 1, [&](ScratchDesigner&, std::size_t) {
        latch.pass();
        return 0;
    });
    ASSERT_TRUE(latch.entered(1));

    std::atomic<bool> stop{false};
    Batch<int> flagged = pool.submit<int>(builtInStart(), 4, counted, {}, nullptr, &stop);
    stop = true;
    pool.dropStale();
    Batch<int> cancelled = pool.submit<int>(builtInStart(), 4, counted);
    cancelled.cancel();
    pool.dropStale();
    WorkerPool::Lane lane;
    bool supersededDone = false; // written by the worker, read after the waits
    Batch<int> superseded = pool.submit<int>(
        builtInStart(), 4, counted, [&](BatchEnd<int>) { supersededDone = true; }, &lane);
    Batch<int> newest = pool.submit<int>(builtInStart(), 2, counted, {}, &lane);

    const bool flaggedEnded = waiters.endsSoon(flagged);
    const bool cancelledEnded = waiters.endsSoon(cancelled);
    const bool supersededEnded = waiters.endsSoon(superseded);
    latch.open();
    EXPECT_TRUE(flaggedEnded);
    EXPECT_TRUE(cancelledEnded);
    EXPECT_TRUE(supersededEnded);
    ASSERT_NE(longOne.wait(), nullptr);
    ASSERT_NE(newest.wait(), nullptr);
    EXPECT_EQ(*newest.wait(), (std::vector<int>{1, 2}));
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(supersededDone);
}

// Works aside never wait behind each other: the first holds its thread until the second has
// run. Each runs at the 64-bit precision although the thread that asked had lowered it, and
// a thread used again after a work that lowered it sets it again.
TEST(WorkerPool, AWorkAsideGetsAThreadAtOnceAtTheFullPrecision) {
    const bool x87 =
        realPrecisionBits() == 64 && (setRealPrecisionBits(53), true) && realPrecisionBits() == 53;
    WorkerPool pool(1);
    Latch first;
    std::promise<int> secondBits;
    std::promise<int> firstBits;
    pool.runAside([&] {
        firstBits.set_value(realPrecisionBits());
        first.pass();
        setRealPrecisionBits(53);
    });
    ASSERT_TRUE(first.entered(1));
    pool.runAside([&] { secondBits.set_value(realPrecisionBits()); });
    auto second = secondBits.get_future();
    const bool secondRan = second.wait_for(5s) == std::future_status::ready;
    first.open();
    ASSERT_TRUE(secondRan);
    setRealPrecisionBits(64);
    EXPECT_EQ(firstBits.get_future().get(), 64);
    EXPECT_EQ(second.get(), 64);
    // Both threads idle again: whichever takes the next, it computes at 64 bits.
    for (int i = 0; i < 3; ++i) {
        std::promise<int> bits;
        pool.runAside([&] {
            bits.set_value(realPrecisionBits());
            setRealPrecisionBits(53);
        });
        EXPECT_EQ(bits.get_future().get(), 64) << i;
    }
    if (!x87)
        GTEST_SKIP() << "no x87 precision control here: only the threads were checked";
}

// A window's jobs: the end of a job comes to the thread of its Jobs with the stamp it was
// started with; a job dropped tells nothing; a job stopped tells its end, marked stopped;
// destroying the Jobs while a work runs returns at once, and that work's end goes nowhere.
TEST(Jobs, EndsComeBackWithTheirStampAndNothingWaits) {
    int argc = 1;
    char name[] = "jobs_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    WorkerPool pool(2);
    const auto settle = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };
    {
        Jobs jobs(pool);
        std::optional<JobEnd<int>> told;
        const QThread* toldOn = nullptr;
        const JobStamp stamp{"world", "state"};
        const Jobs::Id id = jobs.start<int>(
            stamp, nullptr, [] { return 7; },
            [&](JobEnd<int> end) {
                told = std::move(end);
                toldOn = QThread::currentThread();
            });
        EXPECT_TRUE(jobs.pending(id));
        ASSERT_TRUE(settle([&] { return told.has_value(); }));
        EXPECT_EQ(told->stamp, stamp);
        EXPECT_EQ(told->job, id);
        EXPECT_EQ(told->result, 7);
        EXPECT_FALSE(told->stopped);
        EXPECT_EQ(toldOn, QThread::currentThread());
        EXPECT_TRUE(jobs.empty());

        // Stopped: the work sees its flag and the end says so; dropped: no end at all.
        auto flag = std::make_shared<std::atomic<bool>>(false);
        std::optional<JobEnd<int>> stopped;
        const Jobs::Id waiting = jobs.start<int>(
            {}, flag,
            [flag] {
                while (!*flag)
                    std::this_thread::sleep_for(1ms);
                return 1;
            },
            [&](JobEnd<int> end) { stopped = std::move(end); });
        bool droppedTold = false;
        const Jobs::Id dropped = jobs.start<int>(
            {}, nullptr, [] { return 2; }, [&](JobEnd<int>) { droppedTold = true; });
        jobs.drop(dropped);
        jobs.stop(waiting);
        ASSERT_TRUE(settle([&] { return stopped.has_value(); }));
        EXPECT_TRUE(stopped->stopped);
        QCoreApplication::processEvents();
        EXPECT_FALSE(droppedTold);

        // A batch through the jobs: its results, with the stamp.
        std::optional<JobEnd<Batch<int>::Results>> batch;
        jobs.submit<int>(
            JobStamp{"w", "b"},
            [&](std::function<void(BatchEnd<int>)> done) {
                return pool.submit<int>(
                    builtInStart(), 3,
                    [](ScratchDesigner&, std::size_t i) { return static_cast<int>(i); },
                    std::move(done));
            },
            [&](JobEnd<Batch<int>::Results> end) { batch = std::move(end); });
        ASSERT_TRUE(settle([&] { return batch.has_value(); }));
        EXPECT_EQ(batch->stamp, (JobStamp{"w", "b"}));
        ASSERT_TRUE(batch->result && *batch->result);
        EXPECT_EQ(**batch->result, (std::vector<int>{0, 1, 2}));
    }
    // Gone while its work waits for a latch: the destructor returns at once, the end posted
    // afterwards finds no one.
    Latch latch;
    bool told = false;
    {
        Jobs jobs(pool);
        jobs.start<int>(
            {}, nullptr,
            [&latch] {
                latch.pass();
                return 0;
            },
            [&](JobEnd<int>) { told = true; });
        ASSERT_TRUE(latch.entered(1));
    }
    latch.open();
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(20ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

} // namespace
} // namespace designer
