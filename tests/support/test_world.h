// A headless run for tests, built like every run (platform/host/run_builder.h): a World on a fake
// clock, a content store over a temporary folder, the headless device, save store and local
// analytics recorder over a temporary data folder, the pointer input, HTTP client, headless audio
// output and tweens, each the current one of its service; and helpers to write content files,
// step frames and tap. A test that needs a different service or settings passes `configure`.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/local_analytics.h"
#include "platform/audio/headless_audio.h"
#include "platform/content/content_store.h"
#include "platform/core/world.h"
#include "platform/device/headless_device.h"
#include "platform/host/run_builder.h"
#include "platform/localisation/localisation.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localisation.h"
#include "platform/save/save_store.h"
#include "tests/support/test_files.h"

namespace Quillon::Testing {

// The source tree, fixed when the tests are built, so a test binary finds the repository's
// content and fixtures however it is started.
std::filesystem::path SourceDir();

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `configure` may replace services or settings before the run is built; the content and data
    // folders are already set.
    explicit TestWorld(const std::function<void(Platform::RunBuilder&)>& configure = {});

    TempDir contentDir;
    TempDir dataDir;
    std::unique_ptr<Platform::Run> run;
    Platform::World& world;
    Platform::PointerInput& pointer;
    Platform::ContentStore& content;
    Platform::SaveStore* save;
    Platform::HeadlessDevice& device;
    // Records without uploading; tests read the events back with analytics.RecordedEvents().
    Platform::LocalAnalytics& analytics;
    Platform::AudioSystem& audio;  // the headless output on the frame clock unless configured
    // The term files of the content folder ("Localisation/<Language>.json"), read again after
    // each WriteContent.
    Platform::Localisation& localisation;

    // Settings that replace the run's from now on (until the run ends), for tests that change a
    // switch between cases.
    void UseSettings(Platform::DeploymentSettings settings) { run->OwnValue(std::move(settings)); }
    // Writes `text` to the content folder as `relative` ("Scenes/Test.json").
    void WriteContent(const std::string& relative, const std::string& text);
    void Frames(int count, double step = kFrame);
    // Steps frames until `seconds` of frame time have passed.
    void Seconds(double seconds, double step = kFrame);
    // Frames that also run the local ad network's clock and wait for its due notifications, as the
    // headless host does, for tests of adverts and of what they pay out.
    void FramesWithAds(int count);
    void SecondsWithAds(double seconds);
    // Frames with adverts until `done` holds or `maxSeconds` of frame time have passed; whether
    // it held.
    bool UntilWithAds(const std::function<bool()>& done, double maxSeconds = 30);
    // Presses at the object's screen point for one frame, then releases there for one frame.
    // Throws std::runtime_error if the object has no place on the screen.
    void Tap(const Platform::GameObject& object);
};

}  // namespace Quillon::Testing
