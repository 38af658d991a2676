#include "tests/support/served_content.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Quillon::Testing {

ServedContent::ServedContent(std::filesystem::path builtContent) : built_(std::move(builtContent)) {}

std::string ServedContent::FileBytes(const std::string& file) const {
    std::ifstream in(built_ / "server" / file, std::ios::binary);
    if (!in) throw std::runtime_error("the build has no content server file " + file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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
    std::ifstream in(file);
    if (!in) throw std::runtime_error("the build has no " + file.string() + ": the content target builds it");
    std::ostringstream text;
    text << in.rdbuf();
    Platform::DeploymentSettings settings = Platform::DeploymentSettings::Parse(text.str(), file);
    settings.contentServerUrl = server.BaseUrl();
    return settings;
}

}  // namespace Quillon::Testing
