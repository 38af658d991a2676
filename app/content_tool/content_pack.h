// Fills a content server folder from a built content folder: every room under "rooms/<id>/"
// becomes two bundles labelled with the room id (its data: scenes, templates, tables, scripts;
// its media: pictures and sounds), the rooms' icons ("rooms/<id>/Icon.*") one bundle labelled
// "RoomIcons" so the room list can show them before any room is downloaded, and each entry of
// "remote/" (the app's own remote pieces, such as the home notice template "NotifyCanvas") a
// bundle labelled and addressed by its name. The tool writes the manifest, signs it, and copies
// the files of "catalogue/" (the catalogue and the key grant file) beside it. Bundles hold the
// same bytes for the same files, so an unchanged room keeps its hash and stays cached.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Quillon::ContentTool {

struct PackOptions {
    std::filesystem::path content;  // the built content folder (rooms/, remote/, catalogue/)
    std::filesystem::path server;   // the server folder to fill
    std::filesystem::path keyFile;  // the ed25519 seed, 64 hex digits
    int64_t manifestVersion = 0;    // 0: the time of packing in seconds, which grows by itself
    std::chrono::hours validFor{24 * 365};
};

struct PackReport {
    int bundles = 0;
    int64_t bytes = 0;
    int64_t manifestVersion = 0;
    std::string publicKey;  // of the signing key, for the deployment settings
};

// Throws std::runtime_error naming what failed. Files of earlier packs that the new manifest no
// longer lists are removed; the manifest and its signature are replaced last.
PackReport PackContent(const PackOptions& options);

}  // namespace Quillon::ContentTool
