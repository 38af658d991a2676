// Bundles are zip archives (libzip). Unpacking one is where hostile archives strike, so every
// entry is checked before a byte lands on disk: its path must stay inside the bundle (no absolute
// paths, no "..", no back-slashes), entries may not share or overlap their data in the archive
// (the trick behind small archives that inflate enormously), and inflating stops at a cap on the
// bytes actually produced, whatever the archive claims.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillon::Platform {

class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UnpackLimits {
    int64_t maxTotalBytes = int64_t{1} << 30;  // inflated bytes of the whole bundle
    int64_t maxEntries = 100000;
};

// Unpacks the archive into `destination` (created; must not exist yet). Throws BundleError naming
// the entry at fault; what was unpacked before the fault stays for the caller to remove.
void UnpackBundle(const std::filesystem::path& archive, const std::filesystem::path& destination, const UnpackLimits& limits = {});

struct BundleFile {
    std::string entry;            // path inside the bundle, with "/"
    std::filesystem::path source; // file to store there
};

// Writes a zip of `files` (in the given order, deflated unless `store`) to `archive`. Entry times
// are fixed, so the same files always give the same bytes and an unchanged room keeps its hash.
// Throws BundleError.
void WriteBundle(const std::filesystem::path& archive, const std::vector<BundleFile>& files, bool store = false);

// True when `entry` may be unpacked: relative, "/"-separated, no empty, "." or ".." parts.
bool IsSafeEntryPath(const std::string& entry);

}  // namespace Quillon::Platform
