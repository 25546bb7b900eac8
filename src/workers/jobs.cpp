#include "workers/jobs.h"

#include "designer/formdesigner.h"
#include "numbers/precision.h"

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
#define UD_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UD_TSAN 1
#endif
#endif
#ifdef UD_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace designer {

namespace {

// An end on its way to the window's thread through the window's event queue. Qt's queue is
// locked by Qt's own means, which a thread sanitizer does not see in a Qt built without it:
// the event tells it that what the job's thread wrote before posting is seen by the
// window's thread that takes the event (or deletes it, when the window is gone first).
class Delivery : public QEvent {
public:
    Delivery(Jobs::Id id, std::function<void()> what)
        : QEvent(type()), job(id), deliver(std::move(what)) {}
    // Deleted on the window's thread, whether taken or dropped with the window.
    ~Delivery() override {
#ifdef UD_TSAN
        __tsan_acquire(this);
#endif
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    static QEvent::Type type() {
        static const int registered = QEvent::registerEventType();
        return static_cast<QEvent::Type>(registered);
    }
    // On the job's thread, once the event is whole, before it is posted.
    void sent() {
#ifdef UD_TSAN
        __tsan_release(this);
#endif
    }

    const Jobs::Id job;
    const std::function<void()> deliver;
};

} // namespace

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

void Jobs::post(const std::shared_ptr<Inbox>& inbox, Id id, std::function<void()> deliver) {
    // Under the lock the object can't go: a post after its end finds none, and the events
    // posted before it are dropped with it.
    const std::lock_guard lock(inbox->mutex);
    Jobs* jobs = inbox->jobs;
    if (!jobs)
        return;
    auto* event = new Delivery(id, std::move(deliver));
    event->sent();
    QCoreApplication::postEvent(jobs, event);
}

bool Jobs::event(QEvent* event) {
    // Before anything of the event is read, its type too (for any other event this orders
    // nothing).
#ifdef UD_TSAN
    __tsan_acquire(event);
#endif
    if (event->type() != Delivery::type())
        return QObject::event(event);
    const auto* delivery = static_cast<const Delivery*>(event);
    deliver(delivery->job, delivery->deliver);
    return true;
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
