#include "platform/core/log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Quillon::Platform {
namespace {

std::mutex& CapturesMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", line); break;
        case LogLevel::Warning: spdlog::warn("{}", line); break;
        case LogLevel::Error: spdlog::error("{}", line); break;
    }
    std::lock_guard lock(CapturesMutex());
    for (LogCapture* c : Captures()) c->Append(level, line);
}
void Log::SetConsoleLevel(LogLevel level) {
    spdlog::set_level(level == LogLevel::Info ? spdlog::level::info
                      : level == LogLevel::Warning ? spdlog::level::warn
                                                   : spdlog::level::err);
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

LogCapture::LogCapture() {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(CapturesMutex());
    std::erase(Captures(), this);
}
void LogCapture::Append(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace Quillon::Platform
