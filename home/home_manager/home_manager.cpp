/*
 * Runs the home screen's set-up as a coroutine under a loading overlay. OnStart starts StartScene,
 * which opens the overlay, awaits InitScene and removes the overlay when that returns, also after
 * an early return. InitScene passes the network gate and then the version gate, and a gate that
 * ends it opens a dialog first; the room list is built only at the end. An exception instead
 * leaves the overlay up.
 */
#include "home/home_manager/home_manager.h"

#include <stdexcept>
#include <string>

#include "common/audio/audio_manager.h"
#include "common/content/remote_content_operator.h"
#include "common/ui/dialog_patterns.h"
#include "home/home_manager/version_checker.h"
#include "home/object/room_list_file_operator.h"
#include "home/ui/key_dialogs/room_list_rebuild.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_services.h"
#include "platform/remote/bundle_cache.h"
#include "platform/remote/remote_content.h"

namespace Quillon::Home::Scripts {

namespace Patterns = Common::Scripts::EscapeRoom::UI::Base::DialogPatterns;
using Common::Scripts::Content::RemoteContentOperator;

void HomeManager::OnStart() { world().StartTask(StartScene(), this); }

Platform::Task<void> HomeManager::StartScene() {
    Platform::Log::Info((Platform::DeviceServices::Current().DataFolder() / Platform::BundleCache::kFolderName).string());
    // Kept as a Ref because the overlay may be destroyed while InitScene is suspended; Get() is
    // tested before the Destroy.
    Platform::Ref<Platform::GameObject> overlay = &Patterns::Open(world(), loadingPrefab);
    try {
        co_await InitScene();
    } catch (const std::exception& e) {
        // The initialisation ends here; the overlay stays, as nothing can be listed.
        Platform::Log::Error("HomeManager " + gameObject().Path() + ": the home screen could not be set up: " + e.what());
        co_return;
    }
    if (Platform::GameObject* o = overlay.Get()) world().Destroy(*o);
}

Platform::Task<void> HomeManager::InitScene() {
    if (auto* audio = Common::Scripts::Audio::AudioManager::Instance()) audio->BGMLoadAndPlay(bgmClip);
    const Platform::DeviceServices& device = Platform::DeviceServices::Current();
    if (!device.IsNetworkReachable()) {
        Platform::Log::Info("Network is not reachable");
        DisplayNetworkErrorCanvas();
        co_return;
    }
    // The list's icons load through the content manifest: asked for beside the catalogue and the
    // key grant file (the HTTP client runs them side by side), the icons do not wait for a fetch
    // that starts only once the catalogue is in.
    if (Platform::RemoteContent::HasCurrent()) Platform::RemoteContent::Current().FetchManifest();
    // Neither this call nor LoadJson is guarded here: a std::exception from either ends InitScene
    // and is logged by StartScene.
    co_await RoomListFileOperator::Download();
    const Object::GameInfo catalogue = RoomListFileOperator::LoadJson();
    bool playable = false;
    try {
        // Only a malformed version is handled here, and it is told apart from an outdated app,
        // which gets needUpdatePrefab.
        playable = VersionChecker::CanPlayable(device.AppVersion(), catalogue.AndroidVersion);
    } catch (const VersionFormatError& e) {
        Platform::Log::Error("HomeManager: no room list: the app version \"" + device.AppVersion() + "\" cannot be checked against the catalogue's AndroidVersion \"" +
                             catalogue.AndroidVersion + "\": " + e.what());
        Patterns::Open(world(), commonErrorPrefab);
        co_return;
    }
    if (!playable) {
        Patterns::Open(world(), needUpdatePrefab);
        co_return;
    }
    if (catalogue.DoDisplayNotify) {
        // A failed notice download does not stop the set-up: the error dialog is asked for and the
        // list is still built.
        if (co_await RemoteContentOperator::DownloadFromLabel(kNotifyCanvas, nullptr))
            Platform::RemoteContent::Current().InstantiateTemplate(kNotifyCanvas);  // shown once loaded
        else
            DisplayNetworkErrorCanvas();
    }
    // Looked up after the last co_await, so the pointer need not survive a suspension.
    RoomListRebuild* list = world().FindFirstComponent<RoomListRebuild>();
    if (!list) throw std::logic_error("the home scene has no room list (CreateRoomCatalog)");
    list->Create();
}

void HomeManager::DisplayNetworkErrorCanvas() {
    Platform::Log::Info("ネットワークに接続して下さいダイアログ表示");
    // A dialog already marked for destruction does not count, so a new one can open while the old
    // one is going away.
    for (Platform::GameObject* open : world().FindGameObjectsWithTag(kNetworkErrorTag))
        if (!open->IsDestroyRequested()) return;
    Patterns::Open(world(), networkErrorPrefab);
}

}  // namespace Quillon::Home::Scripts
