#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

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

spdlog::level::level_enum LevelOf(LogLevel level) {
    return level == LogLevel::Info ? spdlog::level::info : level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::err;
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
void Log::SetConsoleLevel(LogLevel level) { spdlog::set_level(LevelOf(level)); }

void Log::WriteToFile(const std::filesystem::path& file, LogLevel consoleLevel) {
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> fileSink;
    try {
        fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    } catch (const spdlog::spdlog_ex& e) {
        throw std::runtime_error("the log file " + file.string() + " cannot be written: " + e.what());
    }
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(LevelOf(consoleLevel));
    fileSink->set_level(spdlog::level::info);
    auto logger = std::make_shared<spdlog::logger>("escape", spdlog::sinks_init_list{fileSink, console});
    logger->set_level(spdlog::level::info);
    // Every line is on disk at once, so the file tells what happened up to a crash; the game
    // writes a few lines per tap, not a stream.
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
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
