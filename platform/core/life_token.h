// The lives that checked handles watch: every scene object and component (and a few services)
// owns a LifeToken; a WeakLife taken from it reads as expired once the token has ended.
//
// A token is one slot of a process-wide table of counters, held while its owner lives. A WeakLife
// remembers the slot and the count the slot had when the token took it; ending the token moves
// the count on, so every WeakLife of it reads as expired, and the slot is reused by a later token
// at the new count. A token allocates nothing of its own and a WeakLife holds no count on a heap
// block: a view of thousands of objects makes and checks its lives in a small, dense table instead
// of one counted block per object and component, each touched again by every handle copied.
// Counts are 64-bit, so a slot never comes back to a count that a WeakLife still remembers. The
// table grows in blocks that are never moved or freed, so a WeakLife may be checked on any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace Quillon::Platform {

class LifeToken {
public:
    LifeToken();
    ~LifeToken();
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

private:
    friend class WeakLife;
    std::atomic<uint64_t>* slot_;
    uint64_t count_;
};

class WeakLife {
public:
    WeakLife() = default;
    WeakLife(const LifeToken& token) : slot_(token.slot_), count_(token.count_) {}  // NOLINT: taken implicitly, like a weak pointer

    // True once the token has ended, and for a WeakLife that was never given one.
    bool expired() const { return slot_ == nullptr || slot_->load(std::memory_order_acquire) != count_; }
    // The same life: taken from the same token.
    friend bool operator==(const WeakLife&, const WeakLife&) = default;

private:
    const std::atomic<uint64_t>* slot_ = nullptr;
    uint64_t count_ = 0;
};

}  // namespace Quillon::Platform
