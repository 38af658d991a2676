// The renderer's own compositing against SDL's software blitter: every kind of copy and fill, over
// pixels of every alpha, must come out bit for bit as SDL's does (screenshots depend on it).
#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "platform/render/argb_pixels.h"

using namespace Quillon::Platform;

namespace {

// Each test runs one operation twice from the same starting pixels, once through SDL on a surface
// and once through the renderer's own routine on a plain array, and then counts the pixels that
// differ. A fresh pair of pictures is built for every case, because both sides overwrite their
// destination. The width of 67 is sixteen groups of four and a tail of three.
constexpr int kW = 67, kH = 61;  // odd sizes: the four-pixel loops and their tails

struct Pictures {
    Pictures() : src(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
                 dst(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)) {
        // The fixed seed gives every case and every run the same pixels, so a mismatch can be
        // reproduced.
        std::mt19937 random(7);
        auto* s = static_cast<uint32_t*>(src->pixels);
        auto* d = static_cast<uint32_t*>(dst->pixels);
        for (int i = 0; i < kW * kH; ++i) {
            s[i] = random();
            d[i] = random();
            // Whole rows of fully clear and fully opaque pixels too, as pictures have.
            if (i / kW % 5 == 1) s[i] &= 0x00ffffff;
            // Rows 1, 6, 11 and so on are clear and rows 2, 7, 12 and so on opaque; the other rows
            // keep their random alpha.
            if (i / kW % 5 == 2) s[i] |= 0xff000000;
        }
        // Taken before any drawing, so both sides start from the same background.
        ours.assign(d, d + kW * kH);
    }
    ~Pictures() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
    const uint32_t* Src() const { return static_cast<const uint32_t*>(src->pixels); }
    int Mismatches() const {
        const auto* d = static_cast<const uint32_t*>(dst->pixels);
        int n = 0;
        // One index serves both: 67 pixels of four bytes need no row padding in the surface.
        for (int i = 0; i < kW * kH; ++i) n += d[i] != ours[i];
        return n;
    }
    SDL_Surface* src;
    SDL_Surface* dst;
    std::vector<uint32_t> ours;
};

TEST(ArgbPixels, CopiesAndBlendsAsSdlDoes) {
    for (const int alphaMod : {255, 254, 128, 3, 0}) {
        for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
            if (mode == SDL_BLENDMODE_NONE && alphaMod != 255) continue;  // the renderer copies opaque pictures only
            Pictures p;
            // Set explicitly because SDL gives a surface with an alpha channel blending by
            // default, which would turn the plain copy into a blend.
            SDL_SetSurfaceBlendMode(p.src, mode);
            SDL_SetSurfaceAlphaMod(p.src, static_cast<Uint8>(alphaMod));
            ASSERT_EQ(SDL_BlitSurface(p.src, nullptr, p.dst, nullptr), 0);
            if (mode == SDL_BLENDMODE_NONE)
                CopyArgb(p.Src(), kW, p.ours.data(), kW, kW, kH);
            else
                BlendArgb(p.Src(), kW, p.ours.data(), kW, kW, kH, static_cast<uint8_t>(alphaMod));
            EXPECT_EQ(p.Mismatches(), 0) << "blend " << mode << ", alpha " << alphaMod;
        }
    }
}

TEST(ArgbPixels, FillsAsSdlDoes) {
    struct Case {
        Uint8 r, g, b, a;
    };
    for (const Case& c : {Case{255, 0, 0, 255}, Case{12, 200, 99, 254}, Case{230, 230, 204, 242}, Case{255, 255, 255, 1}, Case{0, 0, 0, 128}}) {
        Pictures p;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(p.dst);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, nullptr);
        // SDL may queue draw commands, so they are flushed into the surface before it is compared.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        if (c.a == 255)
            FillArgb(p.ours.data(), kW, kW, kH, SDL_MapRGBA(p.dst->format, c.r, c.g, c.b, c.a));
        else
            BlendFillArgb(p.ours.data(), kW, kW, kH, c.r, c.g, c.b, c.a);
        EXPECT_EQ(p.Mismatches(), 0) << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    }
}

}  // namespace
