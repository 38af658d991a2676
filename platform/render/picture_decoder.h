// Decoding pictures for drawing: straight to the size they are drawn at where that is well below
// their own (a 1080x1920 background on a 540x960 screen is kept at a quarter of the pixels), and
// the pictures a frame needs side by side on several threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/png_rows.h"

namespace Quillon::Platform {

struct Texture;

// The pixels go straight into the renderer's texture: no picture of the same size in between.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // width x height, 0xAARRGGBB; empty when the picture cannot be decoded
    bool inTarget = false;       // decoded into the target given instead of argb
    bool opaque = false;         // every pixel fully opaque
    std::string error;           // why it could not be decoded
    bool Decoded() const { return !argb.empty() || inTarget; }
};

// Decodes the picture at width x height when that is smaller than its own size (a PNG row by row,
// each pixel the average of those it covers; 0 for either keeps its own size), as ARGB8888. A
// half-size rendition at least that large is read instead of the picture where there is one.
// A PNG of the size `target` has goes straight into it.
DecodedPicture DecodePicture(const Texture& texture, int width, int height, const PixelTarget* target = nullptr);

// The size DecodePicture gives the picture for width x height, as far as the texture tells it
// (0 x 0 when it does not know its own size).
void DecodedSize(const Texture& texture, int width, int height, int& outWidth, int& outHeight);

struct DecodeJob {
    const Texture* texture = nullptr;
    int width = 0, height = 0;
    PixelTarget target;  // where the pixels go, if anywhere but the result's own
    DecodedPicture result;
};

// Decodes jobs side by side on threads of its own from the moment it is made, while the caller
// goes on with other work (the frame's text); Finish takes up on the calling thread what no
// thread has started yet and waits for the rest.
class PictureDecoding {
public:
    explicit PictureDecoding(std::vector<DecodeJob> jobs);
    ~PictureDecoding();  // waits for the threads, when Finish was not reached
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // The jobs, each with its result.
    std::vector<DecodeJob>& Finish();

private:
    void Work();
    std::vector<DecodeJob> jobs_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace Quillon::Platform
