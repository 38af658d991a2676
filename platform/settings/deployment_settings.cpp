/*
 * Turns the text of a JSON settings file into a checked DeploymentSettings and gives access to the
 * one held for the current run. The Record specialisations pair JSON keys with struct members, and
 * Parse fills the struct through FieldCodec, checks the values and then resolves the server
 * address. Load only adds reading the file in front of Parse. Current and HasCurrent look at the
 * top of RunSlot, which neither Load nor Parse fills.
 */
#include "platform/settings/deployment_settings.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/content/field_codec.h"
#include "platform/content/json_document.h"
#include "platform/core/run_service.h"

namespace Quillon::Platform {

// An explicit specialisation must be declared before anything would instantiate the general
// template for the same type, so these all stand ahead of Parse. The strings are the keys as
// written in the file: renaming a member is free, while changing a string changes the file format.
template <>
struct Record<LinkSettings> {
    static constexpr const char* name = "links";
    template <class F>
    static void Fields(F&& f) {
        f("playStoreUrl", &LinkSettings::playStoreUrl);
        f("appStoreUrl", &LinkSettings::appStoreUrl);
        f("appStoreReviewUrl", &LinkSettings::appStoreReviewUrl);
        f("twitterUrl", &LinkSettings::twitterUrl);
        f("instagramUrl", &LinkSettings::instagramUrl);
        f("lineUrl", &LinkSettings::lineUrl);
        f("otherAppsUrl", &LinkSettings::otherAppsUrl);
    }
};

template <>
struct Record<AdUnitIds> {
    static constexpr const char* name = "ad unit ids";
    template <class F>
    static void Fields(F&& f) {
        f("topBanner", &AdUnitIds::topBanner);
        f("bottomBanner", &AdUnitIds::bottomBanner);
        f("interstitial", &AdUnitIds::interstitial);
        f("video", &AdUnitIds::video);
    }
};

template <>
struct Record<AdSettings> {
    static constexpr const char* name = "ads";
    template <class F>
    static void Fields(F&& f) {
        f("android", &AdSettings::android);
        f("ios", &AdSettings::ios);
        f("bannerIdTest", &AdSettings::bannerIdTest);
        f("interstitialIdTest", &AdSettings::interstitialIdTest);
        f("videoIdTest", &AdSettings::videoIdTest);
        f("isTest", &AdSettings::isTest);
        f("isLoadErrorTest", &AdSettings::isLoadErrorTest);
        f("isErrorTest", &AdSettings::isErrorTest);
        f("loadLatencySeconds", &AdSettings::loadLatencySeconds);
        f("fill", &AdSettings::fill);
        f("interstitialSeconds", &AdSettings::interstitialSeconds);
        f("rewardedSeconds", &AdSettings::rewardedSeconds);
    }
};

template <>
struct Record<AnalyticsSettings> {
    static constexpr const char* name = "analytics";
    template <class F>
    static void Fields(F&& f) {
        f("environment", &AnalyticsSettings::environment);
        f("uploadEndpoint", &AnalyticsSettings::uploadEndpoint);
        f("uploadIntervalSeconds", &AnalyticsSettings::uploadIntervalSeconds);
        f("uploadBatchSize", &AnalyticsSettings::uploadBatchSize);
    }
};

// The top level of the file: "links", "ads" and "analytics" are nested structs with a Record of
// their own above, the other two are plain strings.
template <>
struct Record<DeploymentSettings> {
    static constexpr const char* name = "settings";
    template <class F>
    static void Fields(F&& f) {
        f("links", &DeploymentSettings::links);
        f("contentServerUrl", &DeploymentSettings::contentServerUrl);
        f("contentSigningPublicKey", &DeploymentSettings::contentSigningPublicKey);
        f("ads", &DeploymentSettings::ads);
        f("analytics", &DeploymentSettings::analytics);
    }
};

namespace {

// Accepts upper and lower case digits; 64 of them spell the 32 bytes of an Ed25519 public key.
// Only the form is checked, not whether the key is a usable one.
bool IsHexKey(const std::string& s) {
    if (s.size() != 64) return false;
    // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "file:../server" → "file:///abs/server"; absolute file URLs and other schemes stay as written.
std::string ResolveServerUrl(std::string url, const std::filesystem::path& settingsFile) {
    while (url.size() > 1 && url.back() == '/') url.pop_back();
    constexpr std::string_view kFile = "file:";
    if (!url.starts_with(kFile) || url.starts_with("file://")) return url;
    std::filesystem::path folder = settingsFile.parent_path() / url.substr(kFile.size());
    // weakly_canonical removes the ".." parts and, unlike canonical, accepts a folder that does
    // not exist yet.
    folder = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
    std::string text = folder.generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return "file://" + text;
}

}  // namespace

DeploymentSettings DeploymentSettings::Parse(const std::string& json, const std::filesystem::path& file) {
    ReadContext ctx;
    ctx.file = file.string();
    const JsonDocument j = JsonDocument::Parse(json, ctx.file);
    DeploymentSettings s;
    FieldCodec<DeploymentSettings>::Read(j.View(), s, ctx);
    // Replaces whatever field path the reader left in ctx, so the message names the field checked
    // here; "ads.fill" would become ".ads.fill".
    auto fail = [&](const char* field, const std::string& message) {
        ctx.fields = {std::string(".") + field};
        ctx.Fail(message);
    };
    if (s.contentServerUrl.empty()) fail("contentServerUrl", "the content server address is missing");
    if (!IsHexKey(s.contentSigningPublicKey)) fail("contentSigningPublicKey", "expected a public key of 64 hex digits");
    if (s.ads.loadLatencySeconds < 0) fail("ads.loadLatencySeconds", "must not be negative");
    if (s.ads.interstitialSeconds < 0) fail("ads.interstitialSeconds", "must not be negative");
    if (s.ads.rewardedSeconds < 0) fail("ads.rewardedSeconds", "must not be negative");
    if (s.analytics.uploadIntervalSeconds <= 0) fail("analytics.uploadIntervalSeconds", "must be positive");
    if (s.analytics.uploadBatchSize <= 0) fail("analytics.uploadBatchSize", "must be positive");
    // Resolved only after the empty check, and against the same `file` that error messages name.
    s.contentServerUrl = ResolveServerUrl(std::move(s.contentServerUrl), file);
    return s;
}

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes to Parse without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": the settings file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

// Throws instead of returning a default; code that may run outside a run asks HasCurrent first.
const DeploymentSettings& DeploymentSettings::Current() {
    const DeploymentSettings* current = RunSlot<DeploymentSettings>::Top();
    if (!current) throw std::logic_error("no deployment settings are loaded");
    return *current;
}

bool DeploymentSettings::HasCurrent() { return RunSlot<DeploymentSettings>::Top() != nullptr; }

}  // namespace Quillon::Platform
