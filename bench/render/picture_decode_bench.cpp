// Decoding the study's title background (1080x1920, opaque) for a 540x960 screen, as the game did
// and as it does now:
//   BM_DecodePicture/filtered:   the picture as rsvg-convert and libpng write it by default
//                                (adaptive row filters, Paeth among them), averaged down to 540x960;
//   BM_DecodePicture/unfiltered: the same pixels as the content build encodes them (EncodePng);
//   BM_DecodePicture/rendition:  the half-size rendition the content build writes beside it, read
//                                at its own size, which is what a draw at half size decodes now.
// `bytes` is the size of the encoded picture; the pixels decoded are the same in all three.
#include <benchmark/benchmark.h>

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/png_rows.h"

using namespace Quillon::Platform;

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// libpng's own choice of row filters, as most PNG writers make it.
std::string EncodeWithEveryFilter(const PngPixels& pixels) {
    std::vector<png_byte> rgb;
    for (const uint32_t p : pixels.argb)
        for (const int shift : {16, 8, 0}) rgb.push_back(static_cast<png_byte>(p >> shift));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) throw std::runtime_error(image.message);
    bytes.resize(size);
    return bytes;
}

struct Pictures {
    std::string filtered, unfiltered, rendition;
};

const Pictures& TitleBackground() {
    static const Pictures pictures = [] {
        const PngPixels pixels = ReadPngScaled(ReadAll(ESCAPE_STUDY_SPRITES "/UI/title_background.png"), 0, 0);
        if (!pixels.error.empty()) throw std::runtime_error(pixels.error);
        std::string error;
        PngPixels half = ReadPngScaled(ReadAll(ESCAPE_STUDY_SPRITES "/UI/title_background.png"), pixels.width / 2, pixels.height / 2);
        return Pictures{EncodeWithEveryFilter(pixels), EncodePng(pixels, error), EncodePng(half, error)};
    }();
    return pictures;
}

void Decode(benchmark::State& state, const std::string& bytes, int width, int height) {
    for (auto _ : state) {
        PngPixels out = ReadPngScaled(bytes, width, height);
        if (out.argb.size() != 540u * 960u) state.SkipWithError("not decoded to 540x960");
        benchmark::DoNotOptimize(out.argb.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_DecodePicture_filtered(benchmark::State& state) { Decode(state, TitleBackground().filtered, 540, 960); }
void BM_DecodePicture_unfiltered(benchmark::State& state) { Decode(state, TitleBackground().unfiltered, 540, 960); }
void BM_DecodePicture_rendition(benchmark::State& state) { Decode(state, TitleBackground().rendition, 0, 0); }
BENCHMARK(BM_DecodePicture_filtered)->Name("BM_DecodePicture/filtered")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePicture_unfiltered)->Name("BM_DecodePicture/unfiltered")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePicture_rendition)->Name("BM_DecodePicture/rendition")->Unit(benchmark::kMillisecond);

}  // namespace
