/*
 * Gathers a host's choices and turns them into a Run in Build. The setters just store what they
 * are given, except that SettingsFile reads its file and OpenSaveStoreAhead starts a thread. Build
 * hands each service to the run as soon as it is made, because later constructors take earlier
 * services as arguments. It moves the device, the ad SDK and the push service out of the builder,
 * so a second Build would not have them.
 */
#include "platform/host/run_builder.h"

#include "platform/ads/simulated_ad_network.h"
#include "platform/analytics/local_analytics.h"
#include "platform/audio/headless_audio.h"
#include "platform/device/headless_device.h"
#include "platform/core/screen_capture.h"
#include "platform/http/http_client.h"
#include "platform/input/keyboard_input.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localisation.h"
#include "platform/push/desktop_push_messaging.h"
#include "platform/remote/remote_content.h"
#include "platform/save/save_store.h"
#include "platform/scripting/compiled_scripts.h"
#include "platform/scripting/room_script.h"
#include "platform/tween/tween.h"

namespace Quillon::Platform {
namespace {

// The local ad network behaves as the deployment's settings say.
SimulatedAdSettings AdNetworkSettings(const AdSettings& ads) {
    SimulatedAdSettings out;
    out.loadLatencySeconds = ads.loadLatencySeconds;
    out.fill = ads.fill;
    out.interstitialSeconds = ads.interstitialSeconds;
    out.rewardedSeconds = ads.rewardedSeconds;
    return out;
}

}  // namespace

// These four are defaulted here because the header only declares the service types, and the
// unique_ptr members need them complete to delete them.
RunBuilder::RunBuilder() = default;
RunBuilder::~RunBuilder() = default;
RunBuilder::RunBuilder(RunBuilder&&) noexcept = default;
RunBuilder& RunBuilder::operator=(RunBuilder&&) noexcept = default;

RunBuilder& RunBuilder::Settings(DeploymentSettings settings) {
    settings_ = std::move(settings);
    return *this;
}

RunBuilder& RunBuilder::SettingsFile(const std::filesystem::path& file) { return Settings(DeploymentSettings::Load(file)); }

RunBuilder& RunBuilder::DataFolder(std::filesystem::path dataFolder) {
    dataFolder_ = std::move(dataFolder);
    return *this;
}

RunBuilder& RunBuilder::Device(std::unique_ptr<DeviceServices> device) {
    device_ = std::move(device);
    return *this;
}

RunBuilder& RunBuilder::NoAnalyticsUpload() {
    noUpload_ = true;
    return *this;
}

RunBuilder& RunBuilder::ContentFolder(std::filesystem::path folder) {
    contentFolders_.push_back(std::move(folder));
    return *this;
}

RunBuilder& RunBuilder::Audio(std::function<std::unique_ptr<AudioSystem>(World&)> make) {
    audio_ = std::move(make);
    return *this;
}

RunBuilder& RunBuilder::Ads(std::unique_ptr<AdvertisingSdk> sdk) {
    ads_ = std::move(sdk);
    return *this;
}

RunBuilder& RunBuilder::Push(std::unique_ptr<PushMessagingService> push) {
    push_ = std::move(push);
    return *this;
}

RunBuilder& RunBuilder::OpenSaveStoreAhead() {
    // Device or DataFolder has to be called before this, not merely before Build.
    if (!device_ && !dataFolder_) throw std::logic_error("a run needs a data folder or a device");
    saveStoreFolder_ = device_ ? device_->DataFolder() : *dataFolder_;
    // The folder is captured by copy, so the thread does not touch the builder, which may be moved
    // or changed meanwhile. The async policy forces a real thread; the default one could put the
    // work off until Build asks for the result.
    saveStore_ = std::async(std::launch::async, [folder = saveStoreFolder_] { return SaveStore::OpenInFolder(folder); });
    return *this;
}

std::unique_ptr<Run> RunBuilder::Build() {
    if (!device_ && !dataFolder_) throw std::logic_error("a run needs a data folder or a device");
    // The constructor is private to Run and its friend RunBuilder, so make_unique cannot be used.
    std::unique_ptr<Run> run(new Run());
    // A failure part way leaves `run` to end what was made so far, in reverse order.
    const DeploymentSettings& settings = run->OwnValue(settings_.value_or(DeploymentSettings{}));
    // A device that was handed in wins over the data folder, which is then not used.
    if (!device_) {
        std::filesystem::create_directories(*dataFolder_);
        device_ = std::make_unique<HeadlessDevice>(*dataFolder_);
    }
    // The member is null after this; the code below uses the reference to the instance the run
    // owns.
    DeviceServices& device = run->Own<DeviceServices>(std::move(device_));
    std::unique_ptr<SaveStore> store;
    {
        // One opened ahead for another folder is closed (once open) when `ahead` goes.
        auto ahead = std::move(saveStore_);
        // Waits for the opening to finish, and rethrows here what it threw. Paths are compared as
        // written, so the same folder spelt another way counts as a different one.
        if (ahead.valid() && saveStoreFolder_ == device.DataFolder()) store = ahead.get();
    }
    run->Own<SaveStore>(store ? std::move(store) : SaveStore::OpenInFolder(device.DataFolder()));
    // A copy, so that clearing the endpoint leaves the run's own settings as they were.
    AnalyticsSettings analytics = settings.analytics;
    if (noUpload_) analytics.uploadEndpoint.clear();
    run->Own<AnalyticsService>(std::make_unique<LocalAnalytics>(device.DataFolder(), analytics));

    World& world = run->Own<World>(std::make_unique<World>());
    // Set at once, because the run's destructor tears the world down only through this pointer.
    run->world_ = &world;
    // Held as a member of the run and not in its list of services, so it is destroyed after all of
    // them. The world, Localisation and RemoteContent can rely on it until they are gone.
    run->content_ = std::make_unique<ContentStore>();
    // The folders go in before Localisation is made, which reads from them.
    for (auto& folder : contentFolders_) run->content_->AddFolder(folder);
    world.SetContentSource(run->content_.get());
    run->Own<CompiledScripts>(std::make_unique<CompiledScripts>());
    run->Own<RoomScriptStates>(std::make_unique<RoomScriptStates>());
    run->Own<Localisation>(std::make_unique<Localisation>(*run->content_));  // the content folders' term files
    run->Own<PointerInput>(std::make_unique<PointerInput>(world));
    HttpClient& http = run->Own<HttpClient>(std::make_unique<HttpClient>(world));
    RemoteContentOptions remote;
    remote.serverUrl = settings.contentServerUrl;
    remote.publicKeyHex = settings.contentSigningPublicKey;
    remote.cacheFolder = device.DataFolder() / BundleCache::kFolderName;
    run->Own<RemoteContent>(std::make_unique<RemoteContent>(world, *run->content_, http, std::move(remote)));
    std::unique_ptr<AudioSystem> audio = audio_ ? audio_(world) : nullptr;
    if (!audio) audio = std::make_unique<HeadlessAudio>(world);
    run->Own<AudioSystem>(std::move(audio));
    run->Own<TweenEngine>(std::make_unique<TweenEngine>(world));
    // Its notifications come on its own thread; the ad manager detaches from it when destroyed.
    if (!ads_) ads_ = std::make_unique<SimulatedAdNetwork>(AdNetworkSettings(settings.ads));
    // Owned as AdvertisingSdk, but the run also records the object's actual type. That is how
    // HeadlessHost finds the default one with Get<SimulatedAdNetwork>.
    run->Own<AdvertisingSdk>(std::move(ads_));
    run->Own<KeyboardInput>(std::make_unique<KeyboardInput>(world));
    run->Own<ScreenCapture>(std::make_unique<ScreenCapture>());
    // Its check and events come on its own thread, which ends with it.
    if (!push_) push_ = std::make_unique<DesktopPushMessaging>();
    run->Own<PushMessagingService>(std::move(push_));

    // Each factory gets the run with the platform's services and the earlier extras already in it.
    for (auto& add : extras_) add(*run);
    return run;
}

}  // namespace Quillon::Platform
