/*
 * Turns the build's server folder into canned HTTP replies, one per file, and reads the app's
 * settings with their server address replaced by that of the local server. A caller can alter a
 * reply before it is registered, which is how a test breaks a single file.
 */
#include "tests/support/served_content.h"

#include <optional>
#include <stdexcept>

#include "platform/files/file_bytes.h"

namespace Quillon::Testing {

ServedContent::ServedContent(std::filesystem::path builtContent) : built_(std::move(builtContent)) {}

std::string ServedContent::FileBytes(const std::string& file) const {
    std::optional<std::string> bytes = Platform::ReadFileBytes(built_ / "server" / file);
    if (!bytes) throw std::runtime_error("the build has no content server file " + file);
    // The move is spelled out because returning `*bytes` would copy the whole file.
    return std::move(*bytes);
}

// Files are read again on each call, so serving without `change` restores replies altered earlier,
// as long as their files still exist.
void ServedContent::Serve(const std::function<void(const std::string& file, Reply& reply)>& change) {
    for (const auto& entry : std::filesystem::directory_iterator(built_ / "server")) {
        const std::string file = entry.path().filename().string();
        Reply reply;
        reply.body = FileBytes(file);
        reply.contentType = entry.path().extension() == ".json" ? "application/json" : "application/octet-stream";
        if (change) change(file, reply);
        server.Serve("/" + file, reply);
    }
}

Platform::DeploymentSettings ServedContent::Settings() const {
    const auto file = built_ / "app" / Platform::DeploymentSettings::kFileName;
    const std::optional<std::string> text = Platform::ReadFileBytes(file);
    if (!text) throw std::runtime_error("the build has no " + file.string() + ": the content target builds it");
    Platform::DeploymentSettings settings = Platform::DeploymentSettings::Parse(*text, file);
    settings.contentServerUrl = server.BaseUrl();
    return settings;
}

}  // namespace Quillon::Testing
