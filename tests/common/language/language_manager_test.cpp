// LanguageManager over the localisation package and the save store of the run.
#include <gtest/gtest.h>

#include "common/language/language_manager.h"
#include "tests/support/test_world.h"

using Quillon::Common::Scripts::LanguageManager;
using Quillon::Common::Scripts::Types::LanguageType;
using Quillon::Common::Scripts::Types::LanguageTypeFromCode;
using Quillon::Common::Scripts::Types::LanguageTypeFromName;
using Quillon::Common::Scripts::Types::LanguageTypeName;
using Quillon::Testing::TestWorld;

namespace {

// Follows a language change through its three effects: the localisation package is switched, the
// name is saved, and the enum value is published. The fixture subscribes before each test and
// collects what is published, while the saved text is read straight from the store, past
// LanguageManager. Rejected names and values must leave all three as they were. The separate type
// tests cover the conversions between enum, name and code.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        subscription = LanguageManager::OnLanguageChanged().Subscribe([this](LanguageType l) { published.push_back(l); });
    }
    // The callback holds a pointer to this fixture, so it has to be cut off before the fixture is
    // destroyed.
    void TearDown() override { subscription.Dispose(); }

    std::string Saved() { return t.save->Load<std::string>("SelectedLanguage"); }

    TestWorld t;
    Quillon::Platform::Subscription subscription;
    std::vector<LanguageType> published;
};

TEST_F(LanguageManagerTest, EveryChangeSwitchesSavesAndPublishesEvenTheSameLanguage) {
    LanguageManager::ChangeLanguage(LanguageType::Hindi);
    EXPECT_EQ(t.localisation.CurrentLanguage(), "Hindi");
    EXPECT_EQ(Saved(), "Hindi");
    EXPECT_EQ(LanguageManager::GetCurrentLanguage(), LanguageType::Hindi);
    LanguageManager::ChangeLanguage(LanguageType::Hindi);
    // The overload for text ends in the same path: it saves the name and publishes the matching
    // enum value.
    LanguageManager::ChangeLanguage(std::string("Korean"));
    EXPECT_EQ(Saved(), "Korean");
    // Hindi appears twice, so there is no shortcut when the language is already the current one.
    EXPECT_EQ(published, (std::vector<LanguageType>{LanguageType::Hindi, LanguageType::Hindi, LanguageType::Korean}));
}

TEST_F(LanguageManagerTest, SubscribersReadTheSwitchedLanguageWhilePublishing) {
    std::vector<std::string> seen;
    // Reads the package from inside the callback, which shows that the switch comes before the
    // publishing.
    auto s = LanguageManager::OnLanguageChanged().Subscribe([&](LanguageType) { seen.push_back(t.localisation.CurrentLanguage()); });
    LanguageManager::ChangeLanguage(LanguageType::Portuguese);
    s.Dispose();
    EXPECT_EQ(seen, (std::vector<std::string>{"Portuguese"}));
}

TEST_F(LanguageManagerTest, NamesOutsideTheSixAreErrors) {
    // A valid choice first, so that the checks below have a known state to find unchanged. It also
    // accounts for the single publication counted at the end.
    LanguageManager::ChangeLanguage(LanguageType::Spanish);
    // "japanese" differs from a known name only in its capital, so matching is by exact case.
    for (const char* name : {"Klingon", "japanese", ""}) {
        EXPECT_THROW(LanguageManager::ChangeLanguage(std::string(name)), std::invalid_argument) << name;
        EXPECT_EQ(Saved(), "Spanish") << "nothing is saved for " << name;
        EXPECT_EQ(t.localisation.CurrentLanguage(), "Spanish");
    }
    // The six values run from 0 to 5, so 6 is the first one outside.
    EXPECT_THROW(LanguageManager::ChangeLanguage(static_cast<LanguageType>(6)), std::out_of_range);
    EXPECT_EQ(published.size(), 1u);

    for (const char* name : {"Klingon", "hindi"}) {
        t.localisation.SetCurrentLanguage(name);  // as start-up does with a saved text
        // The current language is worked out from the package's text when asked for, so a text set
        // behind the manager's back is found only here, and as a different kind of exception from
        // the one for a rejected change.
        EXPECT_THROW(LanguageManager::GetCurrentLanguage(), std::runtime_error) << name;
    }
}

TEST(LanguageTypeTest, ConvertsByExactNameAndByCode) {
    for (int i = 0; i < 6; ++i) {
        const auto language = static_cast<LanguageType>(i);
        EXPECT_EQ(LanguageTypeFromName(LanguageTypeName(language)), language);
    }
    EXPECT_EQ(LanguageTypeName(LanguageType::Hindi), "Hindi");
    EXPECT_EQ(LanguageTypeFromCode("hi"), LanguageType::Hindi);
    EXPECT_EQ(LanguageTypeFromCode("pt"), LanguageType::Portuguese);
    // Unknown codes and names yield nothing and leave the decision to the caller, whereas a number
    // outside the enum throws.
    EXPECT_EQ(LanguageTypeFromCode("fr"), std::nullopt);
    EXPECT_EQ(LanguageTypeFromName("ENGLISH"), std::nullopt);
    EXPECT_THROW(LanguageTypeName(static_cast<LanguageType>(-1)), std::out_of_range);
}

}  // namespace
