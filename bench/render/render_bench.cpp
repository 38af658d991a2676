// Drawing speed of the window build: one 540x960 frame of the DrawFrame scene (60 sprites, some
// turned, and a 20-element UI canvas with 5 text labels in four scripts) on SDL's software
// renderer. The same scene runs in the window with
//   escape play --content bench/render/content --scene DrawFrame
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/content/content_store.h"
#include "platform/core/world.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene2d/components2d.h"

using namespace Quillon::Platform;

namespace {

void BM_DrawFrame(benchmark::State& state) {
    RegisterScene2dComponents();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        SceneRenderer scene(renderer, FindFontChain(DefaultFontFolders(ESCAPE_RENDER_BENCH_CONTENT)));
        World world;
        ContentStore content;
        content.AddFolder(ESCAPE_RENDER_BENCH_CONTENT);
        world.SetContentSource(&content);
        world.LoadSceneNow(*content.LoadScene("DrawFrame"));
        const Vector2 screen{540, 960};
        scene.Draw(world, screen);  // decodes the pictures and lays out the text once
        SDL_RenderFlush(renderer);
        for (auto _ : state) {
            scene.Draw(world, screen);
            SDL_RenderFlush(renderer);
            benchmark::DoNotOptimize(target->pixels);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

}  // namespace
