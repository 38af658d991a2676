// Settings of the process allocator (mimalloc), made as the program starts, before main.
//
// A block of several MiB (the buffers of a parser for a large text, a decoded picture) gets
// address space of its own from the system, which mimalloc hands back as soon as the block is
// freed, so the next such block is mapped and faulted in afresh, page by page: reading a
// 10,000-room catalogue cost a sixth more than with the C library's allocator. An arena reserved
// up front is reused instead. It is mapped readable and writable at once, which costs no memory
// until a page is first written, and mimalloc then keeps its pages: the process holds as much of
// it as it ever used at one time, which is its peak anyway.
#include <mimalloc.h>

#include <cstddef>

namespace {

constexpr std::size_t kArenaBytes = std::size_t{256} << 20;

[[maybe_unused]] const int kArenaReserved = mi_reserve_os_memory(kArenaBytes, true, false);

}  // namespace
