// Decoding a picture for a small draw from its half-size rendition: used where it is at least the
// size asked for, and the picture itself decoded where it is missing, too small or unreadable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/png_rows.h"
#include "platform/scene2d/sprite.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;

namespace {

// Writes a red picture and, where the case has one, a green rendition beside it into a temporary
// folder, decodes the picture at the size asked for and tells from the colour of the result which
// of the two was read. Each case also checks the size of the result and whether a warning was
// logged, so a fallback that is expected stays silent and one caused by a broken file does not.
constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00;

// Every pixel has the same colour, so averaging down cannot change it and a single pixel of the
// result is enough to identify its source.
std::string Png(int w, int h, uint32_t argb) {
    PngPixels pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.argb.assign(static_cast<size_t>(w) * h, argb);
    std::string error;
    return EncodePng(pixels, error);
}

TEST(PictureDecoder, ASmallDrawDecodesTheHalfSizeRenditionWhereItServes) {
    enum class Rendition { None, Fits, TooSmall, Broken };
    struct Case {
        const char* what;
        Rendition rendition;
        // Zero for both means the picture's own size.
        int w, h;  // asked for
        uint32_t colour;
        bool warned;
    };
    // The picture is red and 401x400; a rendition (201x200) is green, so each result tells which
    // was decoded.
    const Case cases[] = {
        {"at half the size: the rendition", Rendition::Fits, 201, 200, kGreen, false},
        {"smaller still: the rendition, averaged down", Rendition::Fits, 50, 40, kGreen, false},
        {"a pixel wider than the rendition: the picture", Rendition::Fits, 202, 200, kRed, false},
        {"at its own size: the picture", Rendition::Fits, 0, 0, kRed, false},
        {"no rendition: the picture", Rendition::None, 100, 100, kRed, false},
        {"a rendition smaller than asked for (an older build's): the picture", Rendition::TooSmall, 150, 150, kRed, false},
        {"an unreadable rendition: the picture, with a warning", Rendition::Broken, 100, 100, kRed, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's rendition from being found by the next.
        TempDir folder;
        const auto file = folder.Path() / "door.png";
        WriteFile(file, Png(401, 400, kRed));
        const auto half = HalfRenditionOf(file);
        EXPECT_EQ(half.filename(), "door.half.png");
        if (c.rendition == Rendition::Fits) WriteFile(half, Png(201, 200, kGreen));
        if (c.rendition == Rendition::TooSmall) WriteFile(half, Png(100, 100, kGreen));
        // Sixty bytes hold the 8-byte signature and the 25-byte header chunk but not the whole
        // pixel data, so the file begins as a valid PNG and then breaks off.
        if (c.rendition == Rendition::Broken) WriteFile(half, Png(201, 200, kGreen).substr(0, 60));
        Texture texture;
        texture.address = "door";
        texture.file = file;
        // The size of the full picture, not of the rendition: 401x400 halves to 201x200, the odd
        // width rounded up.
        texture.width = 401;
        texture.height = 400;

        // Opened before decoding, so that a warning from it is captured.
        LogCapture log;
        const DecodedPicture decoded = DecodePicture(texture, c.w, c.h);
        ASSERT_TRUE(decoded.Decoded()) << c.what << ": " << decoded.error;
        EXPECT_EQ(decoded.width, c.w ? c.w : 401) << c.what;
        EXPECT_EQ(decoded.height, c.h ? c.h : 400) << c.what;
        EXPECT_EQ(decoded.argb.size(), static_cast<size_t>(decoded.width) * decoded.height) << c.what;
        EXPECT_EQ(decoded.argb.front(), c.colour) << c.what;
        EXPECT_TRUE(decoded.opaque) << c.what;
        const std::string warning = "render: the half-size rendition of " + file.string() + " cannot be read (";
        const auto texts = log.Texts();
        // The reason between the brackets is left open. Counting instead of searching also fails a
        // repeated warning, or one logged where none is due.
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& t) { return t.starts_with(warning) && t.ends_with("); the picture itself is decoded"); }),
                  c.warned ? 1 : 0)
            << c.what;
    }
}

}  // namespace
