// PNG rows averaged down as they are read: colours weighted by their alpha (a transparent pixel's
// colour never bleeds into its neighbours), every kind of PNG arriving as ARGB, broken files named;
// and pixels encoded as PNG and read back unchanged.
#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/render/png_rows.h"

using Quillon::Platform::EncodePng;
using Quillon::Platform::PngPixels;
using Quillon::Platform::PixelTarget;
using Quillon::Platform::ReadPngScaled;

namespace {

// Encodes small pictures in memory, reads them back at their own size (asked for as 0 by 0) or a
// smaller one, and compares the pixels with worked values or with a second way of reading the same
// picture. Input for the reader comes from libpng, through its simplified writer here and through
// its full writer where row filters and interlacing matter; the last test uses the renderer's own
// encoder instead. A failed read must report an error and hand over no pixels.
std::string EncodePng(int w, int h, png_uint_32 format, const std::vector<png_byte>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    // Writing takes two calls: the first has no buffer and only reports the size needed, the
    // second fills a string of that size, which is then cut to the length written.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(PngRows, AveragesDownByAlphaForEveryKindOfPicture) {
    struct Case {
        const char* what;
        int w, h;
        png_uint_32 format;
        std::vector<png_byte> pixels;
        int outW, outH;
        std::vector<uint32_t> want;
        bool opaque;
    };
    // In the first case the left square holds reds 200, 100, 200, 100, mean 150 or 0x96, and the
    // right one blues 40, 80, 40, 80, mean 60 or 0x3c. In the second, alpha averages 0 and 255 to
    // 127.5, rounded up to 0x80, while the blue stays 255 because the red pixel has no weight.
    const Case cases[] = {
        {"RGB, 4x2 to 2x1: each pixel the mean of its square", 4, 2, PNG_FORMAT_RGB,
         {200, 0, 0, 100, 0, 0, 0, 0, 40, 0, 0, 80, 200, 0, 0, 100, 0, 0, 0, 0, 40, 0, 0, 80}, 2, 1,
         {0xff960000, 0xff00003c}, true},
        {"RGBA: the transparent red beside blue leaves blue at half alpha", 2, 1, PNG_FORMAT_RGBA,
         {255, 0, 0, 0, 0, 0, 255, 255}, 1, 1, {0x800000ff}, false},
        {"grey at its own size", 2, 1, PNG_FORMAT_GRAY, {10, 250}, 0, 0, {0xff0a0a0a, 0xfffafafa}, true},
        {"grey with alpha, 2x2 to 1x1", 2, 2, PNG_FORMAT_GA, {100, 255, 200, 255, 100, 255, 200, 255}, 1, 1, {0xff969696}, true},
    };
    for (const Case& c : cases) {
        const auto png = ReadPngScaled(EncodePng(c.w, c.h, c.format, c.pixels), c.outW, c.outH);
        ASSERT_TRUE(png.error.empty()) << c.what << ": " << png.error;
        EXPECT_EQ(png.argb, c.want) << c.what;
        EXPECT_EQ(png.opaque, c.opaque) << c.what;
        EXPECT_EQ(png.width * png.height, static_cast<int>(c.want.size())) << c.what;
    }
}

// A texture's memory: rows further apart than the picture is wide.
TEST(PngRows, PixelsGoIntoATargetOfTheSizeReadAndNowhereElse) {
    std::vector<png_byte> rgb;
    // Red runs from 0 to 70 in steps of ten, so every pixel differs and one put in the wrong place
    // shows up.
    for (int i = 0; i < 4 * 2; ++i) rgb.insert(rgb.end(), {static_cast<png_byte>(i * 10), 0, 200});
    const std::string png = EncodePng(4, 2, PNG_FORMAT_RGB, rgb);
    // Read without a target, these are the reference for the reads into one.
    const auto own = ReadPngScaled(png, 0, 0), half = ReadPngScaled(png, 2, 1);
    struct Case {
        int w, h;       // read at
        int targetW, targetH, pitch;
        bool inTarget;
        // The expected pixels are packed without gaps, whatever the pitch of the target.
        const std::vector<uint32_t>* want;
    } cases[] = {{0, 0, 4, 2, 6, true, &own.argb},
                 {0, 0, 4, 2, 4, true, &own.argb},  // rows side by side: inflated in the target itself
                 {2, 1, 2, 1, 6, true, &half.argb},
                 {2, 1, 4, 2, 6, false, &half.argb}};
    for (const Case& c : cases) {
        const int pitch = c.pitch;
        // A marker that no expected pixel equals, since those are all opaque; any word written
        // outside the picture is therefore noticed.
        constexpr uint32_t kUntouched = 0x12345678;
        std::vector<uint32_t> memory(static_cast<size_t>(pitch) * 2, kUntouched);
        const PixelTarget target{memory.data(), pitch, c.targetW, c.targetH};
        const auto read = ReadPngScaled(png, c.w, c.h, &target);
        ASSERT_TRUE(read.error.empty()) << read.error;
        EXPECT_EQ(read.inTarget, c.inTarget);
        EXPECT_TRUE(read.opaque);
        // A 2x1 read does not match the 4x2 target, so the pixels come back in the result's own
        // array and the target's memory must stay as it was.
        if (!c.inTarget) {
            EXPECT_EQ(read.argb, *c.want);
            EXPECT_EQ(memory, std::vector<uint32_t>(static_cast<size_t>(pitch) * 2, kUntouched));
            continue;
        }
        EXPECT_TRUE(read.argb.empty());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < pitch; ++x) {
                // For the 2x1 read at pitch 6, two of the twelve words are written; the rest of
                // the first row and the whole second row must keep the marker.
                const bool inside = x < read.width && y < read.height;
                EXPECT_EQ(memory[y * pitch + x], inside ? (*c.want)[y * read.width + x] : kUntouched) << x << "," << y;
            }
    }
}

