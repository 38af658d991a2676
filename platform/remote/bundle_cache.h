// The downloaded content kept in the data folder across runs. A bundle is downloaded to a part
// file (resumed next time if the transfer breaks), and enters the cache only once its size and
// SHA-256 match the accepted manifest: it is then unpacked under a temporary name and renamed
// into place, so the cache never holds a half-unpacked or unverified bundle. Entries are named by
// their hash, so a bundle of another manifest can never stand in for the one listed now. The last
// accepted manifest is kept with its signature, for rollback checks and for playing offline.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote/bundle_archive.h"
#include "platform/remote/content_manifest.h"

namespace Quillon::Platform {

class BundleCache {
public:
    static constexpr const char* kFolderName = "RemoteContent";

    // `root` is created when missing.
    explicit BundleCache(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // The content folder of an admitted bundle (its files at their addresses' paths).
    std::filesystem::path FolderOf(const BundleEntry& bundle) const;
    std::filesystem::path PartFileOf(const BundleEntry& bundle) const;
    bool Holds(const BundleEntry& bundle) const;
    // Bytes still to fetch: 0 once admitted, else the size less what a part file already holds.
    int64_t BytesToDownload(const BundleEntry& bundle) const;

    // Checks the part file against the manifest's size and SHA-256 and unpacks it into the cache.
    // Throws BundleError saying why it was refused; the part file is then removed, so the next
    // attempt starts afresh. Thread-safe for different bundles.
    void Admit(const BundleEntry& bundle, const UnpackLimits& limits) const;
    void DiscardPart(const BundleEntry& bundle) const;

    struct SignedManifest {
        std::string bytes;
        std::string signature;
    };
    std::optional<SignedManifest> AcceptedManifest() const;
    // Replaces the kept manifest in one atomic step. Throws FileWriteError.
    void KeepAcceptedManifest(const SignedManifest& manifest) const;
    // Removes admitted bundles and part files that `manifest` no longer lists.
    void Prune(const ContentManifest& manifest) const;

private:
    std::filesystem::path root_;
};

}  // namespace Quillon::Platform
