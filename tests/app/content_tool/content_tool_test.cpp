// The content build: sounds rendered from recipes, pictures rasterised with half-size renditions
// of large ones, incremental rebuilds, and recipe faults named.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "app/content_tool/content_build.h"
#include "app/content_tool/sound_synth.h"
#include "platform/files/file_bytes.h"
#include "platform/render/png_rows.h"
#include "tests/support/test_world.h"

using namespace Quillon::ContentTool;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;

// Lengths are checked in samples, so a rounding change in the renderer shows up here.
TEST(SoundSynth, RendersVoicesAndTracksToTheirLengthWithoutClipping) {
    const std::string recipes = R"({
        "beep": {"voices": [{"wave": "sine", "freq": 440, "length": 0.5, "volume": 3.0}]},
        "tune": {"tempo": 120, "tracks": [{"notes": "C4:1 -:1 G4:2"}]}})";
    const auto beep = RenderSound(recipes, "beep");
    EXPECT_EQ(beep.size(), static_cast<size_t>(0.5 * kSampleRate));
    // A volume of 3.0 would take the wave to three times full scale. The peak has to end up near
    // the top of the 16-bit range, above 30000 but no higher than 32767.
    const auto peak = *std::max_element(beep.begin(), beep.end());
    EXPECT_GT(peak, 30000) << "loud voices are normalised, not clipped";
    EXPECT_LE(peak, 32767);
    const auto tune = RenderSound(recipes, "tune");
    // The notes last 1 + 1 + 2 = 4 beats, the rest included, and a beat at 120 bpm is 0.5 seconds,
    // which makes 2 seconds.
    EXPECT_EQ(tune.size(), static_cast<size_t>(2.0 * kSampleRate)) << "four beats at 120 bpm";
}

