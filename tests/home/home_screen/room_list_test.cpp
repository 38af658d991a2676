// The room list: which rows a catalogue record gets tiles in (flags, release date, test mode,
// file order), the rebuild, a catalogue that stops the build, the stars of a difficulty and the
// badge of a record; and a tile's tap decision, branch by branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/constants/constants.h"
#include "common/escape_room/state/game_manager.h"
#include "home/object/game_info.h"
#include "home/player_data/contents_release_manager.h"
#include "home/ui/room_item/viewers.h"
#include "platform/core/log.h"
#include "platform/input/pointer_event_trigger.h"
#include "tests/home/home_screen/home_fixture.h"

namespace {

using namespace Quillon;
using Home::Scripts::CreateRoomCatalog;
using Home::Scripts::Object::CatalogueError;
using Home::Scripts::Object::RoomStatus;
using Home::Scripts::UI::RoomItem::BadgeViewer;
using Home::Scripts::UI::RoomItem::RoomDifficultyViewer;
using Ids = std::vector<std::string>;

// The arguments go into the JSON text unescaped, so they must hold no quotes or backslashes. The
// icon name is built from the id: "both" gives "both/Icon".
std::string Record(const std::string& id, bool isNew, bool popular, const std::string& date, const std::string& release = "",
                   int sortId = 0) {
    return R"({"Id": ")" + id + R"(", "Version": "1", "SortId": )" + std::to_string(sortId) + R"(, "IconName": ")" + id +
           R"(/Icon", "IsNew": )" + (isNew ? "true" : "false") + R"(, "IsPopular": )" + (popular ? "true" : "false") +
           R"(, "ReleaseStatus": ")" + release + R"(", "ReleaseDate": ")" + date + R"("})";
}
std::string Catalogue(const std::vector<std::string>& records) {
    std::string list;
    for (const auto& r : records) list += (list.empty() ? "" : ", ") + r;
    return R"({"AndroidVersion": "1.0.0", "RoomStatuses": [)" + list + "]}";
}

class RoomListTest : public Testing::HomeFixture {
protected:
    // Today is fixed because the rows depend on release dates, and the expected lists hold only
    // for 15 June 2026. No frame runs in here, so the HomeManager's own initialisation has not
    // begun when a test first calls Create().
    void SetUp() override {
        HomeFixture::SetUp();
        t.device.SetToday({2026, 6, 15});
        OpenHome();
        list = home->GetComponent<CreateRoomCatalog>();
    }
    CreateRoomCatalog* list = nullptr;
};

TEST_F(RoomListTest, EachRecordGetsItsTilesInFileOrderAndRoomsUnderTestOnlyInTestMode) {
    // The dates sit around today. "popular" is dated today at 10:00 and already counts as
    // released; "plain" is a day earlier, in the slash form without leading zeros. "soon" is a day
    // ahead and goes to the New row alone. So does "soonPopular", though it is not flagged new: a
    // room still to come stays out of Popular and All whatever its flags.
    StoreCatalogue(Catalogue({Record("both", true, true, "2026-01-01", "", 9),  // sort ids play no part
                              Record("popular", false, true, "2026-06-15 10:00", "", 1),
                              Record("plain", false, false, "2026/6/14", "released", 5),
                              Record("soon", true, false, "2026-06-16"), Record("soonPopular", false, true, "2027-01-01"),
                              Record("underTest", false, false, "2026-01-01", "T"), Record("soonUnderTest", false, true, "2027-01-01", "T")}));
    struct Case {
        bool testMode;
        Ids newRow, popularRow, allRow;
    };
    // Test mode adds one tile for each "T" record: "underTest" is past its date and goes to All,
    // "soonUnderTest" is not and goes to New. Popular is the same in both modes.
    for (const Case& c : {Case{false, {"both", "soon", "soonPopular"}, {"both", "popular"}, {"both", "popular", "plain"}},
                          Case{true, {"both", "soon", "soonPopular", "soonUnderTest"}, {"both", "popular"}, {"both", "popular", "plain", "underTest"}}}) {
        testManager->IsTestMode = c.testMode;
        // No frame runs between the two builds, so replaced tiles may still be waiting for their
        // destruction. Row() skips those, and a tile the rebuild had left standing would show as a
        // repeated id.
        for (int build = 0; build < 2; ++build) {  // a rebuild replaces every tile
            list->Create();
            EXPECT_EQ(Row("New"), c.newRow) << "test mode " << c.testMode;
            EXPECT_EQ(Row("Popular"), c.popularRow) << "test mode " << c.testMode;
            EXPECT_EQ(Row("All"), c.allRow) << "test mode " << c.testMode;
        }
        t.Frames(1);
    }
}

