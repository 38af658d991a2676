// Replaces the global operator new and delete of the benchmark program with a counting pair that
// forwards to malloc and free: the blocks come from the same heap as without the count. Kept in a
// file of its own, so no caller sees the pair inlined next to its own news and deletes.
#include "bench/room/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long long t_allocations = 0;
}  // namespace

namespace Quillon::Bench {
long long AllocationCount() { return t_allocations; }
}  // namespace Quillon::Bench

void* operator new(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
