// The escape prover on the workshop with a planted dead end: a slip on the music box's comb after
// two right notes lets its spring run down, and the winding key is already spent, so a player who
// slips can never open the box that holds the door key. The full search proves the room escapable
// (the tune played without a slip) and names the dead ends with the way to the nearest; a bounded
// search says it is no proof and names no dead end that rests on what it did not explore. (The
// sample rooms as they are prove clean through `escape prove` in the suite, with their escapes
// played back through the walkthrough runner.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_tool/content_pack.h"
#include "app/game/escape_prover.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

using namespace Quillon::Game;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSlipUnwinds = R"(local melody = {}
local TUNE = { 3, 1, 4, 2, 5 }
function melody.OnPushed(object)
    local states = StateManager.Instance
    if not object:GetComponent("ObjectBase"):IsValidTouch() then
        return
    end
    local tooth = tonumber(string.match(object.name, "%d+$"))
    local step = states.AllStates["MelodyStep"]
    if TUNE[step + 1] == tooth then
        step = step + 1
    elseif TUNE[1] == tooth then
        step = 1
    else
        if step >= 2 then
            states:SetToAllStates("MusicBoxWound", 0)
        end
        step = 0
    end
    states:SetToAllStates("MelodyStep", step)
    if step == #TUNE then
        states:SetToAllStates("MusicBoxSolved", 1)
    end
end
return melody
)";

fs::path PlantedContent(const fs::path& dir) {
    const fs::path content = dir / "content";
    fs::copy(ESCAPE_BUILT_CONTENT, content, fs::copy_options::recursive);
    std::ofstream(content / "rooms/workshop/Scripts/melody.lua", std::ios::binary | std::ios::trunc) << kSlipUnwinds;
    Quillon::ContentTool::PackContent({content, content / "server", Quillon::Testing::SourceDir() / "keys/content_signing_dev.seed"});
    return content;
}

std::string Way(const ProveDeadEnd& deadEnd) {
    std::string way;
    for (const ProveStep& step : deadEnd.way) way += (step.tap.empty() ? "restart" : step.tap) + "; ";
    return way;
}

class PlantedDeadEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Quillon::Platform::Log::SetConsoleLevel(Quillon::Platform::LogLevel::Error);
        dir_ = new Quillon::Testing::TempDir;
        content_ = PlantedContent(dir_->Path());
        full_ = Prove(20000);
    }
    static void TearDownTestSuite() { delete dir_; }

    static ProveResult Prove(int maxStates) {
        Quillon::Testing::TempDir data;
        return ProveEscape({content_, data.Path(), "workshop", maxStates});
    }

    static inline Quillon::Testing::TempDir* dir_ = nullptr;
    static inline fs::path content_;
    static inline ProveResult full_;  // the search without a bound
};

}  // namespace

TEST_F(PlantedDeadEnd, TheFullSearchProvesTheEscapeAndNamesTheDeadEnd) {
    const ProveResult& r = full_;
    std::ostringstream report;
    WriteProveReport("workshop", r, report);
    ASSERT_TRUE(r.complete) << report.str();
    EXPECT_TRUE(r.escapable) << report.str();
    ASSERT_FALSE(r.deadEnds.empty()) << report.str();
    for (const ProveDeadEnd& d : r.deadEnds) {
        EXPECT_NE(d.state.find("UseWindingKey=1"), std::string::npos) << "only a spent winding key strands the player: " << d.state;
        EXPECT_EQ(d.state.find("MusicBoxWound=1"), std::string::npos) << d.state;
        EXPECT_EQ(d.state.find("MusicBoxSolved=1"), std::string::npos) << d.state;
    }
    const ProveDeadEnd& nearest = r.deadEnds.front();
    ASSERT_FALSE(nearest.way.empty());
    EXPECT_EQ(nearest.way.back().tap.rfind("MusicBoxCloseUp/Tooth", 0), 0u) << "the way there ends with the slip: " << Way(nearest);
    EXPECT_NE(report.str().find("dead end: " + nearest.state), std::string::npos) << report.str();
    EXPECT_EQ(report.str().find("proven: escapable from every reachable state"), std::string::npos) << report.str();
}

TEST_F(PlantedDeadEnd, ABoundedSearchIsNoProofAndNamesNoDeadEndItDidNotExplore) {
    const ProveResult& full = full_;
    ASSERT_TRUE(full.complete);
    for (int bound : {1, 20, 60}) {
        const ProveResult r = Prove(bound);
        std::ostringstream report;
        WriteProveReport("workshop", r, report);
        EXPECT_FALSE(r.complete) << bound << "\n" << report.str();
        EXPECT_GT(r.unexplored, 0) << bound;
        EXPECT_NE(report.str().find("NOT proven"), std::string::npos) << report.str();
        for (const ProveDeadEnd& d : r.deadEnds) {
            bool known = false;
            for (const ProveDeadEnd& f : full.deadEnds) known = known || f.state == d.state;
            EXPECT_TRUE(known) << "bound " << bound << " names a dead end the full search does not: " << d.state;
        }
    }
}
