/*
 * Turns addresses into files and files into cached scenes and templates. Loading looks in the
 * cache, then ReadText resolves the address and reads the file, and the content loader parses it
 * with this store as its source. A template that places others therefore comes back into
 * LoadTemplate, and loadingTemplates_ holds the addresses still being parsed. Changes to the
 * folders clear the caches and raise the revision.
 */
#include "platform/content/content_store.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/core/log.h"

namespace Quillon::Platform {
namespace {

// Templates placed in templates are loaded recursively; deeper chains are refused before they
// can exhaust the stack (the loader's own object depth limit is far below this anyway).
constexpr size_t kMaxTemplateNesting = 64;

// Whether `file` (which exists) is inside `folder` once links are followed: content may link
// within its folder, but a link must not reach files elsewhere on the device.
bool StaysInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    const auto root = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    // Compares whole path parts: with the root /data/a, the file /data/ab/x differs at "ab" and is
    // outside, though its text begins with the root's. Both paths are canonical, so the folder
    // itself may be reached through a link.
    const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

}  // namespace

void ContentStore::AddFolder(std::filesystem::path folder) {
    folders_.push_back(std::move(folder));
    // The new folder comes last in the search, but it can supply addresses that were not found
    // before.
    ClearCache();
}

void ContentStore::RemoveFolder(const std::filesystem::path& folder) {
    std::erase(folders_, folder);
    ClearCache();
}

bool ContentStore::IsSafeAddress(const std::string& address) {
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string::npos) return false;
    if (address.find('\0') != std::string::npos) return false;
    // Part by part between the slashes, without building a path: a signed manifest names every
    // address of every bundle, and all of them are checked on the way to the first frame.
    for (size_t start = 0; start <= address.size();) {
        // Without a further slash, find gives npos and min cuts it to the size, so the last part
        // is checked too and start then ends the loop. "a/../b" is refused at its second part,
        // while "a..b" passes because parts are compared whole.
        const size_t end = std::min(address.find('/', start), address.size());
        const std::string_view part = std::string_view(address).substr(start, end - start);
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ContentStore::Resolve(const std::string& address,
                                                           const std::vector<std::string>& extensions) const {
    if (!IsSafeAddress(address)) return std::nullopt;
    // Folders are the outer loop, so an earlier folder wins with any of the extensions. A refused
    // link does not end the search.
    for (const auto& folder : folders_)
        for (const auto& ext : extensions) {
            std::filesystem::path candidate = folder / (address + ext);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(candidate, ec)) continue;
            if (StaysInside(candidate, folder)) return candidate;
            Log::Warning("Content file " + candidate.string() + " links outside its folder and is not read");
        }
    return std::nullopt;
}

std::string ContentStore::ReadText(const std::string& address, const std::vector<std::string>& extensions) const {
    if (!IsSafeAddress(address)) throw ContentError("'" + address + "' is not a valid content address");
    const auto path = Resolve(address, extensions);
    if (!path) throw ContentError("no content at address '" + address + "'");
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // A file that failed to open is caught here. An empty file is not an error and gives an empty
    // string.
    if (!in.good() && !in.eof()) throw ContentError(path->string() + ": could not be read");
    return out.str();
}

std::shared_ptr<const ScenePrototype> ContentStore::LoadScene(const std::string& address) {
    if (auto it = scenes_.find(address); it != scenes_.end()) return it->second;
    const std::string text = ReadText(address, {".json"});
    auto scene = std::make_shared<ScenePrototype>(ParseScene(text, address + ".json", this));
    // The parser was given the name with ".json" for its messages; the scene keeps the plain
    // address.
    scene->address = address;
    scenes_[address] = scene;
    return scene;
}

std::shared_ptr<const Template> ContentStore::LoadTemplate(const std::string& address) {
    if (auto it = templates_.find(address); it != templates_.end()) return it->second;
    // If A places B and B places A, the list holds A and B when A is asked for again, and without
    // this test the two would load each other endlessly.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), address) != loadingTemplates_.end())
        throw ContentError("template '" + address + "' contains an instance of itself");
    if (loadingTemplates_.size() >= kMaxTemplateNesting)
        throw ContentError("template '" + address + "' is placed inside templates nested more than " +
                           std::to_string(kMaxTemplateNesting) + " deep");
    const std::string text = ReadText(address, {".json"});
    loadingTemplates_.push_back(address);
    std::shared_ptr<Template> tmpl;
    try {
        tmpl = std::make_shared<Template>(ParseTemplate(text, address + ".json", this));
    } catch (...) {
        // Taken off on failure too, or the next attempt at this address would be refused as
        // containing itself.
        loadingTemplates_.pop_back();
        throw;
    }
    loadingTemplates_.pop_back();
    tmpl->address = address;
    // Stored only after a full parse, so a failed template is read again at the next request.
    templates_[address] = tmpl;
    return tmpl;
}

void ContentStore::Forget(const std::set<std::string>& addresses) {
    ForgetAssets(addresses);
    // Scenes and templates handed out earlier live on through their shared pointers; only new
    // loads see the changed files.
    scenes_.clear();
    templates_.clear();
    ++revision_;
}

void ContentStore::ClearCache() {
    ClearAssetCache();
    scenes_.clear();
    templates_.clear();
    ++revision_;
}

}  // namespace Quillon::Platform
