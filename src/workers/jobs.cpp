#include "workers/jobs.h"

#include "designer/formdesigner.h"
#include "numbers/precision.h"

namespace designer {

QByteArray worldStamp(const TFormDesigner& core) {
    QByteArray stamp = core.coefficientsDocument().content();
    stamp += '\n';
    stamp += QString(core.decimalSeparator()).toUtf8();
    return stamp;
}

Jobs::Jobs(WorkerPool& pool, QObject* parent)
    : QObject(parent), pool_(pool), inbox_(std::make_shared<Inbox>()) {
    inbox_->jobs = this;
}

Jobs::~Jobs() {
    {
        const std::lock_guard lock(inbox_->mutex);
        inbox_->jobs = nullptr;
    }
    for (auto& [id, live] : live_)
        stopLive(live);
    live_.clear();
    pool_.dropStale();
}

void Jobs::checkPrecision() {
    if (realPrecisionBits() != 64)
        setRealPrecisionBits(64);
    if (realPrecisionBits() != 64)
        throw std::runtime_error("the x87 unit does not keep the 64-bit precision");
}

void Jobs::post(const std::shared_ptr<Inbox>& inbox, Id id, std::function<void()> deliver) {
    // Under the lock the object can't go: a post after its end finds none, and the events
    // posted before it are dropped with it.
    const std::lock_guard lock(inbox->mutex);
    Jobs* jobs = inbox->jobs;
    if (!jobs)
        return;
    QMetaObject::invokeMethod(
        jobs, [jobs, id, deliver = std::move(deliver)] { jobs->deliver(id, deliver); },
        Qt::QueuedConnection);
}

void Jobs::deliver(Id id, const std::function<void()>& deliver) {
    const auto it = live_.find(id);
    if (it == live_.end())
        return;
    live_.erase(it);
    deliver();
}

void Jobs::stopLive(Live& live) {
    if (live.cancel)
        live.cancel->store(true);
    if (live.cancelBatch)
        live.cancelBatch();
}

void Jobs::stop(Id id) {
    const auto it = live_.find(id);
    if (it == live_.end())
        return;
    stopLive(it->second);
    // A batch stopped tells no end.
    if (!it->second.cancel)
        live_.erase(it);
    pool_.dropStale();
}

void Jobs::drop(Id id) {
    const auto it = live_.find(id);
    if (it == live_.end())
        return;
    stopLive(it->second);
    live_.erase(it);
    pool_.dropStale();
}

} // namespace designer
