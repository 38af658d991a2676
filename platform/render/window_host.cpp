#include "platform/render/window_host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>

#include "platform/audio/mixer_audio.h"
#include "platform/core/log.h"
#include "platform/core/screen_capture.h"
#include "platform/device/device_services.h"
#include "platform/input/keyboard_input.h"
#include "platform/render/image_library.h"
#include "platform/render/pixel_memory.h"
#include "platform/render/scene_renderer.h"

namespace Quillon::Platform {

namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr int kMousePointer = 0;

// Starts SDL's video on the driver asked for with SDL_VIDEODRIVER, or else on the first display
// there is. Only drivers whose display is announced in the environment are tried (probing the
// others prints their complaints), and SDL's own fallback to drawing offscreen is not taken: a
// player without a display would get an invisible game.
bool InitVideo() {
    if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked)
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    std::vector<const char*> candidates;
    if (const char* w = SDL_getenv("WAYLAND_DISPLAY"); w && *w) candidates.push_back("wayland");
    if (const char* x = SDL_getenv("DISPLAY"); x && *x) candidates.push_back("x11");
    candidates.push_back("KMSDRM");
    for (const char* driver : candidates) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return false;
}
}  // namespace

WindowHost::WindowHost(RunBuilder builder, const WindowOptions& options) : pauseOnFocusLoss_(options.pauseOnFocusLoss) {
    UseLargePagesForSdlPixels();
    // The save store opens while SDL starts and the window opens.
    builder.OpenSaveStoreAhead();
    // Touches arrive as touches only; the synthesised mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!InitVideo())
        throw WindowUnavailable("no display is available; set SDL_VIDEODRIVER=offscreen to run without one");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowUnavailable("the window could not be opened (" + error + ")");
    }
    if (!offscreen) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        // The software renderer draws into the window's own framebuffer; SDL would otherwise put
        // a GPU renderer (and its driver's memory) behind that framebuffer as well.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowUnavailable("no renderer for the window (" + error + ")");
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);

    // Offscreen runs (screenshots, CI) have no one listening.
    if (options.sound && !offscreen)
        builder.Audio([](World&) -> std::unique_ptr<AudioSystem> {
            std::string error;
            std::unique_ptr<AudioSystem> mixer = MixerAudio::Open(error);
            if (!mixer) Log::Warning("audio: no sound device (" + error + "); the game plays silently");
            return mixer;
        });
    engine_ = std::make_unique<HeadlessHost>(builder.Build());
    // Every content folder is there now: the term files are read while the first scene loads.
    engine_->localisation().ReadAhead();
    device_ = &DeviceServices::Current();
    const auto& folders = engine_->content().Folders();
    // A software renderer draws into the window's own picture.
    std::function<SDL_Surface*()> output;
    if (info.flags & SDL_RENDERER_SOFTWARE) output = [this] { return SDL_GetWindowSurface(window_); };
    scene_ = std::make_unique<SceneRenderer>(renderer_, FindFontChain(DefaultFontFolders(folders.empty() ? std::filesystem::path() : folders.front())),
                                             std::move(output));
    RefreshScreen();
    ScreenCapture& capture = ScreenCapture::Current();
    capture.SetWriter([this](const std::filesystem::path& file, std::string& error) { return SaveScreenshot(file, error); });
    world().AddFrameStep(FrameStep::Draw, [this, &capture] {
        if (!running_) return;
        // An unchanged frame is not drawn again, and the renderer may no longer hold the last one.
        if (capture.HasPending()) scene_->Invalidate();
        drawn_ = scene_->Draw(world(), ScreenSize());
        capture.WritePending();
    });
}

WindowHost::~WindowHost() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2 WindowHost::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowHost::RefreshScreen() {
    const Vector2 size = ScreenSize();
    const ScreenInfo& now = device_->Screen();
    if (now.width != static_cast<int>(size.x) || now.height != static_cast<int>(size.y))
        device_->SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void WindowHost::SetBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background)
        engine_->Pause();
    else
        engine_->Resume();
}

