// The engine in a window: the same engine as the headless host (world, content, pointer input,
// HTTP) driven by a real clock, drawn into an SDL2 window, with sound through SDL2_mixer. The
// mouse, and touches where SDL reports them, feed the pointer input; focus loss or minimising is
// the application pause and coming back the resume; closing the window runs the quit points and
// ends the run. With SDL_VIDEODRIVER=offscreen it draws without a display, which is how
// screenshots are taken in CI and tests.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_player.h"
#include "platform/core/math.h"
#include "platform/host/headless_host.h"
#include "platform/host/run_builder.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Quillon::Platform {

class DeviceServices;
class SceneRenderer;

// No window can be opened: no display and no offscreen driver.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 540;  // portrait by default
    int height = 960;
    std::string title = "Room Escape";
    bool sound = true;  // false: sound goes to the headless output
    // A window that loses the focus pauses the game; an author editing the room in another
    // window keeps it going (minimising still pauses).
    bool pauseOnFocusLoss = true;
};

struct RunOptions {
    std::optional<int> frames;  // stop after this many frames (on a fixed 1/60 s step)
    std::optional<std::filesystem::path> screenshot;  // PNG of the last frame
};

class WindowHost {
public:
    // Builds the run with the window's audio output (and finds fonts in its first content
    // folder). Throws WindowUnavailable when no window can be opened; the run's device learns the
    // window's size.
    explicit WindowHost(RunBuilder builder, const WindowOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    HeadlessHost& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    AudioSystem& audio() { return engine_->audio(); }
    bool LoadScene(const std::string& address) { return engine_->LoadScene(address); }

    // Runs frames until the window is closed, the game quits, or options.frames have run; then
    // writes the screenshot, if asked. Returns false when the screenshot could not be written,
    // also when the run ended before its last frame.
    bool Run(const RunOptions& options);
    // The same, stopping also after the first frame, drawn and presented, after which `until`
    // holds: benchmarks that time the way to a screen.
    bool Run(const RunOptions& options, const std::function<bool()>& until);
    // Writes what the renderer holds now (call between drawing and presenting) as a PNG.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);
    // The drawable size in pixels.
    Vector2 ScreenSize() const;
    void SetBackground(bool background);

private:
    bool HandleEvents();  // false once the window is closed
    void RefreshScreen();
    // Seconds between two refreshes of the window's display (1/60 s when it does not say).
    double FramePeriod() const;
    void WaitWhileInBackground();

    std::unique_ptr<HeadlessHost> engine_;
    DeviceServices* device_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    bool background_ = false;
    bool pauseOnFocusLoss_ = true;
    bool drawn_ = false;  // this frame drew a new picture
    // Frames run outside Run (a scene's load, the wait for a room's content) are not drawn:
    // nothing presents them, and drawing them decoded every picture of a scene that the first
    // presented frame covers with its loading panel.
    bool running_ = false;
    std::map<long long, int> fingers_;  // SDL finger ids to pointer ids
};

}  // namespace Quillon::Platform
