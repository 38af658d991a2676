#include "app/game/game_session.h"

#include "app/game/registration.h"
#include "common/escape_room/state/game_manager.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Game {

GameSession::GameSession(const SessionOptions& options) : options_(options), device_(options.dataDir) {
    RegisterGameTypes();
    std::filesystem::create_directories(options.dataDir);
    // The portrait window's size, so taps land and pictures look as they do in the window.
    device_.SetScreenSize(540, 960);
    device_.MakeCurrent();
    Platform::DeploymentSettings::SetCurrent(
        Platform::DeploymentSettings::Load(options.contentRoot / "app" / Platform::DeploymentSettings::kFileName));
    save_ = Platform::SaveStore::OpenInFolder(options.dataDir);
    save_->MakeCurrent();
    // A headless session records analytics in its data folder but never uploads: walkthroughs and
    // tests must not send play data anywhere.
    Platform::AnalyticsSettings analytics = Platform::DeploymentSettings::Current().analytics;
    analytics.uploadEndpoint.clear();
    analytics_ = std::make_unique<Platform::LocalAnalytics>(options.dataDir, analytics);
    analytics_->MakeCurrent();
    host_ = std::make_unique<Platform::HeadlessHost>(options.contentRoot / "app");
    host_->content().AddFolder(options.contentRoot / "rooms");
}

GameSession::~GameSession() { Quit(); }

bool GameSession::Start() {
    GameManager::PlayingRoomId = options_.room;
    return host_->LoadScene(options_.scene);
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    host_->Quit();
}

}  // namespace Quillon::Game
