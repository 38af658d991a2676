// The deployment settings file: the repository's development settings, faults named by file and
// field, and the resolution of a relative content server folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/settings/deployment_settings.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::SourceDir;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;

namespace {

// Sixty-four repetitions of a hex digit, so the key passes the length and digit check and a test
// can fault some other field.
const std::string kKey = std::string(64, 'a');

// Builds the smallest settings text with an address and a key. The extra part goes in right after
// the key's closing quote and before the final brace, so it must bring its own leading comma, as
// in `, "ads": {...}`.
std::string Minimal(const std::string& extra = "") {
    return R"({"contentServerUrl": "https://cdn.example.org/escape/", "contentSigningPublicKey": ")" + kKey + "\"" + extra +
           "}";
}

TEST(DeploymentSettingsTest, TheRepositoryCarriesCompleteDevelopmentSettings) {
    const auto file = SourceDir() / "content" / "app" / DeploymentSettings::kFileName;
    const DeploymentSettings s = DeploymentSettings::Load(file);
    // Pointers to the members keep the list short and let a failure print the address that broke
    // the rule.
    for (const std::string* link : {&s.links.playStoreUrl, &s.links.appStoreUrl, &s.links.appStoreReviewUrl,
                                    &s.links.twitterUrl, &s.links.instagramUrl, &s.links.lineUrl, &s.links.otherAppsUrl})
        EXPECT_TRUE(link->starts_with("https://")) << *link;
    // The expected folder is worked out from where the source tree lies, so the test holds in any
    // checkout. weakly_canonical removes the ".." and accepts a path whose last parts do not
    // exist.
    EXPECT_EQ(s.contentServerUrl, "file://" + std::filesystem::weakly_canonical(file.parent_path() / ".." / "server").generic_string());
    EXPECT_EQ(s.analytics.environment, "dev");
    EXPECT_TRUE(s.ads.isTest);
    for (const std::string* id : {&s.ads.android.topBanner, &s.ads.android.bottomBanner, &s.ads.android.interstitial,
                                  &s.ads.android.video, &s.ads.bannerIdTest, &s.ads.interstitialIdTest, &s.ads.videoIdTest})
        EXPECT_FALSE(id->empty());
}

TEST(DeploymentSettingsTest, ServerAddressesLoseTheirTrailingSlashAndRelativeFoldersBecomeAbsolute) {
    const std::filesystem::path file = "/opt/escape/content/app/settings.json";
    EXPECT_EQ(DeploymentSettings::Parse(Minimal(), file).contentServerUrl, "https://cdn.example.org/escape");
    const auto relative = R"({"contentServerUrl": "file:../server/", "contentSigningPublicKey": ")" + kKey + "\"}";
    // The path given to Parse is the base here: "../server/" is taken from /opt/escape/content/app
    // and gives /opt/escape/content/server. The third slash after "file:" is the root of that
    // absolute path.
    EXPECT_EQ(DeploymentSettings::Parse(relative, file).contentServerUrl, "file:///opt/escape/content/server");
    const auto absolute = R"({"contentServerUrl": "file:///srv/rooms", "contentSigningPublicKey": ")" + kKey + "\"}";
    EXPECT_EQ(DeploymentSettings::Parse(absolute, file).contentServerUrl, "file:///srv/rooms");
}

TEST(DeploymentSettingsTest, FaultsNameTheFileAndTheField) {
    // Each message is compared as a prefix, so the JSON library's own wording may follow it. 1e400
    // is too large for a double and fails while parsing. 4294967297 is 2^32 + 1, which would wrap
    // to a valid 1 in 32 bits, so the range has to be checked before narrowing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "s.json: not valid JSON"},
        {Minimal(R"(, "links": {"playstoreUrl": "x"})"), "s.json: .links: unknown field 'playstoreUrl' of links"},
        {Minimal(R"(, "ads": {"isTest": "yes"})"), "s.json: .ads.isTest: expected bool"},
        {Minimal(R"(, "analytics": {"uploadBatchSize": 0})"), "s.json: .analytics.uploadBatchSize: must be positive"},
        {Minimal(R"(, "ads": {"loadLatencySeconds": 1e400})"), "s.json: not valid JSON: [json.exception.out_of_range.406]"},
        {Minimal(R"(, "analytics": {"uploadBatchSize": 4294967297})"), "s.json: .analytics.uploadBatchSize: the number 4294967297 is out of range"},
        {R"({"contentSigningPublicKey": ")" + kKey + "\"}", "s.json: .contentServerUrl: the content server address is missing"},
        {R"({"contentServerUrl": "file:x", "contentSigningPublicKey": "abc"})",
         "s.json: .contentSigningPublicKey: expected a public key of 64 hex digits"},
    };
    for (const auto& [json, message] : cases) {
        // A plain try block is used because the message is inspected. An exception of another type
        // is not caught here and fails the test.
        try {
            DeploymentSettings::Parse(json, "s.json");
            ADD_FAILURE() << json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
        }
    }
    TempDir dir;
    // A file that cannot be found is reported with the same exception type as faulty content, so
    // callers need one handler for both.
    EXPECT_THROW(DeploymentSettings::Load(dir.Path() / "missing.json"), ContentError);
}

}  // namespace
