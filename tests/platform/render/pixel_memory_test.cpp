#include "platform/render/pixel_memory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace Quillon::Platform {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(PixelMemory, OnlyLargeBlocksThatFillTheirPagesWellGoOnLargePages) {
    struct Case {
        size_t size, block;
    } cases[] = {
        {0, 0},
        {kMiB - 1, 0},                         // too small to be worth a large page
        {kMiB, 0},                             // would leave half of its page unused
        {540 * 960 * 4, 2 * kMiB},             // a 540x960 picture: one page
        {2 * kMiB, 2 * kMiB},
        {2 * kMiB + 1, 0},                     // nearly a whole page unused
        {1080 * 1920 * 4, 8 * kMiB},           // a 1080x1920 picture: four pages, 1 % unused
        {7 * kMiB, 8 * kMiB},                  // an eighth unused
        {7 * kMiB - 1, 0},                     // a little more than an eighth
    };
    for (const Case& c : cases) EXPECT_EQ(LargePageBlockSize(c.size), c.block) << c.size;
}

TEST(PixelMemory, SdlBlocksFromBeforeAndAfterTheSwitchAreKeptAndFreedAlike) {
    SDL_Surface* before = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(before, nullptr);
    UseLargePagesForSdlPixels();
    UseLargePagesForSdlPixels();  // a second window of the process
    for (const int side : {16, 540, 1080}) {
        SDL_Surface* after = SDL_CreateRGBSurfaceWithFormat(0, side, side * 16 / 9, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(after, nullptr) << side;
        // Zero-filled as SDL promises, and every byte of it is ours to write.
        const auto* bytes = static_cast<const unsigned char*>(after->pixels);
        const size_t size = static_cast<size_t>(after->pitch) * after->h;
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[size - 1], 0);
        std::memset(after->pixels, 0xab, size);
        SDL_FreeSurface(after);
    }
    void* grown = SDL_realloc(SDL_malloc(16), 3 * kMiB);
    ASSERT_NE(grown, nullptr);
    std::memset(grown, 1, 3 * kMiB);
    SDL_free(grown);
    SDL_FreeSurface(before);
}

}  // namespace
}  // namespace Quillon::Platform
