#include "app/game/game_session.h"

#include <chrono>
#include <thread>

#include "app/game/registration.h"
#include "app/game/room_content.h"
#include "common/escape_room/state/game_manager.h"
#include "common/language/language_type.h"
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
    remote_ = StartRemoteContent(*host_, Platform::DeploymentSettings::Current(), options.dataDir);
    if (!options.language.empty()) {
        device_.SetSystemLanguage(options.language);
        host_->localisation().SetCurrentLanguage(StartLanguageName(options.language));
    }
}

std::string StartLanguageName(const std::string& code) {
    using namespace Common::Scripts::Types;
    const auto language = LanguageTypeFromCode(code);
    return language ? LanguageTypeName(*language) : "English";
}

GameSession::~GameSession() {
    Quit();
    remote_.reset();  // before the world it posts to
}

bool GameSession::Start() {
    GameManager::PlayingRoomId = options_.room;
    if (!IsRoomScene(options_.room, options_.scene)) return host_->LoadScene(options_.scene);
    auto opening = OpenRoomScene(*remote_, host_->world(), options_.room, options_.scene);
    // Downloads and checks run on their own threads; frames go on meanwhile, as they would in
    // the window, with a moment's wait so a frame is not spent per poll.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!opening.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        host_->Frames(1);
        if (!opening.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return opening.Succeeded();
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    host_->Quit();
}

}  // namespace Quillon::Game
