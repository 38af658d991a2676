// Work for the main thread: "next frame" items, one-shot timers on the frame clock, and work
// posted from other threads. Every item may have an owner; an item whose owner has been
// destroyed by the time it is due is dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/ref.h"

namespace Quillon::Platform {

using TimerId = uint64_t;

class Scheduler {
public:
    // Runs in step 5 of the next frame.
    TimerId NextFrame(std::function<void()> work, WeakLife owner = {});
    // Runs in step 5 of the first frame whose time reaches now + seconds.
    TimerId After(double seconds, std::function<void()> work, WeakLife owner = {});
    // Runs in step 5 of the current frame (or the next, if step 5 is already over).
    TimerId Soon(std::function<void()> work, WeakLife owner = {});
    bool Cancel(TimerId id);
    bool IsPending(TimerId id) const;

    // Thread-safe: queued for step 1 of the next frame.
    void Post(std::function<void()> work);
    // Blocks until work is posted (at once if some is waiting) or `longest` has passed; true
    // when work is waiting.
    bool WaitForPosted(std::chrono::microseconds longest);
    // Whether anything scheduled runs in step 5 of a frame numbered `frame` at time `now`.
    bool HasDue(int64_t frame, double now) const;

    // Called by the frame loop.
    void RunPosted();
    void RunDue(int64_t frame, double now);
    void SetClock(int64_t frame, double now) {
        frame_ = frame;
        now_ = now;
    }
    size_t PendingCount() const { return items_.size(); }

private:
    struct Item {
        std::function<void()> work;
        WeakLife owner;
        bool hasOwner = false;
        int64_t notBeforeFrame = 0;  // runs in a frame numbered at least this
        double dueTime = 0;
    };
    TimerId Add(Item item, WeakLife owner);

    std::map<TimerId, Item> items_;  // in id order, which is scheduling order
    TimerId nextId_ = 0;
    int64_t frame_ = 0;
    double now_ = 0;
    std::mutex postedMutex_;
    std::condition_variable postedArrived_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace Quillon::Platform
