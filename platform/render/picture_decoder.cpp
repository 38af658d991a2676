/*
 * Turns textures, from a file or from memory, into ARGB pixels. DecodePicture tries the half-size
 * rendition first, then the picture itself, and leaves what is not a PNG to SDL_image.
 * PictureDecoding runs it over a list of jobs: its threads and the caller of Finish draw job
 * numbers from one shared counter, and each writes only to the jobs it drew. Results may be read
 * once Finish has returned.
 */
#include "platform/render/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/core/log.h"
#include "platform/render/image_library.h"
#include "platform/render/png_rows.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Platform {

namespace {

// A thread decodes at least this many pixels, so small pictures are not handed around.
constexpr long long kPixelsPerThread = 512 * 512;
constexpr unsigned kMaxThreads = 4;

bool IsPng(std::string_view bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }

bool ReadFile(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which would become a huge size in the resize below.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(bytes.data(), size));
}

// The half-size rendition's bytes, when there is one beside the picture that a decode at
// width x height can be made from: at least that size.
bool ReadHalfRendition(const Texture& texture, int width, int height, std::string& bytes) {
    // Halves are rounded up: a picture 1081 wide can be served by its rendition up to a width of
    // 541. A side of 0 asks for the picture's own size, which a rendition cannot give.
    if (texture.file.empty() || width <= 0 || height <= 0 || width > (texture.width + 1) / 2 || height > (texture.height + 1) / 2)
        return false;
    int w = 0, h = 0;
    return ReadFile(HalfRenditionOf(texture.file), bytes) && ReadPngSize(bytes, w, h) && w >= width && h >= height;
}

// Pictures of another kind (in-memory pictures may be any SDL_image reads), at their own size.
DecodedPicture DecodeOther(std::string_view bytes) {
    DecodedPicture out;
    if (!ImageLibrary().Available(&out.error)) return out;
    // The memory is read in place, so `bytes` must last until the load ends; the 1 has SDL_image
    // close the source, even on failure.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!argb) {
        out.error = IMG_GetError();
        return out;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<size_t>(argb->w) * argb->h);
    out.opaque = true;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<long>(y) * argb->pitch);
        std::copy(row, row + argb->w, out.argb.begin() + static_cast<long>(y) * argb->w);
        for (int x = 0; x < argb->w && out.opaque; ++x) out.opaque = (row[x] >> 24) == 0xff;
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

void DecodedSize(const Texture& texture, int width, int height, int& outWidth, int& outHeight) {
    outWidth = outHeight = 0;
    if (texture.width <= 0 || texture.height <= 0) return;
    // Each side is limited on its own and never enlarged: 1080x1920 asked for at 540x0 gives
    // 540x1920.
    outWidth = width > 0 && width < texture.width ? width : texture.width;
    outHeight = height > 0 && height < texture.height ? height : texture.height;
}

DecodedPicture DecodePicture(const Texture& texture, int width, int height, const PixelTarget* target) {
    PngPixels pixels;
    std::string file;
    if (ReadHalfRendition(texture, width, height, file)) {
        pixels = ReadPngScaled(file, width, height, target);
        if (!pixels.error.empty())
            Log::Warning("render: the half-size rendition of " + texture.file.string() + " cannot be read (" + pixels.error +
                         "); the picture itself is decoded");
    }
    // Holds both without a rendition and after a failed one, whose error is then dropped with the
    // rest of `pixels`.
    if (pixels.argb.empty() && !pixels.inTarget) {
        if (!texture.bytes && !ReadFile(texture.file, file)) {
            DecodedPicture out;
            out.error = texture.file.string() + ": cannot be read";
            return out;
        }
        const std::string_view bytes = texture.bytes ? std::string_view(*texture.bytes) : std::string_view(file);
        // These keep their own size and do not use `target`, so callers must go by the result's
        // size and inTarget.
        if (!IsPng(bytes)) return DecodeOther(bytes);
        pixels = ReadPngScaled(bytes, width, height, target);
    }
    DecodedPicture out;
    if (!pixels.error.empty()) {
        out.error = std::move(pixels.error);
        return out;
    }
    out.width = pixels.width;
    out.height = pixels.height;
    out.argb = std::move(pixels.argb);
    out.inTarget = pixels.inTarget;
    out.opaque = pixels.opaque;
    return out;
}

PictureDecoding::PictureDecoding(std::vector<DecodeJob> jobs) : jobs_(std::move(jobs)) {
    // The largest first, so that the last one taken up is a small one.
    std::stable_sort(jobs_.begin(), jobs_.end(), [](const DecodeJob& a, const DecodeJob& b) {
        return static_cast<long long>(a.texture->width) * a.texture->height > static_cast<long long>(b.texture->width) * b.texture->height;
    });
    long long pixels = 0;
    for (const DecodeJob& job : jobs_) pixels += static_cast<long long>(job.texture->width) * job.texture->height;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Two 400x400 pictures have 320000 pixels, and 320000 / 262144 gives one thread; two of
    // 540x960 would give three, held to two by the number of jobs.
    const auto threads = std::clamp<long long>(pixels / kPixelsPerThread, 1, std::min<long long>({static_cast<long long>(jobs_.size()), cores, kMaxThreads}));
    if (jobs_.empty()) return;
    // From here on jobs_ must keep its size and order, as the threads index it without a lock.
    for (long long i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

PictureDecoding::~PictureDecoding() {
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void PictureDecoding::Work() {
    // The atomic step gives each index to one thread; a number past the end just stops the loop.
    for (size_t i = next_++; i < jobs_.size(); i = next_++)
        jobs_[i].result = DecodePicture(*jobs_[i].texture, jobs_[i].width, jobs_[i].height, &jobs_[i].target);
}

// The joins make the other threads' results visible to the caller. The jobs come back largest
// first, not in the order given, and the reference lasts as long as this object. A second call
// finds nothing left to do and returns the same jobs.
std::vector<DecodeJob>& PictureDecoding::Finish() {
    Work();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    return jobs_;
}

}  // namespace Quillon::Platform
