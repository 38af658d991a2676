// The one place a run is put together. The app, the game session, the headless and window hosts,
// the tests and the benchmarks all build their run here, so every run holds the same services in
// the same order:
//
//   deployment settings, device, save store (in the device's data folder), analytics recorder,
//   world, content folders, compiled room scripts, room script states, localisation, pointer
//   input, HTTP client, remote content (the settings' content server, cached in the data folder),
//   audio output, tweens, the ad network, keyboard input, screen capture, push messaging, then the
//   services added with Add (in the order they were added).
//
// Ownership: the Run owns each of them, and each is the current instance of its service
// (`T::Current()`) from the moment it is made until the run ends; nothing else installs services.
// When the run ends, the world's last life points run first, with every service still there;
// then the services go in reverse order. A service made later may therefore use any made before
// it, in its constructor and destructor alike.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/host/run.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Platform {

class AdvertisingSdk;
class AudioSystem;
class DeviceServices;
class PushMessagingService;
class SaveStore;

class RunBuilder {
public:
    RunBuilder();
    ~RunBuilder();
    RunBuilder(RunBuilder&&) noexcept;
    RunBuilder& operator=(RunBuilder&&) noexcept;

    // Default: empty settings (no content server, no upload endpoint).
    RunBuilder& Settings(DeploymentSettings settings);
    // Reads the settings file; throws ContentError naming the file and field at fault.
    RunBuilder& SettingsFile(const std::filesystem::path& file);
    // The headless device over `dataFolder` (created if missing). Either this or Device is needed.
    RunBuilder& DataFolder(std::filesystem::path dataFolder);
    RunBuilder& Device(std::unique_ptr<DeviceServices> device);
    // Analytics events stay in the local store whatever the settings say (walkthroughs, tests).
    RunBuilder& NoAnalyticsUpload();
    // Content folders, looked up in the order added.
    RunBuilder& ContentFolder(std::filesystem::path folder);
    // The audio output; default the headless one on the world's frame clock. A factory that
    // returns nullptr falls back to the headless output.
    RunBuilder& Audio(std::function<std::unique_ptr<AudioSystem>(World&)> make);
    // The advertising SDK; default the local ad network set up from the settings' ads.
    RunBuilder& Ads(std::unique_ptr<AdvertisingSdk> sdk);
    // The push messaging service; default the desktop's, whose dependencies are unavailable.
    RunBuilder& Push(std::unique_ptr<PushMessagingService> push);

    // A service of a layer above the platform, made after the platform's own (in the order of
    // these calls) and current as `Service` for the run's life.
    template <class Service, class Impl = Service>
    RunBuilder& Add(std::type_identity_t<std::function<std::unique_ptr<Impl>(Run&)>> make) {
        extras_.push_back([make = std::move(make)](Run& run) { run.Own<Service>(make(run)); });
        return *this;
    }

    // Starts opening the save store of the data folder (of the device, or the one given) on
    // another thread, for Build to take: a host with work of its own before Build (a window to
    // open) does both at once. Build opens it itself when this was not called, or was called for
    // another data folder than the run's.
    RunBuilder& OpenSaveStoreAhead();

    // Throws std::logic_error without a data folder or device. A save store whose file cannot be
    // used does not stop the build: the store plays on and reports it (SaveStore::Problem()).
    std::unique_ptr<Run> Build();

private:
    std::optional<DeploymentSettings> settings_;
    std::optional<std::filesystem::path> dataFolder_;
    std::unique_ptr<DeviceServices> device_;
    bool noUpload_ = false;
    std::vector<std::filesystem::path> contentFolders_;
    std::function<std::unique_ptr<AudioSystem>(World&)> audio_;
    std::unique_ptr<AdvertisingSdk> ads_;
    std::unique_ptr<PushMessagingService> push_;
    std::vector<std::function<void(Run&)>> extras_;
    std::filesystem::path saveStoreFolder_;  // of the store opening ahead
    std::future<std::unique_ptr<SaveStore>> saveStore_;
};

}  // namespace Quillon::Platform
