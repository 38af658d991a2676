// "file:" addresses, which the HTTP client serves itself: the embedded content server is a folder,
// and reading it needs none of the network libraries.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Quillon::Platform {

// Whether the address names a local file ("file:" in any case).
bool IsFileUrl(const std::string& url);
// The local path of "file:///abs/path" or "file://localhost/abs/path" (%XX escapes decoded); none
// for a file address with another host or a relative path.
std::optional<std::filesystem::path> FileUrlPath(const std::string& url);

}  // namespace Quillon::Platform
