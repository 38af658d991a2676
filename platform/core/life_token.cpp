#include "platform/core/life_token.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Quillon::Platform {
namespace {

using Slot = std::atomic<uint64_t>;

// A free slot and the count its next token takes: kept beside it, so making a token reads no slot
// (the slot just ended may be far out of cache by then), only ending one writes it.
struct FreeSlot {
    Slot* slot;
    uint64_t count;
};

// Free slots move between a thread's own list and the shared one in batches, so making and ending
// tokens takes no lock on the way; a thread hands back what it holds beyond two batches (a loader
// thread that makes the tokens the main thread ends would otherwise grow the table for ever).
constexpr size_t kBatch = 256;
constexpr size_t kBlockSlots = 4096;

struct SharedSlots {
    std::mutex mutex;
    std::vector<std::unique_ptr<Slot[]>> blocks;
    std::vector<FreeSlot> free;

    // Moves up to `count` free slots (at least one) to the end of `into`.
    void Take(std::vector<FreeSlot>& into, size_t count) {
        std::lock_guard lock(mutex);
        if (free.empty()) {
            blocks.push_back(std::make_unique<Slot[]>(kBlockSlots));  // every count starts at 0
            Slot* block = blocks.back().get();
            for (size_t i = kBlockSlots; i-- > 0;) free.push_back({block + i, 0});
        }
        const size_t n = std::min(count, free.size());
        into.insert(into.end(), free.end() - static_cast<std::ptrdiff_t>(n), free.end());
        free.resize(free.size() - n);
    }
    void Give(const FreeSlot* first, size_t n) {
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
    std::vector<FreeSlot> free;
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
    FreeSlot taken;
    if (t_localGone) {
        std::vector<FreeSlot> one;
        Shared().Take(one, 1);
        taken = one.back();
    } else {
        std::vector<FreeSlot>& free = t_local.free;
        if (free.empty()) Shared().Take(free, kBatch);
        taken = free.back();
        free.pop_back();
    }
    slot_ = taken.slot;
    count_ = taken.count;
}

LifeToken::~LifeToken() {
    const FreeSlot ended{slot_, count_ + 1};
    slot_->store(ended.count, std::memory_order_release);
    if (t_localGone) {
        Shared().Give(&ended, 1);
        return;
    }
    std::vector<FreeSlot>& free = t_local.free;
    free.push_back(ended);
    if (free.size() > 2 * kBatch) {
        // The slots ended longest ago go; the ones just ended are reused first, while in cache.
        const size_t extra = free.size() - kBatch;
        Shared().Give(free.data(), extra);
        free.erase(free.begin(), free.begin() + static_cast<std::ptrdiff_t>(extra));
    }
}

}  // namespace Quillon::Platform