// A PNG of 8-bit RGB or RGBA rows written with the filters of `filters` (PNG_FILTER_* bits),
// interlaced or not, through libpng's full writer.
std::string EncodeFiltered(int w, int h, int channels, const std::vector<png_byte>& pixels, int filters, bool interlaced) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failed write frees its structures and
    // returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // Each piece of output is appended to the string passed as the I/O pointer; there is nothing
    // to flush.
    png_set_write_fn(
        png, &bytes, [](png_structp p, png_bytep data, png_size_t n) { static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n); },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, filters);
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // libpng's row type is not const, hence the cast; the rows are only read.
    for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels.data()) + static_cast<size_t>(y) * w * channels;
    // Given all the rows at once, libpng makes the several passes of an interlaced picture by
    // itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The rows of a plain PNG are inflated and unfiltered by the reader itself, those of any other
// (here: interlaced) by libpng: the same pixels either way, for every row filter.
TEST(PngRows, EveryRowFilterReadsBackTheSameAsLibpngReadsIt) {
    constexpr int kW = 37, kH = 29;
    for (const int channels : {3, 4}) {
        std::vector<png_byte> pixels;
        std::vector<uint32_t> want;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const png_byte r = static_cast<png_byte>(x * 7 + y), g = static_cast<png_byte>((x * y * 13) ^ 0x5a), b = static_cast<png_byte>(y * 9);
                // Alpha steps from 255 down to 15 (255 - 6 * 40) and never reaches 0, so no pixel
                // loses its colour weight entirely.
                const png_byte a = channels == 4 ? static_cast<png_byte>(255 - (x + y) % 7 * 40) : 255;
                pixels.insert(pixels.end(), {r, g, b});
                if (channels == 4) pixels.push_back(a);
                want.push_back(uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b);
            }
        // With the last value libpng may choose a different filter for each row, so filters can
        // also follow one another within a picture.
        for (const int filters : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
            const std::string plain = EncodeFiltered(kW, kH, channels, pixels, filters, false);
            const std::string interlaced = EncodeFiltered(kW, kH, channels, pixels, filters, true);
            const auto own = ReadPngScaled(plain, 0, 0);
            ASSERT_TRUE(own.error.empty()) << own.error;
            EXPECT_EQ(own.argb, want) << channels << " channels, filters " << filters;
            EXPECT_EQ(own.opaque, channels == 3);
            // Neither 37 to 10 nor 29 to 7 divides evenly, so source pixels straddle the edges of
            // the averaged areas. No expected values are worked out here; the two ways of reading
            // must agree with each other.
            const auto small = ReadPngScaled(plain, 10, 7), smallByLibpng = ReadPngScaled(interlaced, 10, 7);
            ASSERT_TRUE(small.error.empty() && smallByLibpng.error.empty()) << small.error << smallByLibpng.error;
            EXPECT_EQ(small.argb, smallByLibpng.argb) << channels << " channels, filters " << filters;
            EXPECT_EQ(ReadPngScaled(interlaced, 0, 0).argb, want);
        }
    }
}

