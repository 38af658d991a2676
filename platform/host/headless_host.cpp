#include "platform/host/headless_host.h"

#include <functional>

namespace Quillon::Platform {

HeadlessHost::HeadlessHost(std::filesystem::path builtinContent, double step) : step_(step) {
    content_.AddFolder(std::move(builtinContent));
    world_.SetContentSource(&content_);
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
