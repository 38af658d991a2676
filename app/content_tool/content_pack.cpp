#include "app/content_tool/content_pack.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/file_bytes.h"
#include "platform/remote/bundle_archive.h"
#include "platform/remote/content_crypto.h"
#include "platform/remote/content_manifest.h"

namespace Quillon::ContentTool {
namespace fs = std::filesystem;
using namespace Quillon::Platform;

namespace {

constexpr const char* kIconsLabel = "RoomIcons";

std::string ReadText(const fs::path& file) {
    if (auto bytes = Platform::ReadFileBytes(file)) return std::move(*bytes);
    throw std::runtime_error(file.string() + ": cannot be read");
}

// Pictures and sounds are large and change apart from the room's logic. A picture's sidecar
// ("key.sprite.json": its rectangle and pivot) travels with the picture.
bool IsMedia(const fs::path& file) {
    static const std::set<std::string> kMedia = {".png", ".jpg", ".wav", ".ogg", ".opus", ".ttf", ".otf"};
    if (file.filename().string().ends_with(".sprite.json")) return true;
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return kMedia.contains(ext);
}

struct PlannedBundle {
    std::string file;
    std::string label;
    std::vector<BundleFile> files;
    std::vector<std::string> dependencies;
};

// The build's own bookkeeping (".sounds.stamp" and the like) is not content.
bool IsHidden(const fs::path& file) { return file.filename().string().starts_with("."); }

// Every regular file under `folder`, sorted, with its entry path relative to `base`.
std::vector<BundleFile> FilesUnder(const fs::path& folder, const fs::path& base) {
    std::vector<BundleFile> out;
    if (fs::is_regular_file(folder)) return {{fs::relative(folder, base).generic_string(), folder}};
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && !IsHidden(e.path())) out.push_back({fs::relative(e.path(), base).generic_string(), e.path()});
    std::sort(out.begin(), out.end(), [](const BundleFile& a, const BundleFile& b) { return a.entry < b.entry; });
    return out;
}

std::vector<fs::path> SortedEntries(const fs::path& folder) {
    std::vector<fs::path> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (!IsHidden(e.path())) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Whatever serves the folder (a web server under another user, an upload to a CDN) must read it.
void Publish(const fs::path& file, std::string_view bytes) {
    ReplaceFileAtomically(file, bytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

std::vector<PlannedBundle> Plan(const fs::path& content) {
    std::vector<PlannedBundle> plan;
    PlannedBundle icons{"RoomIcons.zip", kIconsLabel, {}, {}};
    const fs::path rooms = content / "rooms";
    for (const auto& room : SortedEntries(rooms)) {
        if (!fs::is_directory(room)) continue;
        const std::string id = room.filename().string();
        PlannedBundle data{id + "-data.zip", id, {}, {}}, media{id + "-media.zip", id, {}, {}};
        for (auto& f : FilesUnder(room, rooms)) {
            if (f.source.parent_path() == room && f.source.stem() == "Icon")
                icons.files.push_back(std::move(f));
            else
                (IsMedia(f.source) ? media : data).files.push_back(std::move(f));
        }
        if (!media.files.empty()) data.dependencies.push_back(media.file);
        for (auto* b : {&data, &media})
            if (!b->files.empty()) plan.push_back(std::move(*b));
    }
    if (!icons.files.empty()) plan.push_back(std::move(icons));
    for (const auto& piece : SortedEntries(content / "remote")) {
        const std::string name = piece.stem().string();
        plan.push_back({name + ".zip", name, FilesUnder(piece, content / "remote"), {}});
    }
    return plan;
}

// The address of a bundle entry: its path without the last extension.
std::string AddressOf(const std::string& entry) {
    const fs::path p(entry);
    return (p.parent_path() / p.stem()).generic_string();
}

}  // namespace

PackReport PackContent(const PackOptions& options) {
    const std::string seed = ReadText(options.keyFile);
    PackReport report;
    report.publicKey = PublicKeyOfSeed(seed);
    fs::create_directories(options.server);

    ContentManifest manifest;
    const auto now = std::chrono::system_clock::now();
    manifest.manifestVersion = options.manifestVersion > 0
                                   ? options.manifestVersion
                                   : std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    manifest.expires = FormatUtc(now + options.validFor);
    std::set<std::string> keep = {ContentManifest::kFileName, ContentManifest::kSignatureFileName};
    std::map<std::string, std::string> bundleOfAddress;
    for (const auto& planned : Plan(options.content)) {
        const fs::path zip = options.server / planned.file;
        const fs::path temp = zip.string() + ".tmp";
        // Pictures and sounds are compressed already; deflating them again only costs time.
        const bool store = std::all_of(planned.files.begin(), planned.files.end(), [](const BundleFile& f) { return IsMedia(f.source); });
        WriteBundle(temp, planned.files, store);
        fs::rename(temp, zip);
        BundleEntry entry{planned.file, static_cast<int64_t>(fs::file_size(zip)), Sha256OfFile(zip), {planned.label}, {}, planned.dependencies};
        for (const auto& f : planned.files) {
            // "Door.json" and "Door.png" share an address, which the loader tells apart by type;
            // they must sit in one bundle, since an address is fetched with its one bundle.
            std::string address = AddressOf(f.entry);
            const auto [at, fresh] = bundleOfAddress.emplace(address, planned.file);
            if (fresh)
                entry.addresses.push_back(std::move(address));
            else if (at->second != planned.file)
                throw std::runtime_error("the address '" + address + "' is held by " + at->second + " and " + planned.file + " (" +
                                         f.source.string() + ")");
        }
        report.bytes += entry.size;
        manifest.bundles.push_back(std::move(entry));
        keep.insert(planned.file);
    }
    for (const auto& f : SortedEntries(options.content / "catalogue")) {
        if (!fs::is_regular_file(f)) continue;
        const std::string name = f.filename().string();
        if (keep.contains(name)) throw std::runtime_error(f.string() + ": its name is taken by a bundle or the manifest");
        Publish(options.server / name, ReadText(f));
        keep.insert(name);
    }
    for (const auto& f : SortedEntries(options.server))
        if (!keep.contains(f.filename().string())) fs::remove_all(f);

    // The signature goes first: a reader between the two replacements sees a pair that does not
    // verify and keeps the manifest it accepted before; it can never accept a wrong one.
    const std::string bytes = manifest.ToJson();
    Publish(options.server / ContentManifest::kSignatureFileName, Sign(bytes, seed));
    Publish(options.server / ContentManifest::kFileName, bytes);
    report.bundles = static_cast<int>(manifest.bundles.size());
    report.manifestVersion = manifest.manifestVersion;
    return report;
}

}  // namespace Quillon::ContentTool
