/*
 * Moves a run forward one frame at a time, with Tick as the single path by which time passes. The
 * background and the advert are kept as separate flags that ApplyPause combines, so the end of one
 * does not resume the app while the other lasts. Pointer contacts are offered to AdsTake first and
 * reach the pointer input only when no advert claims them. The free functions at the end walk the
 * persistent scene and then the active one.
 */
#include "platform/host/headless_host.h"

#include <functional>
#include <stdexcept>

#include "platform/device/device_services.h"

namespace Quillon::Platform {

// The run is declared before the two references, so it is in place when they are looked up in it.
// A run built with another advertising SDK has no SimulatedAdNetwork, and Get then throws
// std::logic_error.
HeadlessHost::HeadlessHost(std::unique_ptr<Run> run, double step)
    : run_(std::move(run)), pointer_(run_->Get<PointerInput>()), ads_(run_->Get<SimulatedAdNetwork>()), step_(step) {}

void HeadlessHost::Tick(double dt, bool waitForAds) {
    ads_.Advance(dt);
    if (waitForAds) ads_.WaitUntilDelivered();
    // Read after the ad clock has moved, so an advert that opens in this step pauses the world
    // before its tick.
    coveredByAd_ = ads_.IsCovering();
    ApplyPause();
    world().Tick(dt);
}

void HeadlessHost::Pause() {
    background_ = true;
    ApplyPause();
}

void HeadlessHost::Resume() {
    background_ = false;
    ApplyPause();
}

// The app is paused while it is in the background or covered by an advert, as on a phone.
void HeadlessHost::ApplyPause() {
    const bool paused = background_ || coveredByAd_;
    // Only a change is passed on: going to the background under an advert sends no second pause.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        audio().SetSuspended(true);
        world().SetPaused(true);
    } else {
        world().SetPaused(false);
        audio().SetSuspended(false);
    }
}

bool HeadlessHost::AdsTake(Vector2 screenPoint, bool release) {
    DeviceServices* device = DeviceServices::CurrentIfAny();
    const ScreenInfo screen = device ? device->Screen() : ScreenInfo{};
    if (ads_.IsCovering()) {
        // A press over a covering advert is swallowed without effect; the release is what counts
        // as the tap.
        if (release) ads_.TapOverVideo(screenPoint, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        return true;
    }
    for (const AdBanner& banner : ads_.Banners(screen.safeArea))
        if (banner.rect.Contains(screenPoint)) return true;
    return false;
}

bool HeadlessHost::LoadScene(const std::string& address) {
    Future<bool> loaded = world().LoadScene(address);
    Tick(step_);
    // A load still unfinished after that one frame counts as failed.
    return loaded.IsDone() && loaded.Value();
}

void HeadlessHost::Frames(int count) {
    for (int i = 0; i < count; ++i) Tick(step_);
}

bool HeadlessHost::FramesUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point giveUp) {
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        Tick(step_);
        // Asking again skips the wait when the frame has just met the condition. The condition can
        // therefore run twice in a pass and should have no side effects.
        if (!done()) world().WaitForWork(step_, std::chrono::milliseconds(1));
    }
    return true;
}

// Counted in the host's own steps: the world's clock stands still while the app is paused (in the
// background, or under an advert), and the wait must still end.
void HeadlessHost::Seconds(double seconds) {
    double passed = 0;
    // The margin absorbs rounding in the sum: sixty steps of 1/60 may add up to just under 1, and
    // a 61st frame would run. A part step is rounded up, so 0.04 seconds takes three frames. The
    // step must be positive for the loop to end.
    while (passed < seconds - 1e-9) {
        Tick(step_);
        passed += step_;
    }
}

void HeadlessHost::Press(Vector2 screenPoint, int pointerId) {
    if (!AdsTake(screenPoint, false)) pointer_.Press(screenPoint, pointerId);
    Tick(step_);
}

void HeadlessHost::Release(Vector2 screenPoint, int pointerId) {
    if (!AdsTake(screenPoint, true)) pointer_.Release(screenPoint, pointerId);
    Tick(step_);
}

void HeadlessHost::Tap(Vector2 screenPoint, int pointerId) {
    Press(screenPoint, pointerId);
    Release(screenPoint, pointerId);
}

Vector2 HeadlessHost::ScreenPointOf(std::string_view objectPath) const {
    const GameObject* object = FindObjectByPath(world(), objectPath);
    if (!object) throw std::runtime_error("no object at " + std::string(objectPath));
    auto point = pointer_.ScreenPointOf(*object);
    if (!point) throw std::runtime_error(std::string(objectPath) + " has no place on the screen (no canvas, no camera)");
    return *point;
}

GameObject* FindObjectByPath(const World& world, std::string_view path) {
    // "Canvas/Panel/Button" splits into the root "Canvas" and the rest "Panel/Button"; without a
    // slash the whole path is the root's name.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const Scene* scene : {&world.PersistentScene(), &world.ActiveScene()})
        for (const auto& root : scene->roots) {
            // Roots may share a name: one that is about to be destroyed is passed over, and one
            // that lacks the rest of the path does not end the search.
            if (root->Name() != rootName || root->IsDestroyRequested()) continue;
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

std::string DescribeScenes(const World& world) {
    std::string out;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<void(const GameObject&, int)> describe = [&](const GameObject& o, int depth) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.Name();
        if (o.Tag() != "Untagged") out += " [" + o.Tag() + "]";
        if (!o.ActiveSelf()) out += " (inactive)";
        out += "\n";
        for (size_t i = 0; i < o.ChildCount(); ++i) describe(o.Child(i), depth + 1);
    };
    for (const Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        if (scene->roots.empty()) continue;
        out += "scene " + scene->name + "\n";
        for (const auto& root : scene->roots) describe(*root, 1);
    }
    return out;
}

}  // namespace Quillon::Platform
