// Where SDL keeps its large pixel buffers (the window's picture, the software renderer's
// textures): on the system's large pages where it has them.
#pragma once

#include <cstddef>

namespace Quillon::Platform {

// Makes SDL allocate through the C library as before, but puts each block of a megabyte or more
// on 2 MiB pages (transparent huge pages, where the system offers them on request): a 540x960
// picture is then one page fault instead of about 500, which is most of what making the window
// and the first textures costs. Safe to call at any time and more than once (see the .cpp).
void UseLargePagesForSdlPixels();

// The size to allocate for a block of `size` bytes on large pages (a whole number of them), or 0
// when it stays on ordinary pages: too small, or too much would be left unused.
size_t LargePageBlockSize(size_t size);

}  // namespace Quillon::Platform
