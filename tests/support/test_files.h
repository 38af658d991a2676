// Files for tests: a temporary folder that goes with its owner, and a whole file written at once
// (read one back with Platform::ReadFileText or ReadFileBytes, platform/files/file_bytes.h).
#pragma once

#include <filesystem>
#include <string>

namespace Quillon::Testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes `text` as the whole file, making its folders; throws std::runtime_error when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace Quillon::Testing
