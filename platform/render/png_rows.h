// PNG pictures read row by row and averaged down to the size asked for as the rows arrive, so a
// picture shown at half its size never exists at its full size in memory; and pictures encoded.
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
    std::string error;           // set when it could not be read; then argb is empty
};

// Reads the PNG `bytes` at width x height (each at most the picture's own; 0 keeps its own size),
// each pixel the alpha-weighted average of the picture's pixels it covers.
PngPixels ReadPngScaled(std::string_view bytes, int width, int height);

// `pixels` as a PNG file's bytes, made quick to decode: RGB where every pixel is opaque, RGBA
// otherwise. Empty, with `error` set, when it cannot be encoded.
std::string EncodePng(const PngPixels& pixels, std::string& error);

}  // namespace Quillon::Platform
