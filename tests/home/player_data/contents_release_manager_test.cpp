// The release store over a real save store: every room asked about is recorded as not released,
// releases overwrite or add, nothing turns back, and the map is loaded once per run, so a restart
// (a new store over the same data folder) starts from what was saved.
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/run_builder.h"

#include "common/player_data/save_keys.h"
#include "home/player_data/contents_release_manager.h"
#include "tests/support/test_world.h"

namespace {

using Quillon::Common::Scripts::Save::SaveKeys;
using Quillon::Home::Scripts::PlayerData::ContentsReleaseManager;
using Quillon::Platform::SaveBoolMap;
using Quillon::Platform::SaveStore;

class ContentsReleaseManagerTest : public ::testing::Test {
protected:
    SaveBoolMap Saved() const { return store->Load<SaveBoolMap>(SaveKeys::CONTENTS_RELEASE_STATUS, {{"absent", true}}); }
    // The app is closed and started again on the same data folder.
    void Restart() {
        restarted.reset();
        restarted = Quillon::Platform::RunBuilder().DataFolder(t.dataDir.Path()).Build();
        store = &SaveStore::Current();
    }

    Quillon::Testing::TestWorld t;
    SaveStore* store = t.save;
    std::unique_ptr<Quillon::Platform::Run> restarted;
};

TEST_F(ContentsReleaseManagerTest, AskingRecordsTheRoomAndReleasingTurnsItOn) {
    EXPECT_FALSE(ContentsReleaseManager::ContentsReleaseStatus()) << "absent until its first use";
    EXPECT_FALSE(ContentsReleaseManager::IsReleased("x"));
    EXPECT_EQ(Saved(), (SaveBoolMap{{"x", false}}));
    EXPECT_FALSE(ContentsReleaseManager::IsReleased("x"));
    EXPECT_EQ(Saved(), (SaveBoolMap{{"x", false}}));

    ContentsReleaseManager::Release("x");
    ContentsReleaseManager::Release("never-asked");
    EXPECT_EQ(Saved(), (SaveBoolMap{{"never-asked", true}, {"x", true}}));
    EXPECT_TRUE(ContentsReleaseManager::IsReleased("x"));
    EXPECT_EQ(*ContentsReleaseManager::ContentsReleaseStatus(), Saved());

    EXPECT_THROW(ContentsReleaseManager::Add("x", false), std::invalid_argument);
    EXPECT_EQ(Saved(), (SaveBoolMap{{"never-asked", true}, {"x", true}})) << "a second Add changes nothing";
}

TEST_F(ContentsReleaseManagerTest, EachRunLoadsTheSavedMapAtItsFirstUse) {
    ContentsReleaseManager::Release("a");
    ContentsReleaseManager::IsReleased("b");
    Restart();
    EXPECT_FALSE(ContentsReleaseManager::ContentsReleaseStatus()) << "a new run has not used the map yet";
    ContentsReleaseManager::Release("b");  // the first operation of the run loads before it writes
    EXPECT_EQ(Saved(), (SaveBoolMap{{"a", true}, {"b", true}}));

    Restart();
    EXPECT_TRUE(ContentsReleaseManager::IsReleased("a"));
    EXPECT_FALSE(ContentsReleaseManager::IsReleased("c"));
    EXPECT_EQ(Saved(), (SaveBoolMap{{"a", true}, {"b", true}, {"c", false}}));

    // Within a run the map is not read again: a value written behind its back is not seen, and
    // the next change saves the map the run holds.
    store->Save(SaveKeys::CONTENTS_RELEASE_STATUS, SaveBoolMap{});
    EXPECT_TRUE(ContentsReleaseManager::IsReleased("a"));
    ContentsReleaseManager::Load();
    EXPECT_FALSE(ContentsReleaseManager::IsReleased("a")) << "Load replaces the map in memory";
}

TEST_F(ContentsReleaseManagerTest, ADamagedSavedMapReadsAsEmpty) {
    store->Save<int32_t>(SaveKeys::CONTENTS_RELEASE_STATUS, 7);
    Restart();
    EXPECT_FALSE(ContentsReleaseManager::IsReleased("x"));
    EXPECT_EQ(Saved(), (SaveBoolMap{{"x", false}}));
}

}  // namespace
