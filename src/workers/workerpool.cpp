#include "workers/workerpool.h"

#include "numbers/errors.h"
#include "numbers/precision.h"

#include <QCoreApplication>

#include <algorithm>

namespace designer {

namespace detail {

bool Job::stale() const {
    return cancelled.load(std::memory_order_relaxed) ||
           (stop && stop->load(std::memory_order_relaxed)) ||
           (lane && lane->load(std::memory_order_relaxed) != generation);
}

void Job::end(std::size_t tasks) {
    if (ended.fetch_add(tasks, std::memory_order_acq_rel) + tasks != count)
        return;
    // The last task has ended: every result is written and seen from here.
    Status result = Status::Dropped;
    if (error) {
        // The requester hears of the failure; what its done throws then changes nothing.
        try {
            finished(error);
        } catch (...) {
        }
        result = Status::Failed;
    } else if (!skipped.load(std::memory_order_acquire)) {
        try {
            finished(nullptr);
            result = Status::Finished;
        } catch (...) {
            error = std::current_exception();
            result = Status::Failed;
        }
    }
    const std::lock_guard lock(mutex);
    status = result;
    changed.notify_all();
}

void Job::drop() {
    const std::size_t from = std::min(next.exchange(count), count);
    if (from >= count)
        return;
    skipped = true;
    end(count - from);
}

Job::Status Job::wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return status != Status::Running; });
    return status;
}

} // namespace detail

WorkerPool::WorkerPool(unsigned threads) {
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(asideMutex_);
        asideStopping_ = true;
    }
    asideWake_.notify_all();
    // The batches queued end now, as dropped; a batch submitted from here on ends as soon as
    // it is submitted, so that a work aside that still waits for its batches ends.
    std::deque<std::shared_ptr<detail::Job>> queued;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queued.swap(queue_);
        for (const std::shared_ptr<detail::Job>& job : queued)
            job->cancelled = true;
    }
    for (const std::shared_ptr<detail::Job>& job : queued)
        job->drop();
    for (std::thread& thread : asideThreads_)
        thread.join();
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

std::vector<std::shared_ptr<detail::Job>> WorkerPool::takeStale() {
    std::vector<std::shared_ptr<detail::Job>> stale;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if ((*it)->stale()) {
            stale.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    return stale;
}

void WorkerPool::dropStale() {
    std::vector<std::shared_ptr<detail::Job>> stale;
    {
        const std::lock_guard lock(mutex_);
        stale = takeStale();
    }
    // Outside the lock: the last task's end tells the requester.
    for (const std::shared_ptr<detail::Job>& job : stale)
        job->drop();
}

void WorkerPool::runAside(std::function<void()> work) {
    const std::lock_guard lock(asideMutex_);
    asideQueue_.push_back(std::move(work));
    // Every work queued has a waiting thread of its own, or a new one is made for it.
    if (asideWaiting_ >= asideQueue_.size())
        asideWake_.notify_one();
    else
        asideThreads_.emplace_back([this] { workAside(); });
}

void WorkerPool::workAside() {
    try {
        // As a worker: the full precision whatever the thread that made this one set; checked
        // again before each work, which may have lowered it.
        std::optional<ExtendedPrecision> precision;
        try {
            precision.emplace();
        } catch (...) {
            // Set again before each work; a requester that finds it lowered tells so.
        }
        std::unique_lock lock(asideMutex_);
        for (;;) {
            while (asideQueue_.empty() && !asideStopping_) {
                ++asideWaiting_;
                asideWake_.wait(lock);
                --asideWaiting_;
            }
            if (asideQueue_.empty())
                return;
            std::function<void()> work = std::move(asideQueue_.front());
            asideQueue_.pop_front();
            lock.unlock();
            try {
                if (realPrecisionBits() != 64)
                    setRealPrecisionBits(64);
                work();
            } catch (...) {
            }
            // What the work holds goes before the lock is taken again.
            work = nullptr;
            lock.lock();
        }
    } catch (...) {
        // Only the locking can fail here; the thread ends.
    }
}

void WorkerPool::enqueue(std::shared_ptr<detail::Job> job, Lane* lane) {
    if (lane) {
        job->lane = lane->generation_;
        job->generation = lane->generation_->fetch_add(1) + 1;
    }
    if (job->count == 0) {
        job->end(0);
        return;
    }
    std::vector<std::shared_ptr<detail::Job>> stale;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            job->cancelled = true;
            stale.push_back(std::move(job));
        } else {
            queue_.push_back(std::move(job));
            // The lane's earlier batches leave the queue now.
            if (lane)
                stale = takeStale();
        }
    }
    for (const std::shared_ptr<detail::Job>& dropped : stale)
        dropped->drop();
    wake_.notify_all();
}

std::shared_ptr<detail::Job> WorkerPool::nextJob() {
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!queue_.empty() && queue_.front()->next.load() >= queue_.front()->count)
            queue_.pop_front();
        if (!queue_.empty())
            return queue_.front();
        // A stopping pool still ends every batch it holds (as dropped) before it stops.
        if (stopping_)
            return nullptr;
        wake_.wait(lock);
    }
}

void WorkerPool::work() {
    // Nothing leaves a worker's thread: an exception there would end the program. What keeps
    // the worker from computing (the precision it can't set, a scratch designer it can't
    // build) fails each task it takes, so that every batch still ends and tells why.
    try {
        std::exception_ptr unfit;
        // The worker computes with the full precision whatever the thread that made it set.
        std::optional<ExtendedPrecision> precision;
        std::optional<ScratchDesigner> scratch;
        try {
            precision.emplace();
            scratch.emplace();
        } catch (...) {
            unfit = std::current_exception();
        }
        while (const std::shared_ptr<detail::Job> job = nextJob())
            runTasks(*job, scratch ? &*scratch : nullptr, unfit);
    } catch (...) {
        // Only the pool's own locking can fail here; the worker ends, the others go on.
    }
}

void WorkerPool::runTasks(detail::Job& job, ScratchDesigner* scratch,
                          const std::exception_ptr& unfit) {
    for (;;) {
        const std::size_t index = job.next.fetch_add(1);
        if (index >= job.count)
            break;
        if (job.stale()) {
            // This task and every one not yet claimed are dropped at once.
            const std::size_t from = std::min(job.next.exchange(job.count), job.count);
            job.skipped = true;
            job.end(1 + job.count - from);
            break;
        }
        try {
            if (unfit)
                std::rethrow_exception(unfit);
            if (realPrecisionBits() != 64)
                setRealPrecisionBits(64);
            if (job.start)
                scratch->restore(*job.start);
            job.run(*scratch, index);
        } catch (...) {
            {
                const std::lock_guard lock(job.mutex);
                if (!job.error)
                    job.error = std::current_exception();
            }
            job.skipped = true;
            job.cancelled = true;
        }
        job.end(1);
    }
}

Message errorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DesignerError& e) {
        return e.message();
    } catch (const MessageError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    static constexpr MessageCode unknown{
        "Workers", QT_TRANSLATE_NOOP("Workers", "неизвестная ошибка"), "unknown error"};
    return unknown;
}

QString errorText(const std::exception_ptr& error) {
    return errorMessage(error).english();
}

} // namespace designer
