#include "platform/render/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/scene2d/sprite.h"

namespace Quillon::Platform {

namespace {

// A thread decodes at least this many pixels, so small pictures are not handed around.
constexpr long long kPixelsPerThread = 512 * 512;
constexpr unsigned kMaxThreads = 4;

SDL_Surface* Load(const Texture& texture) {
    if (texture.bytes) return IMG_Load_RW(SDL_RWFromConstMem(texture.bytes->data(), static_cast<int>(texture.bytes->size())), 1);
    return IMG_Load(texture.file.string().c_str());
}

bool AllOpaque(SDL_Surface* surface) {
    const Uint32 mask = surface->format->Amask;
    const int stride = surface->pitch / 4;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + static_cast<long>(y) * stride;
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// Whether every pixel of the picture is fully opaque (copying it then needs no blending).
bool IsOpaque(SDL_Surface* surface) {
    if (SDL_HasColorKey(surface)) return false;
    if (!surface->format->Amask) return true;
    if (surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface)) return AllOpaque(surface);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    const bool opaque = AllOpaque(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

// The picture at width x height, filtered as the renderer's own smooth scaling does.
SDL_Surface* Scaled(SDL_Surface* surface, int width, int height) {
    SDL_Surface* source = surface;
    if (surface->format->BytesPerPixel != 4 || SDL_HasColorKey(surface))
        source = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!source) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    if (scaled && SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    if (source != surface) SDL_FreeSurface(source);
    return scaled;
}

}  // namespace

DecodedPicture DecodePicture(const Texture& texture, int width, int height) {
    DecodedPicture out;
    SDL_Surface* surface = Load(texture);
    if (!surface) {
        out.error = IMG_GetError();
        return out;
    }
    out.opaque = IsOpaque(surface);
    if (width > 0 && height > 0 && (width < surface->w || height < surface->h)) {
        SDL_Surface* scaled = Scaled(surface, std::min(width, surface->w), std::min(height, surface->h));
        SDL_FreeSurface(surface);
        surface = scaled;
        if (!surface) out.error = SDL_GetError();
    }
    out.surface = surface;
    return out;
}

void DecodePictures(std::vector<DecodeJob>& jobs) {
    // The largest first, so that the last one taken up is a small one.
    std::stable_sort(jobs.begin(), jobs.end(), [](const DecodeJob& a, const DecodeJob& b) {
        return static_cast<long long>(a.texture->width) * a.texture->height > static_cast<long long>(b.texture->width) * b.texture->height;
    });
    long long pixels = 0;
    for (const DecodeJob& job : jobs) pixels += static_cast<long long>(job.texture->width) * job.texture->height;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(
        std::clamp<long long>(pixels / kPixelsPerThread, 1, std::min<long long>({static_cast<long long>(jobs.size()), cores, kMaxThreads})));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) jobs[i].result = DecodePicture(*jobs[i].texture, jobs[i].width, jobs[i].height);
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace Quillon::Platform
