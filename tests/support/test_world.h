// A headless world for tests: a World on a fake clock, a content store over a temporary folder,
// the store of the run (SaveStore::Current()) over a temporary data folder, with the headless
// device and the local analytics recorder over the same folder, the pointer input of the run
// (PointerInput::Current()), each made current, and helpers to write content files, step frames
// and tap.
#pragma once

#include <filesystem>
#include <string>

#include "platform/analytics/local_analytics.h"
#include "platform/audio/headless_audio.h"
#include "platform/content/content_store.h"
#include "platform/core/world.h"
#include "platform/device/headless_device.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localisation.h"
#include "platform/save/save_store.h"

namespace Quillon::Testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& text);

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld();

    Platform::World world;
    Platform::PointerInput pointer{world};
    Platform::ContentStore content;
    TempDir contentDir;
    TempDir dataDir;
    std::unique_ptr<Platform::SaveStore> save;
    Platform::HeadlessDevice device{dataDir.Path()};
    // Records without uploading; tests read the events back with analytics.RecordedEvents().
    Platform::LocalAnalytics analytics{dataDir.Path(), {}};
    Platform::HeadlessAudio audio{world};  // the audio output of the test, on the frame clock
    // The term files of the content folder ("Localisation/<Language>.json"), read again after
    // each WriteContent.
    Platform::Localisation localisation{content};

    // Writes `text` to the content folder as `relative` ("Scenes/Test.json").
    void WriteContent(const std::string& relative, const std::string& text);
    void Frames(int count, double step = kFrame);
    // Steps frames until `seconds` of frame time have passed.
    void Seconds(double seconds, double step = kFrame);
    // Presses at the object's screen point for one frame, then releases there for one frame.
    // Throws std::runtime_error if the object has no place on the screen.
    void Tap(const Platform::GameObject& object);
};

}  // namespace Quillon::Testing
