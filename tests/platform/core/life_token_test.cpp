// Lives as handles see them: a WeakLife expires with its token and never comes back, also when the
// token's slot is reused, and tokens may be made and ended on different threads.
#include "platform/core/life_token.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Quillon::Platform {
namespace {

TEST(LifeTokenTest, AWeakLifeExpiresWithItsTokenAndStaysExpiredWhenTheSlotIsReused) {
    EXPECT_TRUE(WeakLife().expired()) << "never given a token";
    auto token = std::make_unique<LifeToken>();
    const WeakLife first(*token);
    const WeakLife copy = first;
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(first, copy);
    token.reset();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(copy.expired());
    // Ended slots are reused first: the next tokens take the slot just freed, at a new count.
    std::vector<std::unique_ptr<LifeToken>> later;
    for (int i = 0; i < 8; ++i) later.push_back(std::make_unique<LifeToken>());
    for (const auto& t : later) {
        const WeakLife now(*t);
        EXPECT_FALSE(now.expired());
        EXPECT_NE(now, first);
    }
    EXPECT_TRUE(first.expired()) << "a reused slot does not bring an ended life back";
}

TEST(LifeTokenTest, TokensMadeOnOneThreadAndEndedOnAnotherExpireAndTheirSlotsServeNewTokens) {
    // More than a thread keeps for itself, so slots go back and forth through the shared list.
    constexpr int kTokens = 5000;
    std::vector<std::unique_ptr<LifeToken>> tokens;
    std::vector<WeakLife> lives;
    std::thread maker([&] {
        for (int i = 0; i < kTokens; ++i) {
            tokens.push_back(std::make_unique<LifeToken>());
            lives.emplace_back(*tokens.back());
        }
    });
    maker.join();
    for (const WeakLife& l : lives) ASSERT_FALSE(l.expired());
    tokens.clear();
    for (const WeakLife& l : lives) ASSERT_TRUE(l.expired());
    std::thread checker([&] {
        std::vector<std::unique_ptr<LifeToken>> fresh;
        for (int i = 0; i < kTokens; ++i) fresh.push_back(std::make_unique<LifeToken>());
        for (const auto& t : fresh) EXPECT_FALSE(WeakLife(*t).expired());
        for (const WeakLife& l : lives) EXPECT_TRUE(l.expired()) << "checked on another thread";
    });
    checker.join();
}

}  // namespace
}  // namespace Quillon::Platform
