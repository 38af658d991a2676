// The random-tap soak: a planted soft-lock in the sample room (the radio's script leaves the input
// gate closed) is found, reported with the seed and the last steps, and found again at the same
// step from the same seed. (The room as it is soaks in the suite through `escape soak`.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_tool/content_pack.h"
#include "app/game/soak.h"
#include "tests/support/test_world.h"

using namespace Quillon::Game;
namespace fs = std::filesystem;

namespace {

// The built content with the study room's radio script replaced, packed again for the game.
fs::path PlantedContent(const fs::path& dir, const std::string& radioScript) {
    const fs::path content = dir / "content";
    fs::copy(ESCAPE_BUILT_CONTENT, content, fs::copy_options::recursive);
    std::ofstream(content / "rooms/study/Scripts/radio.lua", std::ios::binary | std::ios::trunc) << radioScript;
    Quillon::ContentTool::PackContent({content, content / "server", Quillon::Testing::SourceDir() / "keys/content_signing_dev.seed"});
    return content;
}

std::string Soak(const fs::path& content, const fs::path& data, int taps, uint64_t seed, SoakResult& result) {
    std::ostringstream out;
    SoakOptions options;
    options.contentRoot = content;
    options.dataDir = data;
    options.room = "study";
    options.taps = taps;
    options.seed = seed;
    result = RunSoak(options, out);
    return out.str();
}

}  // namespace

TEST(Soak, APlantedSoftLockIsFoundAndReplaysFromItsSeed) {
    Quillon::Testing::TempDir dir;
    const fs::path content = PlantedContent(dir.Path(), R"(local radio = {}
function radio.OnPushed(object)
    InputManager.Instance.IsAnimating = true
end
return radio
)");
    SoakResult first, again;
    const std::string report = Soak(content, dir.Path() / "data1", 400, 5, first);
    ASSERT_FALSE(first.passed) << report;
    EXPECT_NE(report.find("seed 5: the input gate stayed closed for 20 s (a soft-lock)"), std::string::npos) << report;
    EXPECT_NE(report.find("tap North/Radio"), std::string::npos) << "the last steps show the tap that locked it:\n" << report;
    EXPECT_NE(report.find("replay: escape soak --room study --taps " + std::to_string(first.taps + 1) + " --seed 5"), std::string::npos);
    Soak(content, dir.Path() / "data2", first.taps + 1, 5, again);
    EXPECT_EQ(again.steps, first.steps) << "the same seed plays the same steps";
    EXPECT_EQ(again.failure, first.failure);
}
