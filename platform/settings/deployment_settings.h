// The values that differ between deployments of the app: store and social links, the content
// server, advert unit ids and test switches, the analytics environment and upload endpoint, and
// the public key that content manifests are signed with. They come from one JSON file read at
// start (the install's "settings.json"); code never carries them. Game code reaches the
// settings of the run through DeploymentSettings::Current().
#pragma once

#include <filesystem>
#include <string>

#include "platform/content/content_error.h"

namespace Quillon::Platform {

struct LinkSettings {
    std::string playStoreUrl;
    std::string appStoreUrl;
    std::string appStoreReviewUrl;
    std::string twitterUrl;
    std::string instagramUrl;
    std::string lineUrl;
    std::string otherAppsUrl;  // the store page listing the maker's other apps
};

struct AdUnitIds {
    std::string topBanner;
    std::string bottomBanner;
    std::string interstitial;
    std::string video;
};

// The advert network: the app's unit ids per platform, the network's published test ids, the
// three test switches, and how the local ad network behaves.
struct AdSettings {
    AdUnitIds android;
    AdUnitIds ios;
    std::string bannerIdTest;
    std::string interstitialIdTest;
    std::string videoIdTest;
    bool isTest = false;
    bool isLoadErrorTest = false;
    bool isErrorTest = false;
    double loadLatencySeconds = 1.0;
    bool fill = true;  // false: every load fails with "no fill"
    double interstitialSeconds = 5.0;  // how long the local network's videos play
    double rewardedSeconds = 15.0;
};

struct AnalyticsSettings {
    std::string environment;
    std::string uploadEndpoint;  // empty: events stay in the local store
    double uploadIntervalSeconds = 30;
    int uploadBatchSize = 100;
};

struct DeploymentSettings {
    static constexpr const char* kFileName = "settings.json";

    LinkSettings links;
    // Base address of the content server, without a trailing "/". In the file a relative
    // "file:<path>" names a folder relative to the settings file and is made absolute on load.
    std::string contentServerUrl;
    // Ed25519 public key of the content manifest signature, 64 hex digits.
    std::string contentSigningPublicKey;
    AdSettings ads;
    AnalyticsSettings analytics;

    // Reads a settings file. Throws ContentError naming the file and the field at fault.
    static DeploymentSettings Load(const std::filesystem::path& file);
    static DeploymentSettings Parse(const std::string& json, const std::filesystem::path& file);

    // The settings of the run (see platform/host/run_builder.h). Throws std::logic_error when no
    // run is going.
    static const DeploymentSettings& Current();
    static bool HasCurrent();
};

}  // namespace Quillon::Platform
