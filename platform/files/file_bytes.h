// Reading a file whole, for the tools and loaders that take a file's text at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Quillon::Platform {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// The file's bytes, or an empty text when it cannot be opened: for callers to whom a missing
// file reads the same as an empty one (its parse then reports it).
std::string ReadFileText(const std::filesystem::path& file);

}  // namespace Quillon::Platform
