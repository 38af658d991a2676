#include "platform/core/scheduler.h"

#include "platform/core/guard.h"

namespace Quillon::Platform {

TimerId Scheduler::Add(Item item, WeakLife owner) {
    item.hasOwner = !owner.expired();
    item.owner = std::move(owner);
    const TimerId id = ++nextId_;
    items_.emplace(id, std::move(item));
    return id;
}

TimerId Scheduler::NextFrame(std::function<void()> work, WeakLife owner) {
    return Add({std::move(work), {}, false, frame_ + 1, 0}, std::move(owner));
}

TimerId Scheduler::After(double seconds, std::function<void()> work, WeakLife owner) {
    return Add({std::move(work), {}, false, frame_ + 1, now_ + seconds}, std::move(owner));
}

TimerId Scheduler::Soon(std::function<void()> work, WeakLife owner) {
    return Add({std::move(work), {}, false, frame_, 0}, std::move(owner));
}

bool Scheduler::Cancel(TimerId id) { return items_.erase(id) > 0; }
bool Scheduler::IsPending(TimerId id) const { return items_.contains(id); }

void Scheduler::Post(std::function<void()> work) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    postedArrived_.notify_one();
}

bool Scheduler::WaitForPosted(std::chrono::microseconds longest) {
    std::unique_lock lock(postedMutex_);
    return postedArrived_.wait_for(lock, longest, [this] { return !posted_.empty(); });
}

bool Scheduler::HasDue(int64_t frame, double now) const {
    for (const auto& [id, item] : items_)
        if (item.notBeforeFrame <= frame && item.dueTime <= now && !(item.hasOwner && item.owner.expired())) return true;
    return false;
}

void Scheduler::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (auto& w : batch) Guarded([] { return "Error in work posted to the main thread"; }, w);
}

void Scheduler::RunDue(int64_t frame, double now) {
    frame_ = frame;
    now_ = now;
    // One pass in scheduling order. Items added meanwhile have larger ids, so work meant for
    // this very frame (Soon, or task resumptions) is reached in the same pass; NextFrame and
    // timers added now are not yet due.
    for (auto it = items_.begin(); it != items_.end();) {
        Item& item = it->second;
        if (item.hasOwner && item.owner.expired()) {
            it = items_.erase(it);
            continue;
        }
        if (item.notBeforeFrame <= frame && item.dueTime <= now) {
            auto work = std::move(item.work);
            const TimerId id = it->first;
            items_.erase(it);
            Guarded([] { return "Error in scheduled work"; }, work);
            it = items_.upper_bound(id);
            continue;
        }
        ++it;
    }
}

}  // namespace Quillon::Platform
