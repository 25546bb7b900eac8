// What the tests of the worker threads share: the built-in world's start-up as a state the
// workers restore, and a latch that holds a task of a worker until the test opens it.
#pragma once

#include "designer/scratch.h"
#include "settings/inifile.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace designer::test {

inline std::shared_ptr<const DesignerState> builtInStart() {
    return std::make_shared<const DesignerState>(startupState(IniDocument(), u','));
}

// Holds whoever passes until it is opened.
class Latch {
public:
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    // Whether count have passed or wait there, within a few seconds.
    bool entered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int entered_ = 0;
};

} // namespace designer::test
