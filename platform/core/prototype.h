// Object trees as parsed from content (scene files and templates), ready to be instantiated any
// number of times. Components here are authored values that are cloned per instance.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeindex>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace Quillon::Platform {

struct ComponentTypeInfo;
struct Template;

struct ComponentPrototype {
    const ComponentTypeInfo* type = nullptr;
    std::unique_ptr<Component> value;
};

struct ObjectPrototype {
    std::string name;
    std::string contentId;  // the "id" other fields of the same file refer to as "#id"
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position;
    Vector3 euler;
    Vector3 scale = Vector3::One();
    std::optional<RectData> rect;
    std::vector<ComponentPrototype> components;
    std::vector<ObjectPrototype> children;
    // An instance of a template placed in a file: built from the template (with its own "#id"
    // references), then given this entry's name, id, active flag and placement.
    std::shared_ptr<const Template> instanceOf;
    bool overridesPlacement = false;
};

// A template file: one object tree.
struct Template {
    std::string address;
    ObjectPrototype root;
    // What one instance builds, with the templates it places expanded: the loader refuses
    // templates that would build more objects, or nest deeper, than the game can hold.
    size_t objectCount = 1;
    int depth = 1;
};

// A scene file: its root objects.
struct ScenePrototype {
    std::string address;
    std::vector<ObjectPrototype> objects;
};

// Loads one asset type from content; specialise with
//   static std::shared_ptr<const T> Load(ContentSource&, const std::string& address);
template <class T>
struct AssetLoader;

// Where the World gets scenes, templates and other assets by address (built-in folder, remote
// content cache). Loaded assets are cached per type and address.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // Both throw ContentError (naming the address) when the content is missing or malformed.
    virtual std::shared_ptr<const ScenePrototype> LoadScene(const std::string& address) = 0;
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& address) = 0;
    // The file behind `address` with one of `extensions`, if any.
    virtual std::optional<std::filesystem::path> Resolve(const std::string& address,
                                                         const std::vector<std::string>& extensions) const = 0;

    // Called for each template address a field keeps to load later (a view to move to, a panel to
    // open); the game resolves those when they are used, the content validator right away.
    virtual void CheckLaterAddress(const std::string& /*address*/, const std::vector<std::string>& /*extensions*/) const {}

    // The asset at `address` (cached); what a missing or malformed asset does is the loader's.
    template <class T>
    std::shared_ptr<const T> LoadAsset(const std::string& address) {
        auto& slot = assets_[{std::type_index(typeid(T)), address}];
        if (!slot) slot = AssetLoader<T>::Load(*this, address);
        return std::static_pointer_cast<const T>(slot);
    }
    void ClearAssetCache() { assets_.clear(); }
    // Drops the assets of every type at these addresses (their files changed).
    void ForgetAssets(const std::set<std::string>& addresses) {
        std::erase_if(assets_, [&](const auto& entry) { return addresses.contains(entry.first.second); });
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
};

}  // namespace Quillon::Platform
