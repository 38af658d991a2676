// The engine without a window: a World on a fixed-step clock over the built-in content folder.
// Tests, the walkthrough runner and `escape play --headless` drive the game through it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/content/content_store.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

class HeadlessHost {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit HeadlessHost(std::filesystem::path builtinContent, double step = kDefaultStep);

    World& world() { return world_; }
    ContentStore& content() { return content_; }

    // Loads a scene by address and runs the frame that puts it in place; false if it failed.
    bool LoadScene(const std::string& address);
    void Frames(int count);
    void Seconds(double seconds);
    void Pause() { world_.SetPaused(true); }
    void Resume() { world_.SetPaused(false); }
    void Quit() { world_.Quit(); }
    double Step() const { return step_; }

private:
    World world_;
    ContentStore content_;
    double step_;
};

// "Name [tag] (inactive)" lines, indented by depth, for every object of the loaded scenes.
std::string DescribeScenes(const World& world);

}  // namespace Quillon::Platform