TEST(SoundSynth, FaultsNameTheRecipe) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Every case asks for recipe "a", so the one that defines only "b" tests a missing recipe. The
    // last message includes the JSON library's own text, so an update of that library may require
    // it to be changed.
    const Case cases[] = {
        {R"({"a": {"voices": [{"wave": "organ"}]}})", "sound recipe a.voices[0]: unknown wave 'organ'"},
        {R"({"a": {"voices": [{"length": "long"}]}})", "sound recipe a.voices[0]: 'length' must be a number"},
        {R"({"a": {"tracks": [{"notes": "H9:1"}]}})", "sound recipe a.tracks[0]: unknown note 'H9'"},
        {R"({"a": {}})", "sound recipe a: a recipe needs 'voices' or 'tracks'"},
        {R"({"b": {}})", "sound recipe a: no such recipe"},
        {R"({"a": {"voices": [{"length": 1e400}]}})",
         "sound recipe a: recipes: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        try {
            RenderSound(c.json, "a");
            // Reached only when nothing was thrown; ADD_FAILURE lets the remaining cases run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

TEST(ContentBuild, BuildsPicturesSoundsAndCopiesAndIsIncremental) {
    TempDir src, dst;
    WriteFile(src.Path() / "room/Sprites/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8"><rect width="12" height="8" fill="#f00"/></svg>)");
    WriteFile(src.Path() / "room/Audio/sounds.json", R"({"tick": {"voices": [{"length": 0.05}]}})");
    WriteFile(src.Path() / "room/Scenes/Main.json", R"({"objects": []})");
    const BuildReport first = BuildContent(src.Path(), dst.Path());
    // One picture, one sound and one copied scene. The recipe file itself is not counted.
    EXPECT_EQ(first.built, 3);
    std::ifstream png(dst.Path() / "room/Sprites/dot.png", std::ios::binary);
    // 26 bytes reach just far enough into the PNG header: the width is at bytes 16 to 19, the
    // height at 20 to 23, the bit depth at 24 and the colour type at 25.
    std::string head(26, '\0');
    png.read(head.data(), 26);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // The width is stored big-endian, so its lowest byte is the last one, and 12 fits in it.
    EXPECT_EQ(static_cast<unsigned char>(head[19]), 12u) << "width from the SVG";
    // Colour type 2 is RGB without alpha; 6 would be RGBA.
    EXPECT_EQ(static_cast<int>(head[25]), 2) << "re-encoded: an opaque picture without the alpha rsvg-convert writes";
    const auto dot = Quillon::Platform::ReadPngScaled(Quillon::Platform::ReadFileText(dst.Path() / "room/Sprites/dot.png"), 0, 0);
    // Pixels are ARGB, so opaque red is 0xffff0000, for each of the 96 pixels.
    EXPECT_EQ(dot.argb, std::vector<uint32_t>(12 * 8, 0xffff0000));
    EXPECT_TRUE(std::filesystem::exists(dst.Path() / "room/Audio/tick.wav"));
    EXPECT_TRUE(std::filesystem::exists(dst.Path() / "room/Scenes/Main.json"));
    const BuildReport second = BuildContent(src.Path(), dst.Path());
    EXPECT_EQ(second.built, 0);
    EXPECT_EQ(second.upToDate, 3);
}

// Only the left half is painted and the rest stays transparent, so a scaled copy has an edge to
// average and wrong scaling can't hide in a single flat colour.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w / 2) + "\" height=\"" + std::to_string(h) + "\" fill=\"#f00\"/></svg>";
}

TEST(ContentBuild, LargePicturesGetAHalfSizeRenditionKeptInStepWithThem) {
    namespace fs = std::filesystem;
    TempDir src, dst;
    WriteFile(src.Path() / "room/Sprites/wall.svg", Svg(1025, 512));  // large: a rendition
    WriteFile(src.Path() / "room/Sprites/knob.svg", Svg(500, 500));   // under 512x512 pixels: none
    // An authored PNG is copied as it is, with a rendition beside it.
    Quillon::Platform::PngPixels authored;
    // 360000 pixels, above the 512x512 limit of 262144, while the 500x500 knob has 250000. The
    // half-transparent colour makes the alpha channel part of the comparison.
    authored.width = authored.height = 600;
    authored.argb.assign(600 * 600, 0x80336699);
    authored.opaque = false;
    std::string error;
    WriteFile(src.Path() / "room/Sprites/glass.png", Quillon::Platform::EncodePng(authored, error));

    const BuildReport first = BuildContent(src.Path(), dst.Path());
    EXPECT_EQ(first.renditions, 2);
    const fs::path sprites = dst.Path() / "room/Sprites";
    EXPECT_FALSE(fs::exists(sprites / "knob.half.png"));
    // Byte for byte the same, so an authored PNG is not re-encoded the way a rasterised one is.
    EXPECT_EQ(Quillon::Platform::ReadFileText(sprites / "glass.png"), Quillon::Platform::ReadFileText(src.Path() / "room/Sprites/glass.png"));
    struct Expect {
        const char* name;
        int w, h;
    };
    // Odd sizes are rounded up: 1025 becomes 513, not 512.
    for (const Expect& e : {Expect{"wall", 513, 256}, Expect{"glass", 300, 300}}) {
        // The pixels the game would average from the picture itself for a draw at that size.
        const auto half = Quillon::Platform::ReadPngScaled(Quillon::Platform::ReadFileText(sprites / (std::string(e.name) + ".half.png")), 0, 0);
        // The expected pixels come from scaling the built full-size picture, so the rendition is
        // held to the game's own averaging rather than to stored values.
        const auto want = Quillon::Platform::ReadPngScaled(Quillon::Platform::ReadFileText(sprites / (std::string(e.name) + ".png")), e.w, e.h);
        ASSERT_TRUE(half.error.empty()) << e.name;
        EXPECT_EQ(half.width, e.w) << e.name;
        EXPECT_EQ(half.height, e.h) << e.name;
        EXPECT_EQ(half.argb, want.argb) << e.name;
        EXPECT_EQ(half.opaque, want.opaque) << e.name;
    }

    const BuildReport second = BuildContent(src.Path(), dst.Path());
    // Neither the pictures nor the renditions are made again when nothing has changed.
    EXPECT_EQ(second.renditions, 0);
    EXPECT_EQ(second.built, 0);

    // A rendition an older build never made is made; one whose picture became small or went is removed.
    fs::remove(sprites / "wall.half.png");
    fs::remove(src.Path() / "room/Sprites/glass.png");
    const BuildReport third = BuildContent(src.Path(), dst.Path());
    // Only the wall's rendition is made again; the glass lost its source, so its picture and its
    // rendition both go.
    EXPECT_EQ(third.renditions, 1);
    EXPECT_TRUE(fs::exists(sprites / "wall.half.png"));
    EXPECT_FALSE(fs::exists(sprites / "glass.half.png"));
    EXPECT_FALSE(fs::exists(sprites / "glass.png"));
    // The times are set by hand because files written within one test may get nearly equal ones.
    // The rendition is moved an hour back and the source an hour past the built picture, which
    // makes the picture clearly out of date.
    fs::last_write_time(sprites / "wall.half.png", fs::last_write_time(sprites / "wall.half.png") - std::chrono::hours(1));
    WriteFile(src.Path() / "room/Sprites/wall.svg", Svg(300, 300));
    fs::last_write_time(src.Path() / "room/Sprites/wall.svg", fs::last_write_time(sprites / "wall.png") + std::chrono::hours(1));
    // At 300x300 the wall has 90000 pixels and no longer counts as large, so the rendition of its
    // former size has to go.
    BuildContent(src.Path(), dst.Path());
    EXPECT_FALSE(fs::exists(sprites / "wall.half.png"));
}

TEST(ContentBuild, ABrokenPictureNamesItsFile) {
    TempDir src, dst;
    WriteFile(src.Path() / "bad.svg", "<svg");
    try {
        BuildContent(src.Path(), dst.Path());
        // Ends the test if the build accepted the broken picture.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.svg"), std::string::npos);
    }
    // A failed picture leaves no output that a later build could take for up to date.
    EXPECT_FALSE(std::filesystem::exists(dst.Path() / "bad.png"));
}

TEST(ContentBuild, TermFaultsOfTheAppAndOfEachRoomAreListed) {
    TempDir src;
    WriteFile(src.Path() / "app" / "Localisation" / "English.json", R"({"home/playable": "xxx is ready"})");
    WriteFile(src.Path() / "app" / "Localisation" / "Japanese.json", R"({"home/playable": "xxxで遊べます"})");
    // The app's term has text in both languages, so this is the faultless starting point.
    EXPECT_TRUE(CheckTerms(src.Path()).empty());
    WriteFile(src.Path() / "rooms" / "attic" / "Localisation" / "English.json", R"({"attic/title": "Attic"})");
    WriteFile(src.Path() / "rooms" / "attic" / "Localisation" / "Japanese.json", R"({})");
    const auto file = src.Path() / "rooms" / "attic" / "Localisation" / "Japanese.json";
    // The room's Japanese file exists but is empty; the fault names that file and the term it
    // lacks.
    EXPECT_EQ(CheckTerms(src.Path()), (std::vector<std::string>{file.string() + ": the term 'attic/title' has no Japanese text"}));

    WriteFile(file, R"({"attic/title": "屋根裏部屋"})");
    const auto scene = src.Path() / "rooms" / "attic" / "Scenes" / "Title.json";
    // Three labels: a term of the room, a term of the app and a misspelt one. Only the last may be
    // reported, and under the scene's path, since the fault lies in the scene and not in a term
    // file.
    WriteFile(scene, R"({"objects": [{"name": "Title", "components": [{"type": "TextLabel"}, {"type": "LocalisedText", "term": "attic/title"}]},
        {"name": "Play", "components": [{"type": "TextLabel"}, {"type": "LocalisedText", "term": "home/playable"}]},
        {"name": "Typo", "components": [{"type": "TextLabel"}, {"type": "LocalisedText", "term": "attic/titel"}]}]})");
    EXPECT_EQ(CheckTerms(src.Path()), (std::vector<std::string>{scene.string() + ": the term 'attic/titel' of a LocalisedText is in no term file"}))
        << "a room's labels may use its own terms and the app's";
}
