#include "platform/core/life_token.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Quillon::Platform {
namespace {

using Slot = std::atomic<uint64_t>;

// Free slots move between a thread's own list and the shared one in batches, so making and ending
// tokens takes no lock on the way; a thread hands back what it holds beyond two batches (a loader
// thread that makes the tokens the main thread ends would otherwise grow the table for ever).
constexpr size_t kBatch = 256;
constexpr size_t kBlockSlots = 4096;

struct SharedSlots {
    std::mutex mutex;
    std::vector<std::unique_ptr<Slot[]>> blocks;
    std::vector<Slot*> free;

    // Moves up to `count` free slots (at least one) to the end of `into`.
    void Take(std::vector<Slot*>& into, size_t count) {
        std::lock_guard lock(mutex);
        if (free.empty()) {
            blocks.push_back(std::make_unique<Slot[]>(kBlockSlots));  // every count starts at 0
            Slot* block = blocks.back().get();
            for (size_t i = kBlockSlots; i-- > 0;) free.push_back(block + i);
        }
        const size_t n = std::min(count, free.size());
        into.insert(into.end(), free.end() - static_cast<std::ptrdiff_t>(n), free.end());
        free.resize(free.size() - n);
    }
    void Give(Slot* const* first, size_t n) {
        std::lock_guard lock(mutex);
        free.insert(free.end(), first, first + n);
    }
};

// Never destroyed: objects with static storage may end their tokens after every destructor ran.
SharedSlots& Shared() {
    static SharedSlots* const shared = new SharedSlots;
    return *shared;
}

struct LocalSlots {
    std::vector<Slot*> free;
    ~LocalSlots();
};
thread_local LocalSlots t_local;
// Set once this thread's list has gone (a token ended later, by a static object at exit, goes
// straight to the shared list). Trivially destructible, so it can still be read then.
thread_local bool t_localGone = false;

LocalSlots::~LocalSlots() {
    Shared().Give(free.data(), free.size());
    t_localGone = true;
}

}  // namespace

LifeToken::LifeToken() {
    if (t_localGone) {
        std::vector<Slot*> one;
        Shared().Take(one, 1);
        slot_ = one.back();
    } else {
        std::vector<Slot*>& free = t_local.free;
        if (free.empty()) Shared().Take(free, kBatch);
        slot_ = free.back();
        free.pop_back();
    }
    count_ = slot_->load(std::memory_order_relaxed);
}

LifeToken::~LifeToken() {
    slot_->store(count_ + 1, std::memory_order_release);
    if (t_localGone) {
        Shared().Give(&slot_, 1);
        return;
    }
    std::vector<Slot*>& free = t_local.free;
    free.push_back(slot_);
    if (free.size() > 2 * kBatch) {
        // The slots ended longest ago go; the ones just ended are reused first, while in cache.
        const size_t extra = free.size() - kBatch;
        Shared().Give(free.data(), extra);
        free.erase(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(extra));
    }
}

}  // namespace Quillon::Platform
