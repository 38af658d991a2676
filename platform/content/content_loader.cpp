/*
 * Builds scene and template prototypes from JSON text. ParseScene and ParseTemplate parse the
 * document, then one Parser walks its objects, recursing into children and reading component
 * fields through the registry's codecs. An object with a "template" key asks the ContentSource for
 * that template, which may start another Parser for another file. References are checked last,
 * once the whole tree exists. The Parser's ReadContext follows the walk, so that a failure can
 * name its place, and the first failure ends the parse with a ContentError.
 */
#include "platform/content/content_loader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/content/field_codec.h"
#include "platform/content/json_document.h"
#include "platform/content/json_view.h"

namespace Quillon::Platform {

// Empty parts are left out together with their separator, so a fault outside any object or field
// gives just the file name.
std::string ReadContext::Where() const {
    std::string where = file;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!fields.empty()) {
        where += ": ";
        for (const auto& f : fields) where += f;
    }
    return where;
}

void ReadContext::Fail(const std::string& message) const { throw ContentError(Where() + ": " + message); }

void FieldCodec<Color>::Read(JsonView j, Color& v, ReadContext& ctx) {
    if (j.IsString()) {
        const std::string s(j.String());
        // Reads the two characters at `at` as one channel. stoi stops at the first character it
        // cannot use, so "1g" gives used = 1 and fails, while "zz" throws and is turned into used
        // = 0. Both end in the same error, with the location added.
        auto hex = [&](size_t at) -> float {
            const std::string part = s.substr(at, 2);
            size_t used = 0;
            int n = 0;
            try {
                n = std::stoi(part, &used, 16);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != 2) ctx.Fail("malformed colour '" + s + "'");
            return static_cast<float>(n) / 255.0f;
        };
        // The length is checked before any character is read, so s[0] exists and hex gets whole
        // pairs. "#FF8000" has 7 characters and gives 1, 128/255 (about 0.5), 0 and alpha 1;
        // hex(7) is reached only with 9 characters.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("malformed colour '" + s + "', expected #RRGGBB or #RRGGBBAA");
        if (s[0] != '#') ctx.Fail("malformed colour '" + s + "'");
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    detail::CheckVectorShape(j, 3, 4, "Color", ctx);
    v = {detail::ReadComponentFloat(j, "r", 0, 1, ctx), detail::ReadComponentFloat(j, "g", 1, 1, ctx),
         detail::ReadComponentFloat(j, "b", 2, 1, ctx), detail::ReadComponentFloat(j, "a", 3, 1, ctx)};
}

namespace {

// Content is downloaded, so what one file may build is bounded: a few nested templates that each
// place the next ten times would otherwise expand to millions of objects, and templates placed
// in templates deeper than the instantiation can follow would overflow the stack.
constexpr size_t kMaxObjects = 50'000;
constexpr int kMaxObjectDepth = 100;

const std::set<std::string, std::less<>> kObjectKeys = {"name", "id", "tag", "active", "transform", "rect", "components", "children"};
// An instance takes no "tag", "components" or "children": these come from the template, and naming
// one here is an unknown key.
const std::set<std::string, std::less<>> kInstanceKeys = {"template", "name", "id", "active", "transform", "rect"};
const std::set<std::string, std::less<>> kTransformKeys = {"position", "rotation", "scale"};
const std::set<std::string, std::less<>> kRectKeys = {"anchoredPosition", "size", "anchorMin", "anchorMax", "pivot", "position", "rotation", "scale"};

template <class T>
void ReadKey(JsonView obj, const char* key, T& out, ReadContext& ctx) {
    // A missing key leaves out as it was, so the prototype's default stays, or for an instance the
    // value copied from its template.
    if (const auto value = obj.Find(key)) {
        ctx.fields.push_back(key);
        FieldCodec<T>::Read(*value, out, ctx);
        ctx.fields.pop_back();
    }
}

void CheckKeys(JsonView obj, const std::set<std::string, std::less<>>& allowed, const char* what, ReadContext& ctx) {
    for (const JsonMember& m : obj.Members())
        if (!allowed.contains(m.key)) ctx.Fail(std::string("unknown ") + what + " key '" + std::string(m.key) + "'");
}

class Parser {
public:
    Parser(std::string file, ContentSource* content) {
        ctx_.file = std::move(file);
        ctx_.content = content;
        // This points at the parser's own member, so a copied or moved Parser would still use the
        // pool of the first one.
        ctx_.authored = &authored_;
    }

    // The objects and levels that the file's objects build, templates expanded.
    size_t ObjectCount() const { return objects_; }
    int Depth() const { return depth_; }

    // Reads one object and, through itself, its children. The path is the parent's until the name
    // is known, so an error before that names the parent. The root has level 1.
    ObjectPrototype ParseObject(JsonView j, const std::string& parentPath, int level = 1) {
        ctx_.objectPath = parentPath;
        ctx_.fields.clear();
        if (!j.IsObject()) ctx_.Fail(std::string("expected an object, found ") + j.TypeName());
        ObjectPrototype p;
        const std::optional<JsonView> templateAddress = j.Find("template");
        const bool isInstance = templateAddress.has_value();
        // The template comes first because it fills p with the starting values that the keys read
        // below replace. It also supplies the name, which is why an instance may leave its own
        // out.
        if (isInstance) LoadInstance(*templateAddress, p);
        const std::optional<JsonView> name = j.Find("name");
        if (!isInstance && (!name || !name->IsString())) ctx_.Fail("an object needs a \"name\" string");
        if (name) {
            if (!name->IsString()) ctx_.Fail("\"name\" must be a string");
            p.name = name->String();
        }
        const std::string path = parentPath.empty() ? p.name : parentPath + "/" + p.name;
        ctx_.objectPath = path;
        CheckKeys(j, isInstance ? kInstanceKeys : kObjectKeys, isInstance ? "template instance" : "object", ctx_);
        // Counted before the children are read, so a tree that is too deep stops the recursion at
        // the level that breaks the limit. An instance adds the whole template: at level 3 with a
        // template 4 levels deep it reaches 3 - 1 + 4 = 6.
        Count(isInstance ? p.instanceOf->objectCount : 1, level - 1 + (isInstance ? p.instanceOf->depth : 1));
        const std::optional<JsonView> transform = j.Find("transform"), rectValue = j.Find("rect");
        // Set by the presence of either key, even when the block inside is empty.
        p.overridesPlacement = transform || rectValue;
        ReadKey(j, "id", p.contentId, ctx_);
        ReadKey(j, "tag", p.tag, ctx_);
        ReadKey(j, "active", p.active, ctx_);
        if (transform && rectValue) ctx_.Fail("an object has either \"transform\" or \"rect\"");
        if (const auto& t = transform) {
            ctx_.fields = {"transform"};
            if (!t->IsObject()) ctx_.Fail("expected an object");
            CheckKeys(*t, kTransformKeys, "transform", ctx_);
            ReadPlacement(*t, p);
            ctx_.fields.clear();
        }
        if (const auto& r = rectValue) {
            ctx_.fields = {"rect"};
            if (!r->IsObject()) ctx_.Fail("expected an object");
            CheckKeys(*r, kRectKeys, "rect", ctx_);
            RectData rect;
            ReadKey(*r, "anchoredPosition", rect.anchoredPosition, ctx_);
            ReadKey(*r, "size", rect.size, ctx_);
            ReadKey(*r, "anchorMin", rect.anchorMin, ctx_);
            ReadKey(*r, "anchorMax", rect.anchorMax, ctx_);
            ReadKey(*r, "pivot", rect.pivot, ctx_);
            ReadPlacement(*r, p);
            p.rect = rect;
            ctx_.fields.clear();
        }
        // Ids are unique within one file. LoadInstance does not copy the template root's id, so
        // placing the same template twice causes no clash. An empty id counts as none.
        if (!p.contentId.empty()) {
            if (!ids_.insert(p.contentId).second) ctx_.Fail("duplicate id '" + p.contentId + "'");
        }
        if (const auto cs = j.Find("components")) {
            if (!cs->IsArray()) ctx_.Fail("\"components\" must be an array");
            p.components.reserve(cs->Size());
            for (const JsonView c : cs->Elements()) p.components.push_back(ParseComponent(c, path));
        }
        if (const auto ch = j.Find("children")) {
            if (!ch->IsArray()) ctx_.Fail("\"children\" must be an array");
            // Sized once: a view's objects are a long list of large records, kept as long as the
            // template is, and growing it by doubling would copy them and leave up to half unused.
            // A file may not build more than kMaxObjects, whatever its array claims.
            p.children.reserve(std::min(ch->Size(), kMaxObjects));
            for (const JsonView c : ch->Elements()) p.children.push_back(ParseObject(c, path, level + 1));
        }
        // Components and children have moved the shared path on, so it is set back to this object
        // before returning.
        ctx_.objectPath = path;
        return p;
    }

    // Every "#id" must name an object of the same file that carries what the field expects. The
    // uses were listed as their components were read, in the order of the file, so a file without
    // any is not walked again.
    void CheckReferences(const std::vector<const ObjectPrototype*>& roots) {
        // The check waits until the tree is complete, since a reference may name an object further
        // down the file. The index holds pointers into the prototypes, so the roots must not move
        // while it runs. It follows children but does not enter templates, so an id inside a
        // placed template cannot be reached from here.
        if (uses_.empty()) return;
        std::unordered_map<std::string, const ObjectPrototype*> ids;
        std::function<void(const ObjectPrototype&)> index = [&](const ObjectPrototype& p) {
            if (!p.contentId.empty()) ids[p.contentId] = &p;
            for (const auto& c : p.children) index(c);
        };
        for (const auto* r : roots) index(*r);
        for (const ListedUse& listed : uses_) {
            const RefUse& use = listed.use;
            // ctx_ stands at the last thing read by now, so the error needs a context rebuilt from
            // the place noted with the reference.
            ReadContext at{ctx_.file, listed.objectPath, {listed.field}, nullptr};
            auto it = ids.find(use.id);
            if (it == ids.end()) at.Fail("dangling reference \"#" + use.id + "\"");
            if (!use.matches(*it->second)) at.Fail("\"#" + use.id + "\" (" + it->second->name + ") does not carry " + use.expected);
        }
    }

private:
    // Adds to the file's totals and fails once one passes its limit; 50,000 objects and 100 levels
    // still pass. Say a template has 11 objects, and each further one is a root with ten instances
    // of the one before: they build 111, 1,111 and 11,111 objects. The next fails at its fifth
    // instance, at 1 + 5 * 11,111 = 55,556.
    void Count(size_t objects, int depth) {
        objects_ += objects;
        depth_ = std::max(depth_, depth);
        if (objects_ > kMaxObjects)
            ctx_.Fail("builds more than " + std::to_string(kMaxObjects) + " objects (templates expanded), more than a file may");
        if (depth_ > kMaxObjectDepth)
            ctx_.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (templates expanded)");
    }

    // {"template": address, ...}: the template's root with this entry's overrides.
    void LoadInstance(JsonView templateAddress, ObjectPrototype& p) {
        ctx_.fields = {"template"};
        std::string address;
        FieldCodec<std::string>::Read(templateAddress, address, ctx_);
        if (!ctx_.content) ctx_.Fail("template instances can only be loaded through a content store");
        try {
            // The store may parse another file here with a Parser of its own, so this parser's ids
            // and context are not touched.
            p.instanceOf = ctx_.content->LoadTemplate(address);
        } catch (const ContentError& e) {
            // The inner message already names the template's file. Failing again puts this file
            // and object in front, so nested templates give a chain of places.
            ctx_.Fail(e.what());
        }
        ctx_.fields.clear();
        // Only the root's own values are copied. Its components and children stay in the shared
        // template, held by instanceOf.
        const ObjectPrototype& root = p.instanceOf->root;
        p.name = root.name;
        p.tag = root.tag;
        p.active = root.active;
        p.position = root.position;
        p.euler = root.euler;
        p.scale = root.scale;
        p.rect = root.rect;
    }

    void ReadPlacement(JsonView j, ObjectPrototype& p) {
        ReadKey(j, "position", p.position, ctx_);
        ReadKey(j, "rotation", p.euler, ctx_);
        ReadKey(j, "scale", p.scale, ctx_);
    }

    ComponentPrototype ParseComponent(JsonView j, const std::string& path) {
        ctx_.objectPath = path;
        ctx_.fields.clear();
        if (!j.IsObject()) ctx_.Fail(std::string("a component must be an object, found ") + j.TypeName());
        const std::optional<JsonView> type = j.Find("type");
        if (!type || !type->IsString()) ctx_.Fail("a component needs a \"type\" string");
        const std::string typeName(type->String());
        const ComponentTypeInfo* info = ComponentRegistry::Instance().Find(typeName);
        if (!info) ctx_.Fail("unknown component type '" + typeName + "'");
        // The component starts with the values create() gives it, and fields the JSON does not
        // name keep them.
        ComponentPrototype proto{info, info->create()};
        for (const JsonMember& m : j.Members()) {
            if (m.key == "type") continue;
            // Handled before the field lookup, so "enabled" works for each component type without
            // being in its field table.
            if (m.key == "enabled") {
                ctx_.fields = {typeName + ".enabled"};
                bool enabled = true;
                FieldCodec<bool>::Read(m.value, enabled, ctx_);
                proto.value->SetEnabled(enabled);
                continue;
            }
            const std::string key(m.key);
            const FieldInfo* field = info->FindField(key);
            // Set before the null test, so that the unknown field is named in the error.
            ctx_.fields = {typeName + "." + key};
            if (!field) ctx_.Fail("unknown field");
            field->read(*proto.value, m.value, ctx_);
        }
        ctx_.fields.clear();
        // References are listed after the last field is read, when the component holds its final
        // values. A type without listRefs has nothing to check.
        if (info->listRefs) {
            std::vector<RefUse> uses;
            info->listRefs(*proto.value, uses);
            // The braces are evaluated from left to right, so use.field is read before use is
            // moved away.
            for (RefUse& use : uses) uses_.push_back({path, info->name + "." + use.field, std::move(use)});
        }
        return proto;
    }

    AuthoredPool authored_;  // the file's document outlives the parser, so the pool's views stay valid
    // A reference a component read names, with where it was read, to check once the file is read.
    struct ListedUse {
        std::string objectPath;
        std::string field;  // "Type.field"
        RefUse use;
    };

    // One context serves the whole walk, so ParseObject and ParseComponent each set its path and
    // fields anew when they start.
    ReadContext ctx_;
    std::set<std::string> ids_;
    std::vector<ListedUse> uses_;
    size_t objects_ = 0;
    int depth_ = 0;
};

}  // namespace

ScenePrototype ParseScene(const std::string& text, const std::string& file, ContentSource* content) {
    // Declared before the parser so that it is destroyed after it: the parser's pool keeps views
    // into this document.
    const JsonDocument document = JsonDocument::Parse(text, file);
    const JsonView j = document.View();
    const std::optional<JsonView> objects = j.Find("objects");
    if (!objects || !objects->IsArray()) throw ContentError(file + ": a scene file is {\"objects\": [...]}");
    for (const JsonMember& m : j.Members())
        if (m.key != "objects") throw ContentError(file + ": unknown scene key '" + std::string(m.key) + "'");
    // One parser reads all the root objects, so ids and the object limit apply to the scene as a
    // whole.
    Parser parser(file, content);
    ScenePrototype scene;
    scene.address = file;
    scene.objects.reserve(std::min(objects->Size(), kMaxObjects));
    for (const JsonView o : objects->Elements()) scene.objects.push_back(parser.ParseObject(o, ""));
    std::vector<const ObjectPrototype*> roots;
    // The pointers are taken once scene.objects is full, since a vector that grows could move its
    // elements.
    for (const auto& o : scene.objects) roots.push_back(&o);
    parser.CheckReferences(roots);
    return scene;
}

Template ParseTemplate(const std::string& text, const std::string& file, ContentSource* content) {
    const JsonDocument document = JsonDocument::Parse(text, file);
    Parser parser(file, content);
    Template t;
    t.address = file;
    t.root = parser.ParseObject(document.View(), "");
    parser.CheckReferences({&t.root});
    // Kept with the template so that a file placing it can count its objects and levels without
    // walking it again.
    t.objectCount = parser.ObjectCount();
    t.depth = parser.Depth();
    return t;
}

}  // namespace Quillon::Platform