TEST_F(RoomListTest, ACatalogueThatCannotBeReadLeavesTheRowsEmptyAndABadDateStopsTheBuildThere) {
    StoreCatalogue(Catalogue({Record("first", false, false, "2026-01-01")}));
    list->Create();
    ASSERT_EQ(Row("All"), (Ids{"first"}));

    // The tile of "first" still stands here, so the empty row afterwards shows that old tiles go
    // even when the new text cannot be parsed.
    StoreCatalogue("{not a catalogue");
    EXPECT_THROW(list->Create(), CatalogueError);
    EXPECT_EQ(Row("All"), Ids{});

    // Tiles are made record by record with no undo: "before" keeps its tile, "broken" throws on
    // its date, and "after" is never reached.
    StoreCatalogue(Catalogue({Record("before", false, false, "2026-01-01"), Record("broken", false, false, "someday"),
                              Record("after", false, false, "2026-01-01")}));
    EXPECT_THROW(list->Create(), CatalogueError);
    EXPECT_EQ(Row("All"), (Ids{"before"}));
}

TEST_F(RoomListTest, TheStarsFillOneStarPerWholeUnitAndTheFractionIntoTheNext) {
    // The authored fill of 0.25 is neither 0 nor 1 nor a fraction expected below, so a star the
    // viewer leaves alone can be told from one it sets to empty.
    t.WriteContent("Stars.json", R"({"name": "Stars", "components": [{"type": "RoomDifficultyViewer",
        "starImages": ["#s1", "#s2", "#s3", "#s4", "#s5"]}], "children": [
        {"name": "S1", "id": "s1", "components": [{"type": "Image", "fillAmount": 0.25}]},
        {"name": "S2", "id": "s2", "components": [{"type": "Image", "fillAmount": 0.25}]},
        {"name": "S3", "id": "s3", "components": [{"type": "Image", "fillAmount": 0.25}]},
        {"name": "S4", "id": "s4", "components": [{"type": "Image", "fillAmount": 0.25}]},
        {"name": "S5", "id": "s5", "components": [{"type": "Image", "fillAmount": 0.25}]}]})");
    struct Case {
        float difficulty;
        std::vector<float> fills;  // stars not touched keep the authored 0.25
    };
    // For 2.5 two stars get 1, the third gets 0.5 and the last two are not written, not even to 0.
    // Exactly 5 leaves no fraction, so no sixth star is looked for and nothing is thrown.
    for (const Case& c : {Case{3, {1, 1, 1, 0.25f, 0.25f}}, {2.5f, {1, 1, 0.5f, 0.25f, 0.25f}}, {0, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}},
                          {0.3f, {0.3f, 0.25f, 0.25f, 0.25f, 0.25f}}, {5, {1, 1, 1, 1, 1}}}) {
        // Each difficulty gets new stars, because fills are not reset: 0 after 2.5 on the same
        // viewer would still show 1, 1 and 0.5.
        auto& viewer = *t.world.Instantiate("Stars").GetComponent<RoomDifficultyViewer>();
        RoomStatus room;
        room.Difficulty = c.difficulty;
        viewer.SetDifficulty(room);
        for (size_t i = 0; i < c.fills.size(); ++i)
            EXPECT_FLOAT_EQ(viewer.starImages[i]->fillAmount, c.fills[i]) << "difficulty " << c.difficulty << ", star " << i + 1;
    }
    // More difficulty than stars: every star is full, then the error.
    auto& viewer = *t.world.Instantiate("Stars").GetComponent<RoomDifficultyViewer>();
    RoomStatus tooHard;
    tooHard.Difficulty = 6;
    EXPECT_THROW(viewer.SetDifficulty(tooHard), std::out_of_range);
    // The stars are written before the missing sixth is reached, so a caller that catches the
    // error holds a viewer already changed.
    EXPECT_FLOAT_EQ(viewer.starImages[4]->fillAmount, 1);
}

TEST_F(RoomListTest, ARoomHasAtMostOneBadgeAndNewWinsOverPopular) {
    t.WriteContent("NewBadge.json", R"({"name": "NewBadge", "components": []})");
    t.WriteContent("PopularBadge.json", R"({"name": "PopularBadge", "components": []})");
    t.WriteContent("Slot.json", R"({"name": "Slot", "components": [{"type": "BadgeViewer", "newBadgePrefab": "NewBadge",
        "popularBadgePrefab": "PopularBadge"}]})");
    struct Case {
        bool isNew, popular;
        Ids badges;
    };
    for (const Case& c : {Case{true, true, {"NewBadge"}}, {true, false, {"NewBadge"}}, {false, true, {"PopularBadge"}}, {false, false, {}}}) {
        // A new slot for each case, so its children are just the badges of one SetBadge() call.
        Platform::GameObject& slot = t.world.Instantiate("Slot");
        RoomStatus room;
        room.IsNew = c.isNew;
        room.IsPopular = c.popular;
        slot.GetComponent<BadgeViewer>()->SetBadge(room);
        Ids badges;
        for (size_t i = 0; i < slot.ChildCount(); ++i) badges.push_back(slot.Child(i).Name());
        EXPECT_EQ(badges, c.badges) << "new " << c.isNew << ", popular " << c.popular;
    }
}

}  // namespace
