#include "app/game/game_session.h"

#include <chrono>

#include "app/game/registration.h"
#include "app/game/room_content.h"
#include "common/escape_room/state/game_manager.h"
#include "common/language/language_type.h"
#include "platform/host/run_builder.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Game {

GameSession::GameSession(const SessionOptions& options) : options_(options) {
    RegisterGameTypes();
    // A headless session records analytics in its data folder but never uploads: walkthroughs and
    // tests must not send play data anywhere.
    Platform::RunBuilder builder;
    auto settings = Platform::DeploymentSettings::Load(options.contentRoot / "app" / Platform::DeploymentSettings::kFileName);
    if (!options.contentServerUrl.empty()) settings.contentServerUrl = options.contentServerUrl;
    builder.Settings(std::move(settings))
        .DataFolder(options.dataDir)
        .NoAnalyticsUpload()
        .ContentFolder(options.contentRoot / "app");
    if (!options.builtRooms.empty()) builder.ContentFolder(options.builtRooms);
    host_ = std::make_unique<Platform::HeadlessHost>(builder.Build());
    // The portrait window's size, so taps land and pictures look as they do in the window.
    device().SetScreenSize(540, 960);
    if (!options.language.empty()) {
        device().SetSystemLanguage(options.language);
        host_->localisation().SetCurrentLanguage(StartLanguageName(options.language));
    }
}

std::string StartLanguageName(const std::string& code) {
    using namespace Common::Scripts::Types;
    const auto language = LanguageTypeFromCode(code);
    return language ? LanguageTypeName(*language) : "English";
}

GameSession::~GameSession() { Quit(); }

bool GameSession::Start() {
    GameManager::PlayingRoomId = options_.room;
    if (!IsRoomScene(options_.room, options_.scene) || !options_.builtRooms.empty()) return host_->LoadScene(options_.scene);
    auto opening = OpenRoomScene(Platform::RemoteContent::Current(), host_->world(), options_.room, options_.scene);
    // Downloads and checks run on their own threads; frames go on meanwhile, as they would in
    // the window.
    host_->FramesUntil([&opening] { return opening.IsDone(); }, std::chrono::steady_clock::now() + std::chrono::minutes(2));
    return opening.Succeeded();
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    host_->Quit();
}

}  // namespace Quillon::Game
