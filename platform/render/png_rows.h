// PNG pictures read row by row and averaged down to the size asked for as the rows arrive, so a
// large picture shown at half its size never exists at its full size in memory; and pictures
// encoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Platform {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // width x height, 0xAARRGGBB, straight (not premultiplied) alpha
    bool opaque = true;          // every pixel of the picture fully opaque
    bool inTarget = false;       // the pixels went to the target given instead, and argb is empty
    std::string error;           // set when it could not be read; then argb is empty
};

// Memory of someone else's (a texture's) that pixels of one size can be written into, row by row.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
};

// Reads the PNG `bytes` at width x height (each at most the picture's own; 0 keeps its own size),
// each pixel the alpha-weighted average of the picture's pixels it covers. Where `target` has the
// size read, the pixels are written there rather than into argb.
PngPixels ReadPngScaled(std::string_view bytes, int width, int height, const PixelTarget* target = nullptr);

// `pixels` as a PNG file's bytes, made quick to decode: RGB where every pixel is opaque, RGBA
// otherwise. Empty, with `error` set, when it cannot be encoded.
std::string EncodePng(const PngPixels& pixels, std::string& error);

}  // namespace Quillon::Platform
