// The engine without a window: a run (platform/host/run_builder.h) on a fixed-step clock, with
// the local ad network of the run. Tests, the walkthrough runner and `escape play
// --headless` drive the game through it; pointer contacts are injected at screen points or at
// the centre of a named object. While a full-screen advert covers the screen, the app is paused
// and pointer contacts go to the advert.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/simulated_ad_network.h"
#include <memory>

#include "platform/audio/audio_player.h"
#include "platform/content/content_store.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/host/run.h"
#include "platform/http/http_client.h"
#include "platform/input/pointer_input.h"
#include "platform/localisation/localisation.h"

namespace Quillon::Platform {

class HeadlessHost {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessHost(std::unique_ptr<Run> run, double step = kDefaultStep);

    Run& run() { return *run_; }
    World& world() { return run_->world(); }
    const World& world() const { return run_->world(); }
    ContentStore& content() { return run_->content(); }
    PointerInput& pointer() { return pointer_; }
    HttpClient& http() { return run_->Get<HttpClient>(); }
    AudioSystem& audio() { return run_->Get<AudioSystem>(); }
    SimulatedAdNetwork& ads() { return ads_; }
    Localisation& localisation() { return run_->Get<Localisation>(); }

    // Loads a scene by address and runs the frame that puts it in place; false if it failed.
    bool LoadScene(const std::string& address);
    void Frames(int count);
    // Runs frames until `done` holds; false when `giveUp` came first. Between frames it waits up
    // to a millisecond for work from other threads (a download, a file read), and not at all while
    // the next frame has work of its own, so it neither spins nor sleeps past an answer.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::time_point::max());
    // Steps frames for `seconds` of the host's time, which goes on while the app is paused.
    void Seconds(double seconds);
    // One frame of `dt`: the ad network's clock moves on (with `waitForAds`, whatever it has due
    // is handled before the frame, so that headless runs repeat exactly), the app is paused while
    // a full-screen advert covers the screen and resumed when it has gone, then the world ticks.
    void Tick(double dt, bool waitForAds = true);
    // The application going to the background and coming back: the world is told, and sound is
    // held meanwhile.
    void Pause();
    void Resume();
    void Quit() { world().Quit(); }
    double Step() const { return step_; }

    // Each queues one contact and runs the frame that delivers it; Tap is a press frame followed
    // by a release frame. A path ("Canvas/Panel/Button") names an object from its root; its
    // screen point is the centre of its UI rectangle, box collider or position. Throws
    // std::runtime_error when no such object exists or it has no place on the screen.
    void Press(Vector2 screenPoint, int pointerId = 0);
    void Release(Vector2 screenPoint, int pointerId = 0);
    void Tap(Vector2 screenPoint, int pointerId = 0);
    void Press(std::string_view objectPath, int pointerId = 0) { Press(ScreenPointOf(objectPath), pointerId); }
    void Release(std::string_view objectPath, int pointerId = 0) { Release(ScreenPointOf(objectPath), pointerId); }
    void Tap(std::string_view objectPath, int pointerId = 0) { Tap(ScreenPointOf(objectPath), pointerId); }
    Vector2 ScreenPointOf(std::string_view objectPath) const;
    // A contact at a screen point that the ad network's layer takes (a full-screen advert, a
    // banner strip): true when it did, and then the game sees nothing of it. Only a release acts.
    bool AdsTake(Vector2 screenPoint, bool release);

private:
    void ApplyPause();

    std::unique_ptr<Run> run_;
    PointerInput& pointer_;
    SimulatedAdNetwork& ads_;
    double step_;
    bool background_ = false;
    bool coveredByAd_ = false;
    bool paused_ = false;
};

// "Name [tag] (inactive)" lines, indented by depth, for every object of the loaded scenes.
std::string DescribeScenes(const World& world);

// The object at a path of names whose first name is a root of a loaded scene, or nullptr.
GameObject* FindObjectByPath(const World& world, std::string_view path);

}  // namespace Quillon::Platform
