// The bytes of heap blocks the calling thread holds at this moment, counted by the process
// allocator itself (mimalloc, linked into every program): each area of same-sized blocks adds
// its blocks in use times their size, as the C library's own count would with its chunks.
#pragma once

#include <mimalloc.h>

#include <cstddef>

namespace Quillon::Bench {

inline size_t HeapInUse() {
    size_t bytes = 0;
    mi_heap_visit_blocks(
        mi_heap_get_backing(), false,
        [](const mi_heap_t*, const mi_heap_area_t* area, void*, size_t, void* total) {
            *static_cast<size_t*>(total) += area->used * area->block_size;
            return true;
        },
        &bytes);
    return bytes;
}

}  // namespace Quillon::Bench
