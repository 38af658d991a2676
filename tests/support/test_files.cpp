/*
 * Creates a uniquely named folder that is removed with its owner, and writes whole files along
 * with their parent folders.
 */
#include "tests/support/test_files.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace Quillon::Testing {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("escape-test-" + std::to_string(rd()) + std::to_string(rd()));
        // False means the name is already taken, so another is tried; a folder that already
        // existed is never adopted and later deleted.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
    // Collects removal errors, since a destructor must not throw.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("could not write " + path.string());
}

}  // namespace Quillon::Testing