bool WindowHost::HandleEvents() {
    SDL_Event e;
    // Window coordinates to drawable pixels (they differ on high-density displays).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vector2 screen = ScreenSize();
    const float sx = ww > 0 ? screen.x / ww : 1, sy = wh > 0 ? screen.y / wh : 1;
    PointerInput& pointer = engine_->pointer();
    KeyboardInput& keyboard = KeyboardInput::Current();
    auto fingerPointer = [&](SDL_FingerID id) {
        auto it = fingers_.find(id);
        if (it != fingers_.end()) return it->second;
        int next = kMousePointer + 1;
        for (const auto& [finger, pid] : fingers_) next = std::max(next, pid + 1);
        return fingers_[id] = next;
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (pauseOnFocusLoss_) SetBackground(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetBackground(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetBackground(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        RefreshScreen();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        scene_->Invalidate();  // the display may have lost the picture
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (auto key = KeyCodeFromName(SDL_GetKeyName(e.key.keysym.sym))) {
                    if (e.type == SDL_KEYDOWN)
                        keyboard.Press(*key);
                    else
                        keyboard.Release(*key);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (engine_->AdsTake({e.button.x * sx, e.button.y * sy}, e.type == SDL_MOUSEBUTTONUP)) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer.Press({e.button.x * sx, e.button.y * sy}, kMousePointer);
                else
                    pointer.Release({e.button.x * sx, e.button.y * sy}, kMousePointer);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    pointer.Move({e.motion.x * sx, e.motion.y * sy}, kMousePointer);
                break;
            case SDL_FINGERDOWN:
                if (engine_->AdsTake({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, false)) break;
                pointer.Press({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, fingerPointer(e.tfinger.fingerId));
                break;
            case SDL_FINGERMOTION:
                pointer.Move({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, fingerPointer(e.tfinger.fingerId));
                break;
            case SDL_FINGERUP:
                if (engine_->AdsTake({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, true)) {
                    fingers_.erase(e.tfinger.fingerId);
                    break;
                }
                pointer.Release({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, fingerPointer(e.tfinger.fingerId));
                fingers_.erase(e.tfinger.fingerId);
                break;
            default:
                break;
        }
    }
    return true;
}

bool WindowHost::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    const Vector2 size = ScreenSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok && !ImageLibrary().Available(&error)) ok = false;
    if (ok && IMG_SavePNG(surface, path.string().c_str()) != 0) {
        ok = false;
        error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

double WindowHost::FramePeriod() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return kStep;
}

void WindowHost::WaitWhileInBackground() {
    // Nothing runs while the game is in the background, so the loop sleeps until the window hears
    // from the system again (restored, refocused, closed, exposed). It looks every 50 ms rather
    // than blocking in SDL_WaitEvent, which on drivers without a native wait polls every
    // millisecond; a window coming back within 50 ms is not noticed by a player.
    while (background_ && !world().IsQuitRequested()) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
        SDL_Delay(50);
    }
}

bool WindowHost::Run(const RunOptions& options) { return Run(options, {}); }

bool WindowHost::Run(const RunOptions& options, const std::function<bool()>& until) {
    running_ = true;
    struct Stopped {
        bool& running;
        ~Stopped() { running = false; }
    } stopped{running_};
    World& w = world();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const auto seconds = [frequency](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / static_cast<double>(frequency); };
    const double period = FramePeriod();
    Uint64 last = SDL_GetPerformanceCounter();
    // A run that ends before its last frame (the window closed, the game quit, or it had quit
    // already in an earlier run of this host) has no last frame to write: a screenshot asked
    // for is then a failure, not a run that went well.
    const auto endedEarly = [&](int frame) {
        if (!options.screenshot) return true;
        Log::Error("screenshot: " + options.screenshot->string() + " was not written: the game ended after " + std::to_string(frame) + " frames");
        return false;
    };
    for (int frame = 0;; ++frame) {
        // Counted runs never wait: they are screenshots and tests, not a player.
        if (!options.frames) WaitWhileInBackground();
        const Uint64 turnStart = SDL_GetPerformanceCounter();
        if (!HandleEvents()) {
            w.Quit();  // the quit points run before the app ends
            return endedEarly(frame);
        }
        if (w.IsQuitRequested()) return endedEarly(frame);
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = seconds(last, now);
        last = now;
        // Counted runs step a fixed 1/60 s so that their pictures do not depend on the machine.
        if (options.frames) dt = kStep;
        const bool lastFrame = options.frames && frame + 1 >= *options.frames;
        // A presented frame leaves the renderer's picture undefined on most displays.
        if (lastFrame && options.screenshot) scene_->Invalidate();
        drawn_ = false;
        // The ad network's notifications come as they come, as a real network's do.
        engine_->Tick(std::min(dt, 0.1), false);  // while paused the world only draws, if anything changed
        if (lastFrame && options.screenshot) {
            std::string error;
            if (!SaveScreenshot(*options.screenshot, error)) {
                Log::Error("screenshot: " + options.screenshot->string() + " could not be written: " + error);
                return false;
            }
        }
        // An unchanged frame is not drawn, and the window keeps showing the last one.
        if (drawn_) SDL_RenderPresent(renderer_);
        if (lastFrame || (until && drawn_ && until())) {
            w.Quit();
            return true;
        }
        // One frame per refresh of the display. Where presenting waits for the refresh the turn
        // has taken the whole period already; where it does not (software drawing, a virtual
        // display, vsync refused by the driver, an unchanged frame not presented) the rest of the
        // period is slept, not spun.
        if (!options.frames) {
            const double spent = seconds(turnStart, SDL_GetPerformanceCounter());
            if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        }
    }
}

}  // namespace Quillon::Platform
