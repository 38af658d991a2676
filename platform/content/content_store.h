// Content by address: an address is a path without extension ("Home", "room1/Scenes/Main",
// "room1/Prefabs/Drawer"), looked up in an ordered list of folders (the install folder's built-in
// content, the cache of downloaded room content). Parsed scenes and templates are cached.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/prototype.h"

namespace Quillon::Platform {

class ContentStore : public ContentSource {
public:
    void AddFolder(std::filesystem::path folder);
    void RemoveFolder(const std::filesystem::path& folder);
    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

    // The file for `address` with one of `extensions` (".json", ".png", ...), first folder first.
    // Addresses that could leave the folders ("..", absolute paths) are rejected, and so are files
    // that links lead out of their folder.
    std::optional<std::filesystem::path> Resolve(const std::string& address,
                                                 const std::vector<std::string>& extensions) const override;
    // Throws ContentError when the address does not resolve or cannot be read.
    std::string ReadText(const std::string& address, const std::vector<std::string>& extensions) const;

    std::shared_ptr<const ScenePrototype> LoadScene(const std::string& address) override;
    std::shared_ptr<const Template> LoadTemplate(const std::string& address) override;
    // Drops the parsed cache (after new content was downloaded over old).
    void ClearCache();
    // Drops what an edit of the files behind `addresses` makes stale, and keeps the rest (decoded
    // pictures stay): the assets at those addresses, and every parsed scene and template, since
    // each holds the assets and templates it names. Term files are read again.
    void Forget(const std::set<std::string>& addresses);
    // Changes whenever the folders or their files may have changed (a folder added or removed,
    // the cache cleared), so readers of other content (term files) know when to read again.
    uint64_t Revision() const { return revision_; }

    static bool IsSafeAddress(const std::string& address);

private:
    std::vector<std::filesystem::path> folders_;
    uint64_t revision_ = 0;
    std::map<std::string, std::shared_ptr<const ScenePrototype>> scenes_;
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::vector<std::string> loadingTemplates_;  // to refuse a template that contains itself
};

}  // namespace Quillon::Platform
