/*
 * Reads files through a binary stream, so line endings and null bytes arrive unchanged.
 */
#include "platform/files/file_bytes.h"

#include <fstream>
#include <sstream>

namespace Quillon::Platform {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Moving the stream lets str() hand over its buffer instead of copying it.
    return std::move(bytes).str();
}

std::string ReadFileText(const std::filesystem::path& file) { return ReadFileBytes(file).value_or(std::string()); }

}  // namespace Quillon::Platform
