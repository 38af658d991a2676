// The key wallet over a real save store: the arithmetic of every operation, what is saved and
// what is published (and in which order), and the count seen by a subscriber while it handles
// the published value.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/player_data/key_manager.h"
#include "common/player_data/save_keys.h"
#include "tests/support/test_world.h"

namespace {

using Quillon::Common::Scripts::PlayerData::KeyManager;
using Quillon::Common::Scripts::Save::SaveKeys;

// Runs the wallet's static operations against a real save store and watches them through a
// subscription. Each published count is recorded next to what Load returns at that very moment, so
// the two lists agree only if the count was saved before it was published. The table gives every
// row its own world, and the second test covers several subscribers and their order.
class KeyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        subscription = KeyManager::OnChangedKey().Subscribe([this](int32_t n) {
            published.push_back(n);
            // Asks the wallet from inside the notification, as a display reacting to the change
            // might; a count published before saving would give the old number here.
            seenWhilePublishing.push_back(KeyManager::Load());
        });
    }
    void TearDown() override { subscription.Dispose(); }

    Quillon::Testing::TestWorld t;
    std::vector<int32_t> published, seenWhilePublishing;
    Quillon::Platform::Subscription subscription;
};

TEST_F(KeyManagerTest, EachOperationSavesThenPublishesTheNewCount) {
    struct Case {
        const char* name;
        // Absent is not the same as 0: only this way can a row show whether an operation creates
        // the entry.
        std::optional<int32_t> saved;  // nothing: a fresh install
        std::function<int32_t()> op;   // its result (NotifyNum and CanUse report what they return)
        int32_t result;
        int32_t savedAfter;
        bool stored;  // "GEM_NUM" is in the save store afterwards
        std::vector<int32_t> published;
    };
    // CanUse is true when the count is at least the amount: 2 covers 2 but not 3, and 0 covers 0.
    // Use does not ask it, so Use(4) at 2 leaves -2, and Use(-1) at 2 gives 3. Get and Use publish
    // even when the number stays the same. Load, CanUse and NotifyNum only read, so on a fresh
    // install they report 0 or work with it and store nothing.
    const std::vector<Case> cases = {
        {"fresh Load", std::nullopt, [] { return KeyManager::Load(); }, 0, 0, false, {}},
        {"fresh CanUse(0)", std::nullopt, [] { return int32_t(KeyManager::CanUse(0)); }, 1, 0, false, {}},
        {"fresh CanUse(1)", std::nullopt, [] { return int32_t(KeyManager::CanUse(1)); }, 0, 0, false, {}},
        {"Get(3) at 2", 2, [] { return KeyManager::Get(3); }, 5, 5, true, {5}},
        {"Get(0) at 2 still publishes", 2, [] { return KeyManager::Get(0); }, 2, 2, true, {2}},
        {"Use(4) at 2 goes below zero", 2, [] { return KeyManager::Use(4); }, -2, -2, true, {-2}},
        {"Use(-1) adds", 2, [] { return KeyManager::Use(-1); }, 3, 3, true, {3}},
        {"CanUse(2) at 2", 2, [] { return int32_t(KeyManager::CanUse(2)); }, 1, 2, true, {}},
        {"CanUse(3) at 2", 2, [] { return int32_t(KeyManager::CanUse(3)); }, 0, 2, true, {}},
        {"CanUse(1) at -2", -2, [] { return int32_t(KeyManager::CanUse(1)); }, 0, -2, true, {}},
        {"NotifyNum at 7", 7, [] { KeyManager::NotifyNum(); return int32_t(0); }, 0, 7, true, {7}},
        {"NotifyNum on a fresh install", std::nullopt, [] { KeyManager::NotifyNum(); return int32_t(0); }, 0, 0, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // KeyManager works on this inner world's store from here on, while the subscription made
        // in SetUp still receives what it publishes.
        Quillon::Testing::TestWorld fresh;
        // Written straight to the store, so preparing the count publishes nothing.
        if (c.saved) fresh.save->Save<int32_t>(SaveKeys::GEM_NUM, *c.saved);
        published.clear();
        seenWhilePublishing.clear();
        EXPECT_EQ(c.op(), c.result);
        EXPECT_EQ(KeyManager::Load(), c.savedAfter);
        // Load gives 0 for a missing entry as well, so the entry's presence needs its own check.
        EXPECT_EQ(fresh.save->KeyExists(SaveKeys::GEM_NUM), c.stored);
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(seenWhilePublishing, c.published) << "saved before it is published";
    }
}

TEST_F(KeyManagerTest, SubscribersHearLaterChangesInSubscriptionOrderBeforeTheCallReturns) {
    // Brings the count from 0 to 1 before the other two subscribe. The stream does not replay it
    // to them, so the first value they hear is 1 + 2 = 3.
    KeyManager::Get(1);
    std::vector<std::string> order;
    auto second = KeyManager::OnChangedKey().Subscribe([&](int32_t n) { order.push_back("second " + std::to_string(n)); });
    auto third = KeyManager::OnChangedKey().Subscribe([&](int32_t n) { order.push_back("third " + std::to_string(n)); });
    published.clear();
    KeyManager::Get(2);
    // Checked directly after the call with no frame run in between, so the publishing happens
    // inside Get.
    EXPECT_EQ(published, std::vector<int32_t>{3});
    EXPECT_EQ(order, (std::vector<std::string>{"second 3", "third 3"})) << "the late subscribers saw nothing of the first Get";
    second.Dispose();
    // Spends exactly what is there, 3 - 3, and the remaining subscriber hears the 0.
    KeyManager::Use(3);
    EXPECT_EQ(order.back(), "third 0");
    third.Dispose();
}

}  // namespace
