#include "platform/host/headless_host.h"

#include <functional>
#include <stdexcept>

namespace Quillon::Platform {

HeadlessHost::HeadlessHost(std::filesystem::path builtinContent, double step) : step_(step) {
    content_.AddFolder(std::move(builtinContent));
    world_.SetContentSource(&content_);
    pointer_.MakeCurrent();
    http_.MakeCurrent();
    audio_.MakeCurrent();
}

void HeadlessHost::Pause() {
    audio_.SetSuspended(true);
    world_.SetPaused(true);
}

void HeadlessHost::Resume() {
    world_.SetPaused(false);
    audio_.SetSuspended(false);
}

bool HeadlessHost::LoadScene(const std::string& address) {
    Future<bool> loaded = world_.LoadScene(address);
    world_.Tick(step_);
    return loaded.IsDone() && loaded.Value();
}

void HeadlessHost::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Tick(step_);
}

void HeadlessHost::Seconds(double seconds) {
    const double end = world_.Time() + seconds - 1e-9;
    while (world_.Time() < end) world_.Tick(step_);
}

void HeadlessHost::Press(Vector2 screenPoint, int pointerId) {
    pointer_.Press(screenPoint, pointerId);
    world_.Tick(step_);
}

void HeadlessHost::Release(Vector2 screenPoint, int pointerId) {
    pointer_.Release(screenPoint, pointerId);
    world_.Tick(step_);
}

void HeadlessHost::Tap(Vector2 screenPoint, int pointerId) {
    Press(screenPoint, pointerId);
    Release(screenPoint, pointerId);
}

Vector2 HeadlessHost::ScreenPointOf(std::string_view objectPath) const {
    const GameObject* object = FindObjectByPath(world_, objectPath);
    if (!object) throw std::runtime_error("no object at " + std::string(objectPath));
    auto point = pointer_.ScreenPointOf(*object);
    if (!point) throw std::runtime_error(std::string(objectPath) + " has no place on the screen (no canvas, no camera)");
    return *point;
}

GameObject* FindObjectByPath(const World& world, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const Scene* scene : {&world.PersistentScene(), &world.ActiveScene()})
        for (const auto& root : scene->roots) {
            if (root->Name() != rootName || root->IsDestroyRequested()) continue;
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

std::string DescribeScenes(const World& world) {
    std::string out;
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
