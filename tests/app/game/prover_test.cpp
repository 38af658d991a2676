// The escape prover on the workshop with a planted dead end: a slip on the music box's comb after
// two right notes lets its spring run down, and the winding key is already spent, so a player who
// slips can never open the box that holds the door key. The full search proves the room escapable
// (the tune played without a slip) and names the dead ends with the way to the nearest; a bounded
// search says it is no proof and names no dead end that rests on what it did not explore. (The
// sample rooms as they are prove clean through `escape prove` in the suite, with their escapes
// played back through the walkthrough runner.)
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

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

// Tapping the winding key's picture in its detail drops it behind the workbench: the key is spent
// without winding anything. Only the detail of that item does it, and the detail covers the view.
constexpr const char* kDetailDropsKey = R"(local detail = {}
function detail.UseItem(object)
    if ItemPanelManager.Instance.detailItemName == "WindingKey" then
        StateManager.Instance:SetToAllStates("UseWindingKey", 1)
    end
end
return detail
)";

// The built sample content with the workshop changed by `plant`, packed again.
fs::path PlantedContent(const fs::path& dir, const std::function<void(const fs::path& room)>& plant) {
    const fs::path content = dir / "content";
    fs::copy(ESCAPE_BUILT_CONTENT, content, fs::copy_options::recursive);
    plant(content / "rooms/workshop");
    Quillon::ContentTool::PackContent({content, content / "server", Quillon::Testing::SourceDir() / "keys/content_signing_dev.seed"});
    return content;
}

void PlantSlipUnwinds(const fs::path& room) { Quillon::Testing::WriteFile(room / "Scripts/melody.lua", kSlipUnwinds); }

// The script above on the detail's picture, the object that sends "UseItem".
void PlantDetailDropsKey(const fs::path& room) {
    Quillon::Testing::WriteFile(room / "Scripts/detail_drop.lua", kDetailDropsKey);
    const fs::path canvas = room / "Prefabs/ItemDetailCanvas.json";
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(std::ifstream(canvas));
    std::function<bool(nlohmann::ordered_json&)> attach = [&](nlohmann::ordered_json& o) {
        for (auto& c : o.value("components", nlohmann::ordered_json::array()))
            if (c.value("type", "") == "ItemDetailPanel") {
                o["components"].push_back({{"type", "RoomScript"}, {"script", "workshop/Scripts/detail_drop.lua"}});
                return true;
            }
        if (o.contains("children"))
            for (auto& child : o["children"])
                if (attach(child)) return true;
        return false;
    };
    ASSERT_TRUE(attach(j)) << "the detail canvas has no ItemDetailPanel";
    Quillon::Testing::WriteFile(canvas, j.dump(1));
}

// The workshop's locks with the states they write named outright, so that a reading of the room's
// scripts sees which they are (the sample's table of names leaves every state to any view it is on).
constexpr const char* kLiteralLocks = R"(local locks = {}
function locks.OnPushed(object)
    local audio = AudioManager.Instance
    if object:GetComponent("ObjectBase"):IsValidTouch() then
        local states = StateManager.Instance
        if object.name == "Drawer" then
            audio:SEPlayOneShot("workshop/Audio/oil")
            states:SetToAllStates("DrawerOpen", 1)
            states:SetToAllStates("UseOilCan", 1)
        else
            audio:SEPlayOneShot("workshop/Audio/unlock")
            states:SetToAllStates("DoorOpen", 1)
            states:SetToAllStates("UseDoorKey", 1)
        end
        return
    end
    audio:SEPlayOneShot("workshop/Audio/rattle")
    audio:SEPlayOneShot("workshop/Audio/wrong")
    object:GetComponent("TweenSetting"):StartShowingTweens()
end
return locks
)";

