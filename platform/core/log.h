// Logging for the whole system. Lines go to spdlog; tests attach a LogCapture to assert on the
// exact text of lines the behaviour depends on.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quillon::Platform {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);
// Lines below `level` no longer reach the console (captures still see every line).
void SetConsoleLevel(LogLevel level);
// From now on every line also goes to `file` (replaced; its folder must exist), and the console
// shows only lines from `consoleLevel` up. Throws std::runtime_error if the file cannot be opened.
void WriteToFile(const std::filesystem::path& file, LogLevel consoleLevel);
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it exists (several captures may be alive at once).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

    void Append(LogLevel level, std::string_view line);

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace Quillon::Platform
