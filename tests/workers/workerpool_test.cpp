// The worker pool: results in the order of the tasks whatever the number of workers, a
// fresh restore before every task, batches dropped by cancel, by their requester's stop flag
// or by a newer one of their lane, a task's exception at the waiter and at the requester's
// done.
#include "workers/workerpool.h"

#include "numbers/errors.h"
#include "support/latch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace designer {
namespace {

using test::builtInStart;
using test::Latch;

// Each task slides the reactor to its own mass on a designer that must stand at start-up:
// a task that saw another's move would find the slider elsewhere than at 0.
TEST(WorkerPool, EachTaskStartsFromTheStateAndTheResultsKeepTheTasksOrder) {
    for (const unsigned threads : {1u, 3u}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threadCount(), threads);
        const std::vector<QString> results =
            pool.run<QString>(builtInStart(), 40, [](ScratchDesigner& scratch, std::size_t index) {
                TFormDesigner& f = scratch.form();
                if (f.tbReactor.position() != 0 || !scratch.reporter().errors.isEmpty())
                    return QStringLiteral("not restored");
                f.userSlide(f.tbReactor, static_cast<int>(index % 20));
                f.userEdit(f.koeffGunPower, QStringLiteral("x")); // an error for the next
                return f.massReactor.text();
            });
        ASSERT_EQ(results.size(), 40u);
        for (std::size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(results[i], QString::number(i % 20)) << i;
    }
    EXPECT_GE(WorkerPool().threadCount(), 1u);
}

TEST(WorkerPool, ANewerBatchOfTheLaneDropsTheOlderAndCancelDropsItsOwn) {
    WorkerPool pool(1);
    WorkerPool::Lane lane;
    Latch gate;
    int calledBack = 0; // written by the worker, read after the wait
    const auto task = [&gate](ScratchDesigner&, std::size_t index) {
        if (index == 0)
            gate.pass();
        return static_cast<int>(index);
    };
    Batch<int> older = pool.submit<int>(
        builtInStart(), 5, task, [&](BatchEnd<int>) { ++calledBack; }, &lane);
    ASSERT_TRUE(gate.entered(1));
    Batch<int> newer = pool.submit<int>(
        builtInStart(), 3, [](ScratchDesigner&, std::size_t index) { return int(index) * 10; },
        [&](BatchEnd<int>) { ++calledBack; }, &lane);
    Batch<int> cancelled =
        pool.submit<int>(builtInStart(), 3, [](ScratchDesigner&, std::size_t) { return 1; });
    cancelled.cancel();
    gate.open();
    EXPECT_EQ(older.wait(), nullptr); // its first task ran, the others were dropped
    EXPECT_EQ(cancelled.wait(), nullptr);
    const Batch<int>::Results results = newer.wait();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(*results, (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(calledBack, 1);
}

// A requester that waits for its batch on another thread drops it through its own flag: the
// task running ends, the ones not started are dropped, a batch without the flag runs on.
TEST(WorkerPool, TheRequestersStopFlagDropsTheBatchAtItsNextTask) {
    WorkerPool pool(1);
    Latch gate;
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0};
    Batch<int> stopped = pool.submit<int>(
        builtInStart(), 5,
        [&](ScratchDesigner&, std::size_t index) {
            if (index == 0)
                gate.pass();
            ++ran;
            return 1;
        },
        {}, nullptr, &stop);
    Batch<int> other =
        pool.submit<int>(builtInStart(), 2, [](ScratchDesigner&, std::size_t) { return 2; });
    ASSERT_TRUE(gate.entered(1));
    stop = true;
    gate.open();
    EXPECT_EQ(stopped.wait(), nullptr);
    EXPECT_EQ(ran, 1);
    ASSERT_NE(other.wait(), nullptr);
    const std::atomic<bool> alreadySet{true};
    EXPECT_EQ(pool.submit<int>(
                      builtInStart(), 3, [](ScratchDesigner&, std::size_t) { return 1; }, {},
                      nullptr, &alreadySet)
                  .wait(),
              nullptr);
}

TEST(WorkerPool, ATasksExceptionReachesTheWaiterAndAnEmptyBatchEndsAtOnce) {
    WorkerPool pool(2);
    Batch<int> failing =
        pool.submit<int>(builtInStart(), 50, [](ScratchDesigner&, std::size_t index) -> int {
            if (index == 7)
                throw std::runtime_error("task 7");
            return 0;
        });
    EXPECT_THROW(failing.wait(), std::runtime_error);
    const std::vector<int> none =
        pool.run<int>(builtInStart(), 0, [](ScratchDesigner&, std::size_t) { return 1; });
    EXPECT_TRUE(none.empty());
}

// done hears of every end but a drop: the results, or the failure with its message, whatever
// the task threw; the workers live on and run the next batch.
TEST(WorkerPool, DoneGetsTheResultsOrTheErrorAndThePoolLivesOn) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString text;
    };
    const std::vector<Case> cases{
        {"designer error", [] { throw DesignerError(QStringLiteral("Ошибка расчёта")); },
         QStringLiteral("Ошибка расчёта")},
        {"standard exception", [] { throw std::runtime_error("out of disk"); },
         QStringLiteral("out of disk")},
        {"anything else", [] { throw 7; }, QStringLiteral("unknown error")},
        {"no failure", [] {}, QString()},
    };
    WorkerPool pool(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written by a worker before the batch ends, read after the wait.
        std::optional<BatchEnd<int>> end;
        int calls = 0;
        Batch<int> batch = pool.submit<int>(
            builtInStart(), 20,
            [&c](ScratchDesigner&, std::size_t index) {
                if (index == 11)
                    c.fail();
                return static_cast<int>(index);
            },
            [&](BatchEnd<int> got) {
                end = std::move(got);
                ++calls;
            });
        if (c.text.isEmpty())
            EXPECT_NE(batch.wait(), nullptr);
        else
            EXPECT_ANY_THROW(batch.wait());
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(end->failed(), !c.text.isEmpty());
        if (end->failed()) {
            EXPECT_EQ(end->results, nullptr);
            EXPECT_EQ(errorText(end->error), c.text);
        } else {
            ASSERT_NE(end->results, nullptr);
            EXPECT_EQ(end->results->at(11), 11);
        }
    }
}

} // namespace
} // namespace designer
