// A fresh data folder under the system's temporary folder, removed with everything in it when it
// goes: headless plays (walkthroughs, soaks, proofs) start from no saved progress.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace Quillon::Game {

class FreshFolder {
public:
    explicit FreshFolder(const std::string& purpose = "escape-play") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (purpose + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~FreshFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Quillon::Game