// A light switch by the clock that only the west view names, so its state is that view's own: it
// flips back and forth until the oil can is taken, and then stays as it is. With the light on, the
// winding key in the clock cannot be taken. A player who leaves the light on and takes the oil can
// first is stranded; one who leaves it off is not, though the two are alike wherever else they go.
void PlantClockLight(const fs::path& room) {
    using Json = nlohmann::ordered_json;
    Quillon::Testing::WriteFile(room / "Scripts/locks.lua", kLiteralLocks);
    const fs::path main = room / "Scenes/Main.json";
    Json scene = Json::parse(std::ifstream(main));
    std::function<bool(Json&)> declare = [&](Json& o) {
        if (o.is_object() && o.value("type", "") == "StateManager") {
            o["stateNameList"].push_back("ClockLight");
            return true;
        }
        if (o.is_structured())
            for (auto& child : o)
                if (declare(child)) return true;
        return false;
    };
    ASSERT_TRUE(declare(scene)) << "the main scene has no StateManager";
    Quillon::Testing::WriteFile(main, scene.dump(1));

    const fs::path west = room / "Prefabs/Views/West.json";
    Json view = Json::parse(std::ifstream(west));
    auto is = [](const char* state, int value) { return Json{{"stateName", state}, {"stateNum", value}}; };
    for (auto& child : view["children"])
        if (child["name"] == "WindingKeyInClock")
            for (auto& c : child["components"])
                if (c["type"] == "ObjectBase") {
                    c["invalidColliderStateSetList"].push_back(Json::array({is("ClockLight", 1)}));
                    c["rejudgeValidColliderStates"].push_back("ClockLight");
                }
    view["children"].push_back({{"name", "LightSwitch"},
                                 {"transform", {{"position", {4.0, 5.0, 0}}}},
                                 {"components",
                                  {{{"type", "SpriteRenderer"}, {"sprite", "workshop/Sprites/Objects/blank"}, {"sortingOrder", 2}},
                                   {{"type", "BoxCollider2D"}, {"size", {1.2, 1.2}}},
                                   {{"type", "ObjectBase"},
                                    {"ownState", "ClockLight"},
                                    {"canTouch", true},
                                    {"isInvalidCollider", true},
                                    {"invalidColliderStateSetList", Json::array({Json::array({is("GetOilCan", 1)})})},
                                    {"rejudgeValidColliderStates", {"GetOilCan"}},
                                    {"isChangeStates", true},
                                    {"changeStateType", "IsInt"},
                                    {"maxStates", 1}}}}});
    Quillon::Testing::WriteFile(west, view.dump(1));
}

ProveResult ProveWorkshop(const fs::path& content, int maxStates) {
    Quillon::Testing::TempDir data;
    return ProveEscape({content, data.Path(), "workshop", maxStates});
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
        content_ = PlantedContent(dir_->Path(), PlantSlipUnwinds);
        full_ = Prove(20000);
    }
    static void TearDownTestSuite() { delete dir_; }

    static ProveResult Prove(int maxStates) { return ProveWorkshop(content_, maxStates); }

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

// Screens with an item's detail open over a view count neither the covered view's states nor any
// but the open detail's item; the key dropped from its detail is still found as the dead end it is.
TEST(ProverOnACoveredView, FindsTheDeadEndOfAnItemsOpenDetail) {
    Quillon::Platform::Log::SetConsoleLevel(Quillon::Platform::LogLevel::Error);
    Quillon::Testing::TempDir dir;
    const ProveResult r = ProveWorkshop(PlantedContent(dir.Path(), PlantDetailDropsKey), 20000);
    std::ostringstream report;
    WriteProveReport("workshop", r, report);
    ASSERT_TRUE(r.complete) << report.str();
    EXPECT_TRUE(r.escapable) << report.str();
    ASSERT_FALSE(r.deadEnds.empty()) << report.str();
    for (const ProveDeadEnd& d : r.deadEnds) {
        EXPECT_NE(d.state.find("UseWindingKey=1"), std::string::npos) << d.state;
        EXPECT_EQ(d.state.find("MusicBoxWound=1"), std::string::npos) << "a wound box is no dead end: " << d.state;
    }
    const ProveDeadEnd& nearest = r.deadEnds.front();
    ASSERT_FALSE(nearest.way.empty());
    EXPECT_EQ(nearest.way.back().tap.rfind("ItemDetailCanvas/", 0), 0u) << "the way there ends in the detail: " << Way(nearest);
}

// The clock light is a view's own state: elsewhere a table with the light on stands for the one
// with it off, which the switch turns it back to. Once the oil can is taken the switch no longer
// turns it back, which the search sees where the light is carried back to the clock; it then
// searches again without standing in, and names the stranded tables.
TEST(ProverOnAViewsOwnState, FindsTheDeadEndOfALightLeftOn) {
    Quillon::Platform::Log::SetConsoleLevel(Quillon::Platform::LogLevel::Error);
    Quillon::Testing::TempDir dir;
    const ProveResult r = ProveWorkshop(PlantedContent(dir.Path(), PlantClockLight), 20000);
    std::ostringstream report;
    WriteProveReport("workshop", r, report);
    ASSERT_TRUE(r.complete) << report.str();
    EXPECT_TRUE(r.escapable) << report.str();
    EXPECT_GT(r.unshown, 0) << report.str();
    ASSERT_FALSE(r.deadEnds.empty()) << report.str();
    for (const ProveDeadEnd& d : r.deadEnds) {
        EXPECT_NE(d.state.find("ClockLight=1"), std::string::npos) << d.state;
        EXPECT_NE(d.state.find("GetOilCan=1"), std::string::npos) << d.state;
        EXPECT_EQ(d.state.find("GetWindingKey=1"), std::string::npos) << "the key taken, the light does not matter: " << d.state;
    }
    EXPECT_NE(report.str().find("searched again without stand-ins"), std::string::npos) << report.str();
}
