#include "platform/render/pixel_memory.h"

#include <SDL.h>
#include <sys/mman.h>

#include <cstdlib>

namespace Quillon::Platform {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;
// Below this a block is left to the ordinary pages: the rounding up would cost too much of it.
constexpr size_t kLargeBlockFrom = size_t{1} << 20;
// At most this part of the pages of a block may be left unused by the rounding up.
constexpr size_t kMostUnusedEighths = 1;

void* Allocate(size_t size) {
    const size_t block = LargePageBlockSize(size);
    if (block == 0) return std::malloc(size);
    void* memory = std::aligned_alloc(kLargePage, block);
    // Only advice: where the system has no large page at hand, the block is on ordinary ones.
    if (memory) madvise(memory, block, MADV_HUGEPAGE);
    return memory;
}

// The C library's own, as SDL would call them (a standard function's address is not to be taken).
void* AllocateZeroed(size_t count, size_t size) { return std::calloc(count, size); }
void* Reallocate(void* memory, size_t size) { return std::realloc(memory, size); }
void Free(void* memory) { std::free(memory); }

}  // namespace

size_t LargePageBlockSize(size_t size) {
    if (size < kLargeBlockFrom) return 0;
    const size_t block = (size + kLargePage - 1) / kLargePage * kLargePage;
    return (block - size) * 8 <= block * kMostUnusedEighths ? block : 0;
}

void UseLargePagesForSdlPixels() {
    // Every block is the C library's (aligned_alloc gives one that free and realloc take), as SDL's
    // own are: blocks SDL allocated before this call may be freed after it, and the other way round.
    SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Reallocate, Free);
}

}  // namespace Quillon::Platform