TEST(PngRows, ABrokenPictureIsAnErrorAndNoPixels) {
    std::string png = EncodePng(8, 8, PNG_FORMAT_RGB, std::vector<png_byte>(8 * 8 * 3, 7));
    std::string damaged = png;
    // The offset steps over the four letters of the chunk type and the two-byte zlib header, so
    // the flipped bit falls in the compressed data.
    damaged[damaged.find("IDAT") + 6] ^= 0x10;  // a pixel byte: the chunk's CRC no longer agrees
    // In order: a file cut off halfway, a valid signature followed by text, and a complete file
    // with one bad bit. The length 21 is the 8 signature bytes plus 13 of text.
    for (const std::string& bytes : {png.substr(0, png.size() / 2), std::string("\x89PNG\r\n\x1a\nnot a picture", 21), damaged}) {
        // Once averaged down from 8x8 to 4x4 and once at its own size, as both must drop the
        // pixels already read.
        for (const int size : {4, 0}) {
            const auto read = ReadPngScaled(bytes, size, size);
            EXPECT_FALSE(read.error.empty());
            EXPECT_TRUE(read.argb.empty());
        }
    }
}

TEST(PngRows, EncodedPixelsReadBackTheSameAndOpaqueOnesWithoutAlpha) {
    struct Case {
        const char* what;
        std::vector<uint32_t> argb;  // 3x2
        bool opaque;
        int colourType;  // of the PNG header: 2 RGB, 6 RGBA
    };
    // The low alphas matter: 0x01808080 comes back exactly only if colours are stored without
    // being multiplied by their alpha.
    const Case cases[] = {
        {"opaque", {0xff102030, 0xffffffff, 0xff000000, 0xff808080, 0xff00ff00, 0xffabcdef}, true, 2},
        {"with transparency", {0x80102030, 0xffffffff, 0x00000000, 0x01808080, 0xff00ff00, 0xfeabcdef}, false, 6},
    };
    for (const Case& c : cases) {
        PngPixels pixels;
        pixels.width = 3;
        pixels.height = 2;
        pixels.argb = c.argb;
        pixels.opaque = c.opaque;
        std::string error;
        // The EncodePng defined above hides the one named in the using declaration; this call
        // finds the renderer's encoder through the namespace of its PngPixels argument.
        const std::string png = EncodePng(pixels, error);
        ASSERT_FALSE(png.empty()) << c.what << ": " << error;
        // Byte 25 is the colour type: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4
        // of width, 4 of height and 1 of bit depth come before it.
        EXPECT_EQ(static_cast<int>(png[25]), c.colourType) << c.what;
        const auto read = ReadPngScaled(png, 0, 0);
        EXPECT_EQ(read.argb, c.argb) << c.what;
        EXPECT_EQ(read.opaque, c.opaque) << c.what;
    }
    std::string error;
    // A picture without pixels is refused with a message and an empty string.
    EXPECT_TRUE(EncodePng(PngPixels{}, error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
