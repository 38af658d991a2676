/*
 * Builds a headless run over two temporary folders and drives it frame by frame. The plain
 * steppers only tick the world, while the advert ones go through FramesWithAds, which moves the ad
 * network on before each tick. The timed steppers stop early once the world is paused, so a test
 * cannot hang on a clock that stands still.
 */
#include "tests/support/test_world.h"

#include "platform/ads/simulated_ad_network.h"

#include <stdexcept>

namespace Quillon::Testing {

std::filesystem::path SourceDir() { return ESCAPE_SOURCE_DIR; }

namespace {
std::unique_ptr<Platform::Run> BuildTestRun(const TempDir& content, const TempDir& data,
                                            const std::function<void(Platform::RunBuilder&)>& configure) {
    Platform::RunBuilder builder;
    builder.DataFolder(data.Path()).NoAnalyticsUpload().ContentFolder(content.Path());
    // Runs after the defaults, so what it sets comes last; the screenshot tests replace the data
    // folder this way.
    if (configure) configure(builder);
    return builder.Build();
}
}  // namespace

// Members are initialised in the order the header declares them: the folders, the run built on
// them, then the references into that run. Reordering them there would bind references to a run
// not yet built.
TestWorld::TestWorld(const std::function<void(Platform::RunBuilder&)>& configure)
    : run(BuildTestRun(contentDir, dataDir, configure)),
      world(run->world()),
      pointer(run->Get<Platform::PointerInput>()),
      content(run->content()),
      save(&run->Get<Platform::SaveStore>()),
      device(run->Get<Platform::HeadlessDevice>()),
      analytics(run->Get<Platform::LocalAnalytics>()),
      audio(run->Get<Platform::AudioSystem>()),
      localisation(run->Get<Platform::Localisation>()) {}

void TestWorld::WriteContent(const std::string& relative, const std::string& text) {
    WriteFile(contentDir.Path() / relative, text);
    // Makes a file that was already read be read again with its new text.
    content.ClearCache();
}

void TestWorld::Frames(int count, double step) {
    for (int i = 0; i < count; ++i) world.Tick(step);
}

void TestWorld::Seconds(double seconds, double step) {
    // The small slack absorbs rounding: sixty steps of 1/60 may add up to just under 1.0, and
    // without it a 61st frame would run.
    const double end = world.Time() + seconds - 1e-9;
    // A paused world stands still, so waiting on it runs nothing.
    while (world.Time() < end && !world.IsPaused()) world.Tick(step);
}

void TestWorld::FramesWithAds(int count) {
    auto& ads = run->Get<Platform::SimulatedAdNetwork>();
    for (int i = 0; i < count; ++i) {
        ads.Advance(kFrame);
        // Notifications due by now arrive before the tick, so this frame already sees them.
        ads.WaitUntilDelivered();
        world.Tick(kFrame);
    }
}

void TestWorld::SecondsWithAds(double seconds) {
    const double end = world.Time() + seconds - 1e-9;
    while (world.Time() < end && !world.IsPaused()) FramesWithAds(1);
}

bool TestWorld::UntilWithAds(const std::function<bool()>& done, double maxSeconds) {
    const double end = world.Time() + maxSeconds - 1e-9;
    while (!done() && world.Time() < end && !world.IsPaused()) FramesWithAds(1);
    // Asked again because the last frame may have met the condition just as time ran out; `done`
    // should therefore bear repeated calls.
    return done();
}

void TestWorld::Tap(const Platform::GameObject& object) {
    const auto point = pointer.ScreenPointOf(object);
    if (!point) throw std::runtime_error(object.Path() + " has no place on the screen");
    pointer.Press(*point);
    Frames(1);
    // Uses the point found before the press, even if the object moved during the frame between.
    pointer.Release(*point);
    Frames(1);
}

}  // namespace Quillon::Testing
