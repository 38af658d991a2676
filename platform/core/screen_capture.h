// Screenshots asked for during a frame and written once that frame has been drawn. Game code asks
// (ScreenCapture::Current().CaptureAfterDraw(file)); the host that draws the run's pictures (the
// window, or the walkthrough runner's offscreen picture) declares its writer and, right after it
// has drawn a frame, writes what was asked for in it. A run that draws nothing writes no
// screenshots and says so in the log.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/run_service.h"

namespace Quillon::Platform {

class ScreenCapture : public RunService<ScreenCapture> {
public:
    static constexpr const char* kNoCurrent = "no screen capture is running";
    // Writes the picture just drawn as a PNG at `file`; false with `error` set when it could not.
    using Writer = std::function<bool(const std::filesystem::path& file, std::string& error)>;

    ScreenCapture() = default;

    // The frame being made now is written to `file` once it is drawn; a later request for the
    // same file in the same frame replaces nothing (the picture is the same).
    void CaptureAfterDraw(std::filesystem::path file);
    bool HasPending() const { return !pending_.empty(); }

    // From the host that draws: the run's pictures can be captured from now on.
    void SetWriter(Writer writer) { writer_ = std::move(writer); }
    // From that host, after drawing a frame: writes every request of the frame. A failure is
    // logged as "screenshot: <file> could not be written: <error>".
    void WritePending();

private:
    Writer writer_;
    std::vector<std::filesystem::path> pending_;
};

}  // namespace Quillon::Platform
