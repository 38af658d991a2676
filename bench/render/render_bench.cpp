// Drawing speed of the window build: one 540x960 frame of the DrawFrame scene (60 sprites, some
// turned, and a 20-element UI canvas with 5 text labels in four scripts) on SDL's software
// renderer, next to pixman compositing the same frame: the same copies and fills of the same
// pictures, already shaped, to the same places. The same scene runs in the window with
//   escape play --content bench/render/content --scene DrawFrame
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <pixman.h>

#include <chrono>
#include <ctime>
#include <map>

#include "bench/thread_cpu_clock.h"
#include "platform/content/content_store.h"
#include "platform/core/world.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene2d/components2d.h"

using namespace Quillon::Platform;

namespace {

using Quillon::Bench::ThreadCpuClock;

using Op = SceneRenderer::DrawOp;

// The pixels of a texture, read back through a render target (static textures cannot be read).
pixman_image_t* PixmanCopy(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, w * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixman_image_get_data(image), w * 4);
    SDL_SetRenderTarget(renderer, previous);
    SDL_DestroyTexture(target);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    return image;
}

// Composites the renderer's last frame with pixman: each fill and copy with the same operator
// (replace for opaque ones, over for the others), clipped the same way.
class PixmanFrame {
public:
    PixmanFrame(SDL_Renderer* renderer, const std::vector<Op>& ops, int width, int height) : ops_(ops) {
        target_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, width * 4);
        for (const Op& op : ops_) {
            if (op.kind != Op::Kind::Copy || images_.count(Source(op))) continue;
            images_[Source(op)] = op.pixels ? PixmanWrap(op) : PixmanCopy(renderer, op.texture);
        }
    }
    ~PixmanFrame() {
        for (auto& [texture, image] : images_) pixman_image_unref(image);
        pixman_image_unref(target_);
    }
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    void Draw() {
        for (const Op& op : ops_) {
            int x0 = static_cast<int>(op.dst[0]), y0 = static_cast<int>(op.dst[1]);
            int x1 = x0 + static_cast<int>(op.dst[2]), y1 = y0 + static_cast<int>(op.dst[3]);
            int sx = op.src[0], sy = op.src[1];
            if (op.clip[2] > 0) {
                const int cx0 = std::max(x0, op.clip[0]), cy0 = std::max(y0, op.clip[1]);
                sx += cx0 - x0;
                sy += cy0 - y0;
                x0 = cx0;
                y0 = cy0;
                x1 = std::min(x1, op.clip[0] + op.clip[2]);
                y1 = std::min(y1, op.clip[1] + op.clip[3]);
            }
            if (x0 >= x1 || y0 >= y1) continue;
            const pixman_op_t how = op.blend == SDL_BLENDMODE_NONE ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
            if (op.kind == Op::Kind::Fill) {
                const pixman_color_t color{static_cast<uint16_t>(op.rgba[0] * 257), static_cast<uint16_t>(op.rgba[1] * 257),
                                           static_cast<uint16_t>(op.rgba[2] * 257), static_cast<uint16_t>(op.rgba[3] * 257)};
                const pixman_rectangle16_t rect{static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint16_t>(x1 - x0),
                                                static_cast<uint16_t>(y1 - y0)};
                pixman_image_fill_rectangles(how, target_, &color, 1, &rect);
            } else if (op.kind == Op::Kind::Copy) {
                pixman_image_t* mask = nullptr;
                if (op.rgba[3] != 255) {
                    const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(op.rgba[3] * 257)};
                    mask = pixman_image_create_solid_fill(&alpha);
                }
                pixman_image_composite32(how, images_[Source(op)], mask, target_, sx, sy, 0, 0, x0, y0, x1 - x0, y1 - y0);
                if (mask) pixman_image_unref(mask);
            }
        }
    }
    void* Pixels() const { return pixman_image_get_data(target_); }

private:
    static const void* Source(const Op& op) { return op.pixels ? static_cast<const void*>(op.pixels) : op.texture; }
    // The renderer's own pixels, shared.
    static pixman_image_t* PixmanWrap(const Op& op) {
        const int w = static_cast<int>(op.dst[2]), h = static_cast<int>(op.dst[3]);
        return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(op.pixels), w * 4);
    }
    std::vector<Op> ops_;
    pixman_image_t* target_;
    std::map<const void*, pixman_image_t*> images_;
};

struct DrawFrameScene {
    DrawFrameScene() {
        RegisterScene2dComponents();
        target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        scene = std::make_unique<SceneRenderer>(renderer, FindFontChain(DefaultFontFolders(ESCAPE_RENDER_BENCH_CONTENT)),
                                                [this] { return target; });
        content.AddFolder(ESCAPE_RENDER_BENCH_CONTENT);
        world.SetContentSource(&content);
        world.LoadSceneNow(*content.LoadScene("DrawFrame"));
        scene->Draw(world, screen);  // decodes the pictures and lays out the text once
        SDL_RenderFlush(renderer);
    }
    ~DrawFrameScene() {
        scene.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    SDL_Surface* target;
    SDL_Renderer* renderer;
    std::unique_ptr<SceneRenderer> scene;
    World world;
    ContentStore content;
    const Vector2 screen{540, 960};
};

// A frame drawn in full (as when something on it moved), with pixman's time for the same frame
// measured alternately in the same run: `pixman_ms` and `ratio_to_pixman`.
void BM_DrawFrame(benchmark::State& state) {
    DrawFrameScene s;
    PixmanFrame peer(s.renderer, s.scene->LastFrame(), 540, 960);
    using Clock = ThreadCpuClock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.scene->Invalidate();
        s.scene->Draw(s.world, s.screen);
        SDL_RenderFlush(s.renderer);
        benchmark::DoNotOptimize(s.target->pixels);
        const auto t1 = Clock::now();
        peer.Draw();
        benchmark::DoNotOptimize(peer.Pixels());
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    state.counters["pixman_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / n;
    state.counters["ratio_to_pixman"] = static_cast<double>(ours.count()) / static_cast<double>(std::max<Clock::rep>(1, theirs.count()));
    state.counters["ops"] = static_cast<double>(s.scene->LastFrame().size());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// A frame with nothing changed: listed and compared, not drawn.
void BM_UnchangedFrame(benchmark::State& state) {
    DrawFrameScene s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.scene->Draw(s.world, s.screen));
        SDL_RenderFlush(s.renderer);
    }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
