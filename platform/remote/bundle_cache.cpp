/*
 * Keeps bundles on disk under names made from their SHA-256, next to partial downloads and the
 * last accepted manifest. Admit turns a finished part file into a bundle: it checks size and hash,
 * unpacks into a side folder and renames that to the final name. Holds can therefore take the mere
 * presence of the folder as proof of a complete unpacking.
 */
#include "platform/remote/bundle_cache.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/remote/content_crypto.h"

namespace Quillon::Platform {

namespace {

constexpr const char* kBundles = "bundles";
constexpr const char* kParts = "downloads";
constexpr const char* kManifest = "accepted_manifest";
constexpr size_t kSignatureSize = 64;

}  // namespace

BundleCache::BundleCache(std::filesystem::path root) : root_(std::move(root)) {
    // On read-only or full storage the game still plays what the cache holds; a download then
    // fails with its own error.
    for (const char* folder : {kBundles, kParts}) {
        std::error_code ec;
        std::filesystem::create_directories(root_ / folder, ec);
        if (ec) Log::Warning("the content cache folder " + (root_ / folder).string() + " cannot be made: " + ec.message());
    }
}

std::filesystem::path BundleCache::FolderOf(const BundleEntry& bundle) const { return root_ / kBundles / bundle.sha256; }

std::filesystem::path BundleCache::PartFileOf(const BundleEntry& bundle) const { return root_ / kParts / (bundle.sha256 + ".part"); }

bool BundleCache::Holds(const BundleEntry& bundle) const {
    std::error_code ec;
    return std::filesystem::is_directory(FolderOf(bundle), ec);
}

// For a bundle of 1000 bytes, a part of 400 leaves 600, while a missing part or one of 1200 means
// all 1000 again. A complete part gives 0 although Holds stays false until Admit has run.
int64_t BundleCache::BytesToDownload(const BundleEntry& bundle) const {
    if (Holds(bundle)) return 0;
    std::error_code ec;
    const auto have = std::filesystem::file_size(PartFileOf(bundle), ec);
    if (ec || static_cast<int64_t>(have) > bundle.size) return bundle.size;
    return bundle.size - static_cast<int64_t>(have);
}

void BundleCache::DiscardPart(const BundleEntry& bundle) const {
    std::error_code ec;
    std::filesystem::remove(PartFileOf(bundle), ec);
}

void BundleCache::Admit(const BundleEntry& bundle, const UnpackLimits& limits) const {
    const auto part = PartFileOf(bundle);
    const auto unpacking = root_ / kBundles / (bundle.sha256 + ".unpacking");
    std::error_code ec;
    // An interrupted run may have left this folder, and UnpackBundle refuses a destination that
    // exists.
    std::filesystem::remove_all(unpacking, ec);
    try {
        const auto size = std::filesystem::file_size(part, ec);
        if (ec) throw BundleError("the downloaded file is missing");
        if (static_cast<int64_t>(size) != bundle.size)
            throw BundleError("its size is " + std::to_string(size) + " bytes, the manifest says " + std::to_string(bundle.size));
        // Hashing reads the whole file, so the cheap size test goes first.
        const std::string hash = Sha256OfFile(part);
        if (hash != bundle.sha256) throw BundleError("its SHA-256 is " + hash + ", the manifest says " + bundle.sha256);
        UnpackBundle(part, unpacking, limits);
        // Both names lie in the same folder, and the final one appears only after every entry is
        // unpacked.
        std::filesystem::rename(unpacking, FolderOf(bundle));
    } catch (const BundleError&) {
        std::filesystem::remove_all(unpacking, ec);
        DiscardPart(bundle);
        throw;
    } catch (const std::exception& e) {
        // Filesystem and other errors become BundleError, so callers have one type to catch. The
        // part is dropped here too, so the next download starts from nothing.
        std::filesystem::remove_all(unpacking, ec);
        DiscardPart(bundle);
        throw BundleError(e.what());
    }
    DiscardPart(bundle);
}

std::optional<BundleCache::SignedManifest> BundleCache::AcceptedManifest() const {
    std::ifstream in(root_ / kManifest, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    // A file of 364 bytes splits into a 64-byte signature and 300 bytes of manifest; a shorter one
    // than the signature counts as no manifest. The signature is not verified here.
    if (bytes.size() < kSignatureSize) return std::nullopt;
    return SignedManifest{bytes.substr(kSignatureSize), bytes.substr(0, kSignatureSize)};
}

// The signature must be exactly kSignatureSize bytes, because AcceptedManifest splits the file at
// that point.
void BundleCache::KeepAcceptedManifest(const SignedManifest& manifest) const {
    // One file, signature first, so the manifest and its signature can never come apart.
    ReplaceFileAtomically(root_ / kManifest, manifest.signature + manifest.bytes);
}

// Removes whatever the manifest does not list, including ".unpacking" folders, even those of
// listed bundles, so it must not run during an Admit.
void BundleCache::Prune(const ContentManifest& manifest) const {
    std::set<std::string> listed;
    for (const auto& b : manifest.bundles) {
        listed.insert(b.sha256);
        listed.insert(b.sha256 + ".part");
    }
    for (const char* folder : {kBundles, kParts}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec))
            if (!listed.contains(entry.path().filename().string())) std::filesystem::remove_all(entry.path(), ec);
    }
}

}  // namespace Quillon::Platform
