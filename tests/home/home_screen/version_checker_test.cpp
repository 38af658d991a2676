// The version gate: the app version against the catalogue's lowest allowed version, compared
// part by part as numbers, and texts that are not versions.
#include <gtest/gtest.h>

#include <string>

#include "home/home_manager/version_checker.h"

namespace {

struct Pair {
    const char* app;
    const char* required;
    bool playable;
};

TEST(VersionCheckerTest, TheAppMayUseACatalogueRequiringItsOwnVersionOrAnOlderOne) {
    for (const Pair& p : {Pair{"1.0.1", "1.0.1", true}, {"1.0.2", "1.0.1", true}, {"1.0.1", "1.0.2", false}, {"1.0.2", "1.0.2", true},
                          {"1.0.3", "1.0.2", true}, {"1.1.0", "1.1.2", false}, {"1.2.0", "1.1.2", true},
                          // numbers, not texts: 10 is after 9
                          {"1.10.0", "1.9.0", true}, {"1.9.0", "1.10.0", false}, {"2.0.0", "1.99.99", true},
                          // a fourth part counts for nothing
                          {"1.0.1.9", "1.0.1", true}, {"1.0.1", "1.0.1.9", true}})
        EXPECT_EQ(VersionChecker::CanPlayable(p.app, p.required), p.playable) << p.app << " against " << p.required;
}

TEST(VersionCheckerTest, ATextThatIsNotThreeWholeNumbersIsAnErrorNamingIt) {
    for (const char* bad : {"", "1.0", "1", "1.0.x", "1..0", "v1.0.0", "1.0.99999999999"}) {
        try {
            VersionChecker::CanPlayable("1.0.0", bad);
            ADD_FAILURE() << "\"" << bad << "\" was accepted";
        } catch (const VersionFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + bad + "\""), std::string::npos) << e.what();
        }
        EXPECT_THROW(VersionChecker::CanPlayable(bad, "1.0.0"), VersionFormatError) << bad;
    }
}

}  // namespace
