// The content server folder the build packs (signed manifest, bundles, catalogue files), served
// file by file over a real HTTP server on 127.0.0.1, so that a test can make any of them fail,
// stall or trickle; and the app's deployment settings pointed at it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/settings/deployment_settings.h"
#include "tests/support/test_http_server.h"

namespace Quillon::Testing {

class ServedContent {
public:
    using Reply = TestHttpServer::Reply;

    // `builtContent` is the build's content folder (with "app/settings.json" and "server/").
    explicit ServedContent(std::filesystem::path builtContent);

    // Serves every file of the server folder; `change` (if given) may alter the reply of each,
    // by file name ("study-media.zip").
    void Serve(const std::function<void(const std::string& file, Reply& reply)>& change = {});
    // The app's settings with the content server here.
    Platform::DeploymentSettings Settings() const;
    // The bytes of one file of the server folder.
    std::string FileBytes(const std::string& file) const;

    TestHttpServer server;

private:
    std::filesystem::path built_;
};

}  // namespace Quillon::Testing
