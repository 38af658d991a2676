// The content server's table of contents: which bundles exist, how large they are, their SHA-256,
// the labels they carry and the addresses they hold. It is published with a detached ed25519
// signature of its exact bytes; nothing in it is trusted before that signature checks out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillon::Platform {

struct BundleEntry {
    std::string file;    // file name on the server, beside the manifest
    int64_t size = 0;    // bytes
    std::string sha256;  // 64 lower-case hex digits
    std::vector<std::string> labels;
    std::vector<std::string> addresses;
    // Files of the other bundles this one's content refers to (a room's scenes need its
    // pictures); they are fetched with it.
    std::vector<std::string> dependencies;
};

struct ContentManifest {
    static constexpr const char* kFileName = "manifest.json";
    static constexpr const char* kSignatureFileName = "manifest.json.sig";

    // Grows with every publication; a lower one than the last accepted is a rollback.
    int64_t manifestVersion = 0;
    std::string expires;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    std::vector<BundleEntry> bundles;

    // Throws ContentError naming the field at fault (bad JSON, a bundle file name that is not a
    // plain name, a malformed hash, a negative size, an unsafe address, an unreadable expiry).
    static ContentManifest Parse(const std::string& json);
    // Pretty-printed JSON that Parse reads back.
    std::string ToJson() const;

    std::chrono::system_clock::time_point ExpiresAt() const;
    bool IsExpired(std::chrono::system_clock::time_point now) const { return now >= ExpiresAt(); }
    const BundleEntry* BundleNamed(const std::string& file) const;
    // `bundle` and every bundle it depends on, directly or not, each once, `bundle` first.
    std::vector<const BundleEntry*> WithDependencies(const BundleEntry& bundle) const;
};

// "YYYY-MM-DDTHH:MM:SSZ" for a time (whole seconds, UTC).
std::string FormatUtc(std::chrono::system_clock::time_point time);

}  // namespace Quillon::Platform
