// The home screen's manager: every time the home scene opens (at start-up and on each return from
// a room) it plays the home music, checks the network, fetches the catalogue (with the key grant
// file and the content manifest the icons need, all at once), applies the version
// gate, shows the remote notice when the catalogue asks for it and has the room list built, all
// under the connecting overlay. It also owns the screen's single network error dialog.
#pragma once

#include <memory>

#include "common/content/network_error_display.h"
#include "common/tool/singleton_component.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object_ref.h"
#include "platform/core/prototype.h"
#include "platform/core/task.h"

namespace Quillon::Home::Scripts {

class HomeManager : public Common::Scripts::Tool::SingletonComponent<HomeManager>, public Common::Scripts::Content::NetworkErrorDisplay {
public:
    static constexpr const char* kFullTypeName = "Quillon.Home.Scripts.HomeManager";
    // The tag on the root of the network error dialog, by which at most one is kept.
    static constexpr const char* kNetworkErrorTag = "NetworkErrorCanvas";
    // The remote notice: its label and its template's address on the content server.
    static constexpr const char* kNotifyCanvas = "NotifyCanvas";

    HomeManager() = default;
    HomeManager(const HomeManager&) = default;

    std::shared_ptr<const Platform::AudioClip> bgmClip;
    Platform::AssetRef<Platform::Template> needUpdatePrefab;
    Platform::AssetRef<Platform::Template> loadingPrefab;
    Platform::AssetRef<Platform::Template> networkErrorPrefab;
    // The generic error dialog, shown when the catalogue's lowest app version (or the app's own
    // version) is not a version at all: the player learns that the list cannot be shown instead
    // of facing an empty screen.
    Platform::AssetRef<Platform::Template> commonErrorPrefab;

    // The home initialisation; run once per home scene by the manager itself.
    Platform::Task<void> InitScene();
    // Shows the network error dialog unless one is already open.
    void DisplayNetworkErrorCanvas() override;

protected:
    void OnCreated() override { SetSingleton(); }
    void OnStart() override;

private:
    Platform::Task<void> StartScene();
};

// Adds HomeManager to the component registry.
void RegisterHomeManagerComponents();

}  // namespace Quillon::Home::Scripts
