/*
 * Queues requested files and passes each to the host's writer after drawing; without a writer, a
 * request is logged and dropped.
 */
#include "platform/core/screen_capture.h"

#include "platform/core/log.h"

namespace Quillon::Platform {

void ScreenCapture::CaptureAfterDraw(std::filesystem::path file) {
    if (!writer_) {
        Log::Error("screenshot: this run draws no pictures; " + file.string() + " is not written");
        return;
    }
    pending_.push_back(std::move(file));
}

void ScreenCapture::WritePending() {
    if (!writer_) return;
    // The list is emptied before writing, so a failed file is not tried again next frame.
    for (const std::filesystem::path& file : std::exchange(pending_, {})) {
        std::string error;
        if (!writer_(file, error)) Log::Error("screenshot: " + file.string() + " could not be written: " + error);
    }
}

}  // namespace Quillon::Platform
