// Replacing a file whole: the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the temporary file is renamed over the target, so a crash at any moment leaves
// either the previous file or the new one, never a mix.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace Quillon::Platform {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FileWriteError (naming the file and the cause) when any step fails; the target is then
// unchanged and no temporary file is left behind.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace Quillon::Platform
