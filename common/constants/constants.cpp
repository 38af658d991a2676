/*
 * Answers the link and server address getters from the current deployment settings. Each call asks
 * for the settings again and returns a string of its own, so no address is cached here.
 */
#include "common/constants/constants.h"

#include "platform/settings/deployment_settings.h"

namespace Quillon::Common::Scripts {

namespace {
const Platform::DeploymentSettings& Settings() { return Platform::DeploymentSettings::Current(); }
}  // namespace

std::string Constants::PLAYSTORE_URL() { return Settings().links.playStoreUrl; }
std::string Constants::APPSTORE_URL() { return Settings().links.appStoreUrl; }
std::string Constants::APPSTORE_REVIEW_URL() { return Settings().links.appStoreReviewUrl; }
// Unlike the links, this address sits at the top level of the settings.
std::string Constants::AWS_URL() { return Settings().contentServerUrl; }
std::string Constants::TWITTER_URL() { return Settings().links.twitterUrl; }
std::string Constants::INSTAGRAM_URL() { return Settings().links.instagramUrl; }
std::string Constants::LINE_URL() { return Settings().links.lineUrl; }
std::string Constants::OTHER_APPS_URL() { return Settings().links.otherAppsUrl; }

}  // namespace Quillon::Common::Scripts
