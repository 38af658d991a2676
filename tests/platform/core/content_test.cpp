// Scene and template files: every field kind is read, references resolve per instance, and each
// kind of fault names the file, the object path and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/content/content_error.h"
#include "platform/content/content_loader.h"
#include "platform/content/field_codec.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TempDir;
using Quillon::Testing::TestWorld;

namespace {

// The gap before 7 keeps a member's value apart from its position, so code that mixes up the two
// fails the tests.
enum class Mode { Off = 0, On = 1, Blink = 7 };

// A small record used as a list element, to check reading and error paths inside nested lists.
struct Cond {
    std::string stateName;
    int stateNum = 0;
};

// The component that a ComponentRef looks for; in the shared template it sits on the child and not
// on the root.
struct Target : Component {
    int n = 0;
};

// Has a field for each kind of value the tests read from JSON. The initial values differ from
// those in the shared template, so a field that was skipped shows up.
struct Everything : Component {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Mode mode = Mode::Off;
    Vector2 v2;
    Vector3 v3;
    Color color;
    std::vector<int> ints;
    std::vector<std::vector<Cond>> conds;
    // The tag type is only declared and has no definition; it tells asset references apart at
    // compile time, and the test reads just the address.
    AssetRef<struct SpriteTag> sprite;
    ObjectRef other;
    ComponentRef<Target> target;
    std::vector<ObjectRef> others;
};

}  // namespace

namespace Quillon::Platform {
// A specialization has to stand in the namespace of its primary template, which is why the unnamed
// namespace is closed around these two. Both must also come before RegisterTypes, where the fields
// that need them are registered. The order of this table is the order of names and numbers in the
// JSON Schema.
template <>
struct EnumNames<Mode> {
    static constexpr std::pair<Mode, const char*> values[] = {{Mode::Off, "Off"}, {Mode::On, "On"}, {Mode::Blink, "Blink"}};
};
// Describes the record to the field code: Fields hands the visitor a key and a member pointer for
// each member. The name is what error texts print, as in "unknown field 'state' of Cond".
template <>
struct Record<Cond> {
    static constexpr const char* name = "Cond";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("stateName", &Cond::stateName);
        f("stateNum", &Cond::stateNum);
    }
};
}  // namespace Quillon::Platform

namespace {

// Runs before each test of the fixture, while the registry is shared by the whole process, so
// registering the same type under the same name again has to be accepted. The first argument is
// the name that content uses; the second is the full name that tells two types apart when they
// claim one name.
void RegisterTypes() {
    ComponentBuilder<Target>("Target", "Tests.Target").Field("n", &Target::n).Register();
    ComponentBuilder<Everything>("Everything", "Tests.Everything")
        .Field("i", &Everything::i)
        .Field("f", &Everything::f)
        .Field("b", &Everything::b)
        .Field("s", &Everything::s)
        .Field("mode", &Everything::mode)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("color", &Everything::color)
        .Field("ints", &Everything::ints)
        .Field("conds", &Everything::conds)
        .Field("sprite", &Everything::sprite)
        .Field("other", &Everything::other)
        .Field("target", &Everything::target)
        .Field("others", &Everything::others)
        .Register();
}

// The root refers to "#lid" before the child with that id appears in the text, so references can
// be resolved only once the objects are known. The two vectors use the two accepted spellings, a
// list and an object with x, y and z.
constexpr const char* kTemplate = R"({"name": "Box", "id": "box", "tag": "Crate", "transform": {"position": [1, 2, 3], "rotation": [0, 0, 45], "scale": [2, 2, 1]},
  "components": [{"type": "Everything", "i": -4, "f": 0.5, "b": true, "s": "日本語", "mode": "Blink", "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3},
     "color": "#FF000080", "ints": [1, 2, 3], "conds": [[{"stateName": "A", "stateNum": 1}], []], "sprite": "room/Sprites/box",
     "other": "#lid", "target": "#lid", "others": ["#box", "#lid"]}],
  "children": [{"name": "Lid", "id": "lid", "active": false, "rect": {"anchoredPosition": [5, 6], "size": [10, 20]},
                "components": [{"type": "Target", "n": 3, "enabled": false}]}]})";

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
    TestWorld t;
};

// Two instances are made from one template so that a reference leading into the template or into
// the other copy would be noticed.
TEST_F(ContentTest, EveryFieldKindIsReadAndReferencesResolvePerInstance) {
    const Template tmpl = ParseTemplate(kTemplate, "Box.json");
    GameObject& a = t.world.Instantiate(tmpl);
    GameObject& b = t.world.Instantiate(tmpl);
    auto* e = a.GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->i, -4);
    EXPECT_FLOAT_EQ(e->f, 0.5f);
    EXPECT_TRUE(e->b);
    EXPECT_EQ(e->s, "日本語");
    EXPECT_EQ(e->mode, Mode::Blink);
    EXPECT_EQ(e->v2, (Vector2{1, 2}));
    EXPECT_EQ(e->v3, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(e->color.r, 1);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e->conds.size(), 2u);
    EXPECT_EQ(e->conds[0][0].stateName, "A");
    EXPECT_TRUE(e->conds[1].empty());
    EXPECT_EQ(e->sprite.address, "room/Sprites/box");
    EXPECT_EQ(a.Tag(), "Crate");
    EXPECT_EQ(a.transform().LocalScale(), (Vector3{2, 2, 1}));

    // The lid is inactive, and Find has to return it all the same.
    GameObject* lidA = a.Find("Lid");
    EXPECT_EQ(e->other.Get(), lidA);
    // The id in the file names an object; a component reference then takes the component of its
    // own type from that object.
    EXPECT_EQ(e->target.Get(), lidA->GetComponent<Target>());
    EXPECT_EQ(e->others[0].Get(), &a);
    EXPECT_FALSE(lidA->ActiveSelf());
    EXPECT_FALSE(lidA->GetComponent<Target>()->Enabled());
    EXPECT_EQ(lidA->transform().AnchoredPosition(), (Vector2{5, 6}));
    // Looking at the second copy matters: its lid must be its own and not the one of the first
    // copy.
    EXPECT_EQ(b.GetComponent<Everything>()->other.Get(), b.Find("Lid")) << "each copy points into itself";
}

// Instances are cloned by the field descriptors: a new authored field needs only its
// registration, and what content cannot set starts fresh in each instance.
TEST_F(ContentTest, InstancesCloneTheRegisteredFieldsAndNothingElse) {
    struct Lamp : Component {
        std::vector<Cond> whenLit;  // authored
        int timesLit = 0;           // run-time state
    };
    ComponentBuilder<Lamp>("Lamp", "Tests.Lamp").Field("whenLit", &Lamp::whenLit).Register();
    const Template tmpl = ParseTemplate(
        R"({"name": "Lamp", "components": [{"type": "Lamp", "enabled": false, "whenLit": [{"stateName": "IsDark", "stateNum": 1}]}]})",
        "Lamp.json");
    // Sets the run-time member on the template's own component. If instances were copied as whole
    // objects, the 5 would turn up in them.
    static_cast<Lamp&>(*tmpl.root.components[0].value).timesLit = 5;
    Lamp& a = *t.world.Instantiate(tmpl).GetComponent<Lamp>();
    // Changed before the second instance is made, so a list shared with the template would carry
    // the 2 into that instance.
    a.whenLit[0].stateNum = 2;
    const Lamp& b = *t.world.Instantiate(tmpl).GetComponent<Lamp>();
    ASSERT_EQ(b.whenLit.size(), 1u);
    EXPECT_EQ(b.whenLit[0].stateName, "IsDark");
    EXPECT_EQ(b.whenLit[0].stateNum, 1) << "each instance has its own copy";
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(b.timesLit, 0);
}

// An Authored field is the prototype's own value in every instance: read and documented as the
// value it holds, with the same messages, and never copied.
TEST_F(ContentTest, AnAuthoredFieldIsSharedByEveryInstanceAndReadsAsItsValue) {
    struct Switch : Component {
        Authored<std::vector<std::vector<Cond>>> whenOn;
        Authored<std::vector<std::string>> watched;
        std::vector<std::vector<Cond>> plain;
    };
    const ComponentTypeInfo& info = ComponentBuilder<Switch>("Switch", "Tests.Switch")
                                        .Field("whenOn", &Switch::whenOn)
                                        .Field("watched", &Switch::watched)
                                        .Field("plain", &Switch::plain)
                                        .Register();
    EXPECT_EQ(info.FindField("whenOn")->kind, info.FindField("plain")->kind);
    EXPECT_EQ(info.FindField("whenOn")->schema(), info.FindField("plain")->schema());

    const Template tmpl = ParseTemplate(
        R"({"name": "Switch", "components": [{"type": "Switch", "whenOn": [[{"stateName": "IsDark", "stateNum": 1}], []]}]})",
        "Switch.json");
    // Refers into the template, which therefore has to outlive the address comparisons below.
    const auto& prototype = static_cast<const Switch&>(*tmpl.root.components[0].value);
    const Switch& a = *t.world.Instantiate(tmpl).GetComponent<Switch>();
    const Switch& b = *t.world.Instantiate(tmpl).GetComponent<Switch>();
    ASSERT_EQ(a.whenOn->size(), 2u);
    EXPECT_EQ((*a.whenOn)[0][0].stateName, "IsDark");
    EXPECT_TRUE((*a.whenOn)[1].empty());
    // Compares the addresses of the held values: equal contents would not be enough, as a copy
    // would have those too.
    EXPECT_EQ(&*a.whenOn, &*prototype.whenOn);
    EXPECT_EQ(&*b.whenOn, &*prototype.whenOn);
    EXPECT_TRUE(a.watched->empty()) << "an absent field holds an empty value";

    try {
        ParseTemplate(R"({"name": "S", "components": [{"type": "Switch", "whenOn": [[{"stateName": "A", "stateNum": "1"}]]}]})", "Bad.json");
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "Bad.json: S: Switch.whenOn[0][0].stateNum: expected int, found string");
    }
}

// Objects of one file that repeat an Authored value word for word share the value read first
// (keys may come in any order); any difference in content, or another field type, reads its own.
// Another file, like a reload of the same one, never shares with the first.
TEST_F(ContentTest, EqualAuthoredValuesOfOneFileAreReadOnce) {
    struct SharedLamp : Component {
        Authored<std::vector<std::vector<Cond>>> whenOn;
        Authored<std::vector<std::string>> watched;
    };
    ComponentBuilder<SharedLamp>("SharedLamp", "Tests.SharedLamp").Field("whenOn", &SharedLamp::whenOn).Field("watched", &SharedLamp::watched).Register();
    // Puts two field lists into a room with the children A and B, one SharedLamp each. The
    // arguments are raw JSON members without the braces around them.
    const auto file = [](const std::string& first, const std::string& second) {
        return R"({"name": "Room", "children": [{"name": "A", "components": [{"type": "SharedLamp", )" + first +
               R"(}]}, {"name": "B", "components": [{"type": "SharedLamp", )" + second + "}]}]}";
    };
    // Returns the component held by the template itself, where the shared value is first stored.
    // The reference is good only as long as that template.
    const auto lamp = [](const Template& read, size_t child) -> const SharedLamp& {
        return static_cast<const SharedLamp&>(*read.root.children[child].components[0].value);
    };
    // The text A gets in every case; the cases vary what B gets.
    const std::string on = R"("whenOn": [[{"stateName": "Dark", "stateNum": 1}, {"stateName": "Power", "stateNum": 2}]])";
    struct Case {
        const char* what;
        std::string second;
        bool shared;
        std::vector<std::string> secondNames;  // what B reads
    } cases[] = {
        {"the same text", on, true, {"Dark", "Power"}},
        {"keys in another order",
         R"("whenOn": [[{"stateNum": 1, "stateName": "Dark"}, {"stateNum": 2, "stateName": "Power"}]])", true, {"Dark", "Power"}},
        {"another number", R"("whenOn": [[{"stateName": "Dark", "stateNum": 1}, {"stateName": "Power", "stateNum": 3}]])", false,
         {"Dark", "Power"}},
        {"another name", R"("whenOn": [[{"stateName": "Dark", "stateNum": 1}, {"stateName": "Powe", "stateNum": 2}]])", false,
         {"Dark", "Powe"}},
        {"the conditions swapped", R"("whenOn": [[{"stateName": "Power", "stateNum": 2}, {"stateName": "Dark", "stateNum": 1}]])",
         false, {"Power", "Dark"}},
        {"one condition fewer", R"("whenOn": [[{"stateName": "Dark", "stateNum": 1}]])", false, {"Dark"}},
    };
    for (const Case& c : cases) {
        const Template read = ParseTemplate(file(on, c.second), "Room.json");
        // Expects equal addresses for the first two cases and different ones for the others. Order
        // counts in lists but not among the keys of an object, so swapped conditions are a
        // different value.
        EXPECT_EQ(&*lamp(read, 0).whenOn == &*lamp(read, 1).whenOn, c.shared) << c.what;
        // B's names are read back as well, so that a wrongly shared value is also seen as wrong
        // content and not just as an equal address.
        std::vector<std::string> names;
        for (const Cond& cond : (*lamp(read, 1).whenOn)[0]) names.push_back(cond.stateName);
        EXPECT_EQ(names, c.secondNames) << c.what;
    }

    // The same JSON in fields of two types: each reads its own type.
    const Template mixed = ParseTemplate(file(R"("whenOn": [], "watched": [])", R"("whenOn": [], "watched": ["Dark"])"), "Room.json");
    // Both fields of A hold an empty list, the same JSON for two types. The pointers are cast
    // because those types cannot be compared directly.
    EXPECT_NE(static_cast<const void*>(&*lamp(mixed, 0).whenOn), static_cast<const void*>(&*lamp(mixed, 0).watched));
    EXPECT_TRUE(lamp(mixed, 0).watched->empty());
    EXPECT_EQ(*lamp(mixed, 1).watched, std::vector<std::string>{"Dark"});

    // Both templates stay alive until the comparison. If the first were gone, the second could be
    // given the same memory and seem to share it.
    const Template first = ParseTemplate(file(on, on), "Room.json");
    const Template reloaded = ParseTemplate(file(on, on), "Room.json");
    EXPECT_NE(&*lamp(first, 0).whenOn, &*lamp(reloaded, 0).whenOn);
}

// The copy composed at registration moves authored fields that touch as one run and must leave
// every byte beside them alone: run-time members between authored ones, fields registered out of
// order or under two names, members of base classes, and a type whose Component part is not at
// its start (so some fields lie before it).
TEST_F(ContentTest, ComposedCopiesTakeTheAuthoredFieldsOnly) {
    // Has a virtual destructor and comes first among Dial's bases, which moves the Component part
    // away from the start of the object.
    struct Tagged {
        virtual ~Tagged() = default;
        int tag = 0;
    };
    struct Shown : Component {
        bool shown = false;
    };
    // The members are laid out so that a copy taking in too much is caught: `between` lies between
    // two authored ints, and `b` between two authored flags.
    struct Dial : Tagged, Shown {
        int first = 0;
        int between = 0;  // run-time
        int second = 0;
        bool a = false;
        bool b = false;  // run-time
        bool c = false;
        std::string label;
        float last = 0;
    };
    // The order differs from the order of declaration, and `first` is registered twice, so the
    // runs must be worked out from where the members lie and not from the order of these calls.
    ComponentBuilder<Dial>("Dial", "Tests.Dial")
        .Field("second", &Dial::second)
        .Field("first", &Dial::first)
        .Field("label", &Dial::label)
        .Field("c", &Dial::c)
        .Field("a", &Dial::a)
        .Field("last", &Dial::last)
        .Field("firstAgain", &Dial::first)
        .Field("shown", &Shown::shown)
        .Field("tag", &Tagged::tag)
        .Register();
    // The label is too long for the buffer that strings keep inside themselves, so its text lives
    // on the heap. Copying the bytes of the string would leave two owners of one block; the string
    // needs a real copy.
    const Template tmpl = ParseTemplate(
        R"({"name": "Dial", "components": [{"type": "Dial", "second": 2, "first": 1, "label": "a label longer than a short string",
            "a": true, "c": true, "last": 0.25, "shown": true, "tag": 9}]})",
        "Dial.json");
    auto& proto = static_cast<Dial&>(*tmpl.root.components[0].value);
    // Gives the run-time members values other than their initial ones. Without this, a copy that
    // wrongly took them would look the same as a fresh start.
    proto.between = 7;
    proto.b = true;
    const Dial& d = *t.world.Instantiate(tmpl).GetComponent<Dial>();
    EXPECT_EQ(d.first, 1);
    EXPECT_EQ(d.second, 2);
    EXPECT_EQ(d.label, "a label longer than a short string");
    EXPECT_TRUE(d.a);
    EXPECT_TRUE(d.c);
    EXPECT_FLOAT_EQ(d.last, 0.25f);
    EXPECT_TRUE(d.shown);
    EXPECT_EQ(d.tag, 9);
    EXPECT_EQ(d.between, 0) << "a run-time member between two authored ones starts fresh";
    EXPECT_FALSE(d.b) << "a run-time flag between two authored ones starts fresh";
}

// Registering a type again is harmless; another type under a taken name would make content that
// names it build the wrong component, so the second registration is refused.
TEST_F(ContentTest, ATypeNameBelongsToOneComponentType) {
    EXPECT_NO_THROW(ComponentBuilder<Target>("Target", "Tests.Target").Field("n", &Target::n).Register());
    try {
        ComponentBuilder<Everything>("Target", "Tests.Everything").Register();
        FAIL() << "a second type under the name was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "component type name 'Target' is taken by Tests.Target; Tests.Everything needs a name of its own");
    }
    // The refused registration must not have replaced the entry, so the name still leads to the
    // first type.
    EXPECT_EQ(ComponentRegistry::Instance().Find("Target")->fullName, "Tests.Target");
}

// The number is the member's value and not its position: 7 gives Blink, which is third in the
// table. The value is read from the template without making an instance.
TEST_F(ContentTest, NumbersSelectEnumerationMembers) {
    const Template tmpl = ParseTemplate(R"({"name": "X", "components": [{"type": "Everything", "mode": 7}]})", "X.json");
    EXPECT_EQ(static_cast<const Everything&>(*tmpl.root.components[0].value).mode, Mode::Blink);
}

// Editors complete and check authored fields with the JSON Schema of each field's kind.
TEST_F(ContentTest, EachFieldKindDescribesItsValuesAsJsonSchema) {
    const std::string vector2 =
        R"({"anyOf":[{"items":{"type":"number"},"maxItems":2,"minItems":2,"type":"array"},)"
        R"({"additionalProperties":false,"properties":{"x":{"type":"number"},"y":{"type":"number"}},"type":"object"}]})";
    const std::string color =
        R"({"anyOf":[{"anyOf":[{"items":{"type":"number"},"maxItems":4,"minItems":3,"type":"array"},)"
        R"({"additionalProperties":false,"properties":{"a":{"type":"number"},"b":{"type":"number"},"g":{"type":"number"},)"
        R"("r":{"type":"number"}},"type":"object"}]},{"pattern":"^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$","type":"string"}]})";
    const std::string cond =
        R"({"additionalProperties":false,"properties":{"stateName":{"type":"string"},"stateNum":{"type":"integer"}},"type":"object"})";
    // Object and component references share this schema: null, or a "#" with at least one
    // character behind it. Whether the id exists cannot be told from the schema; that is found
    // when the file is read.
    const std::string ref = R"({"pattern":"^#.","type":["string","null"]})";
    const std::pair<const char*, std::string> cases[] = {
        {"i", R"({"type":"integer"})"},
        {"f", R"({"type":"number"})"},
        {"b", R"({"type":"boolean"})"},
        {"s", R"({"type":"string"})"},
        {"mode", R"({"anyOf":[{"enum":["Off","On","Blink"]},{"enum":[0,1,7]}]})"},
        {"v2", vector2},
        {"color", color},
        {"ints", R"({"items":{"type":"integer"},"type":"array"})"},
        {"conds", R"({"items":{"items":)" + cond + R"(,"type":"array"},"type":"array"})"},
        {"sprite", R"({"type":["string","null"]})"},
        {"other", ref},
        {"target", ref},
        {"others", R"({"items":)" + ref + R"(,"type":"array"})"},
    };
    // Found because the fixture registered the type before the test; the result is dereferenced
    // without a check.
    const ComponentTypeInfo& info = *ComponentRegistry::Instance().Find("Everything");
    for (const auto& [field, schema] : cases) {
        const FieldInfo* f = info.FindField(field);
        // The next lines go through the pointer and call the function, so a missing field or
        // schema has to end the test here.
        ASSERT_NE(f, nullptr) << field;
        ASSERT_TRUE(f->schema) << field;
        EXPECT_EQ(f->schema(), schema) << field;
    }
}

// One faulty scene text with the error it must give. Whole messages are compared, so a change of
// wording in the loader has to be made here too.
struct BadCase {
    const char* what;
    std::string json;
    std::string message;  // the whole message must name file, object path and field
};

// `n` copies of `open`, then `inner`, then `n` copies of `close`.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += open;
    out += inner;
    for (int i = 0; i < n; ++i) out += close;
    return out;
}

// Wraps raw JSON members into a scene with one object and one component. This puts five levels
// around a field's value: the scene, its objects list, the object, its components list and the
// component. With 123 nested arrays as the value the total is exactly 128, which is still allowed,
// so that case gets as far as the error about the reference.
std::string OneComponent(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Everything", )" + fields + "}]}]}";
}

// GoogleTest uses this to print the parameter, so a failing case shows its short description
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.what; }

// The fixture supplies the registered types, without which the cases would fail on "Everything"
// itself; the interface adds GetParam.
class ContentErrors : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

// Parses straight from the text; the path is just a label for the message, and no file of that
// name is written.
TEST_P(ContentErrors, NameFileObjectAndField) {
    const BadCase& c = GetParam();
    try {
        ParseScene(c.json, "Scenes/Bad.json");
        FAIL() << "expected a content error for " << c.what;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// The number cases lie on either side of what each type can hold. 18446744073709551615 is 2^64 -
// 1, still an integer, and is reported as out of range; 10^20 no longer fits 64 bits and is read
// as a floating number, hence "found number". 1e300 fits a double but not a float, while 1e400
// already fails in the parser. Quoted values are cut after 60 characters: the bracket and quote
// take 2, so 58 of the x remain. With two dangling references, the first in the file is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                "Scenes/Bad.json: A/B: unknown component type 'Nope'"},
        BadCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "colour": [1,1,1]}]}]})",
                "Scenes/Bad.json: A: Everything.colour: unknown field"},
        BadCase{"mistyped value", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "i": "3"}]}]})",
                "Scenes/Bad.json: A: Everything.i: expected int, found string"},
        BadCase{"mistyped nested value", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "conds": [[{"stateName": "S", "stateNum": 1.5}]]}]}]})",
                "Scenes/Bad.json: A: Everything.conds[0][0].stateNum: expected int, found number"},
        BadCase{"unknown record field", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "conds": [[{"state": "S"}]]}]}]})",
                "Scenes/Bad.json: A: Everything.conds[0][0]: unknown field 'state' of Cond"},
        BadCase{"unknown enum member", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "mode": "Sometimes"}]}]})",
                "Scenes/Bad.json: A: Everything.mode: unknown enumeration member 'Sometimes'"},
        BadCase{"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Everything", "other": "#ghost"}]}]})",
                "Scenes/Bad.json: A: Everything.other: dangling reference \"#ghost\""},
        BadCase{"the first dangling reference of the file, a later id resolving",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Everything", "other": "#c"}, )"
                R"({"type": "Everything", "other": "#ghost"}]}]}, {"name": "C", "id": "c", "components": [{"type": "Everything", "other": "#later"}]}]})",
                "Scenes/Bad.json: A/B: Everything.other: dangling reference \"#ghost\""},
        BadCase{"reference to the wrong kind", R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Everything", "target": "#a"}]}]})",
                "Scenes/Bad.json: A: Everything.target: \"#a\" (A) does not carry a component of the referenced type"},
        BadCase{"unknown object key", R"({"objects": [{"name": "A", "compnents": []}]})", "Scenes/Bad.json: A: unknown object key 'compnents'"},
        BadCase{"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", "Scenes/Bad.json: B: duplicate id 'x'"},
        BadCase{"not a scene", R"([1, 2])", "Scenes/Bad.json: a scene file is {\"objects\": [...]}"},
        BadCase{"a syntax error", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                "Scenes/Bad.json: not valid JSON: [json.exception.parse_error.101] parse error at line 2, column 16: syntax error "
                "while parsing object key - unexpected '}'; expected string literal"},
        BadCase{"the last of equal keys counts", OneComponent(R"("i": 1, "i": "3")"), "Scenes/Bad.json: A: Everything.i: expected int, found string"},
        BadCase{"unknown keys in key order", R"({"objects": [{"name": "A", "zeta": 1, "alpha": 2}]})", "Scenes/Bad.json: A: unknown object key 'alpha'"},
        BadCase{"after a byte-order mark", "\xEF\xBB\xBF" R"({"objects": [{"name": "A", "compnents": []}]})",
                "Scenes/Bad.json: A: unknown object key 'compnents'"},
        // Hostile files: nesting that would exhaust the stack, numbers that do not fit, long values
        // and control characters in error texts.
        BadCase{"children nested past the limit",
                R"({"objects": [)" + Nested(R"({"name": "A", "children": [)", R"({"name": "B"})", "]}", 12'000) + "]}",
                "Scenes/Bad.json: not valid JSON: values nest deeper than 128 levels"},
        BadCase{"arrays nested in a reference field", OneComponent(R"("other": )" + Nested("[", "", "]", 65'000)),
                "Scenes/Bad.json: not valid JSON: values nest deeper than 128 levels"},
        BadCase{"arrays nested up to the limit", OneComponent(R"("other": )" + Nested("[", "", "]", 123)),
                "Scenes/Bad.json: A: Everything.other: expected a reference \"#id\", found " + std::string(60, '[') + "..."},
        BadCase{"an int beyond 64 bits", OneComponent(R"("i": 100000000000000000000)"), "Scenes/Bad.json: A: Everything.i: expected int, found number"},
        BadCase{"a number beyond double", OneComponent(R"("f": 1e400)"),
                "Scenes/Bad.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        BadCase{"an int beyond 64 bits", OneComponent(R"("i": 18446744073709551615)"),
                "Scenes/Bad.json: A: Everything.i: the number 18446744073709551615 is out of range (-2147483648 to 2147483647)"},
        BadCase{"an int beyond 32 bits", OneComponent(R"("conds": [[{"stateName": "S", "stateNum": -2147483649}]])"),
                "Scenes/Bad.json: A: Everything.conds[0][0].stateNum: the number -2147483649 is out of range (-2147483648 to 2147483647)"},
        BadCase{"an int list item beyond 32 bits", OneComponent(R"("ints": [1, 1099511627776])"),
                "Scenes/Bad.json: A: Everything.ints[1]: the number 1099511627776 is out of range (-2147483648 to 2147483647)"},
        BadCase{"a float beyond float", OneComponent(R"("f": 1e300)"),
                "Scenes/Bad.json: A: Everything.f: the number 1e+300 is out of range for a float"},
        BadCase{"a position beyond float", R"({"objects": [{"name": "A", "transform": {"position": [1e300, 0, 0]}}]})",
                "Scenes/Bad.json: A: transformposition: the number 1e+300 is out of range for a float"},
        BadCase{"a long value quoted in an error", OneComponent(R"("other": [")" + std::string(10'000, 'x') + R"("])"),
                "Scenes/Bad.json: A: Everything.other: expected a reference \"#id\", found [\"" + std::string(58, 'x') + "..."},
        BadCase{"control characters in a name", R"({"objects": [{"name": "A\u0000\nB", "components": [{"type": "Nope"}]}]})",
                "Scenes/Bad.json: A\\x00\\nB: unknown component type 'Nope'"}));

// A part that is exactly "." or ".." is refused wherever it stands, even in "room/..", which would
// not leave the folder; dots inside a longer name are fine. Empty parts from doubled or trailing
// slashes pass, but an empty address, a leading slash, a backslash and a zero byte do not. The
// zero-byte case passes its length, 8, because a string built from the bare literal would end at
// the zero.
TEST(ContentAddress, OnlyRelativeAddressesThatStayInsideAreSafe) {
    const std::pair<std::string, bool> cases[] = {
        {"room/Scenes/Title", true}, {"Title", true}, {"room//Scenes", true}, {"room/Scenes/", true},
        {".hidden/a", true}, {"a/..b", true}, {"a/b..", true}, {"a/.../b", true},
        {"", false}, {"/abs/path", false}, {"..", false}, {".", false}, {"../etc/passwd", false},
        {"room/../../evil", false}, {"room/..", false}, {"./room", false}, {"room/./x", false}, {"room/.", false},
        {"room\\..\\x", false}, {std::string("room/T\0x", 8), false},
    };
    for (const auto& [address, safe] : cases) EXPECT_EQ(ContentStore::IsSafeAddress(address), safe) << address;
}

// The loader throws the same type of error for an absent file, a refused address and broken JSON,
// so callers need one handler for all three.
TEST_F(ContentTest, MissingAndUnsafeAddressesAreContentErrors) {
    EXPECT_THROW(t.content.LoadTemplate("Nowhere"), ContentError);
    EXPECT_THROW(t.content.LoadScene("../etc/passwd"), ContentError);
    EXPECT_THROW(t.content.LoadScene("/abs/path"), ContentError);
    try {
        // The 17 counts the 15 characters up to "T", the zero byte and the "x". The message has to
        // show the zero as \x00, or the text would seem to end there.
        t.content.LoadTemplate(std::string("room1/Prefabs/T\0x", 17));
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "'room1/Prefabs/T\\x00x' is not a valid content address");
    }
    // The address has no extension, but the message names the file with it, so that the author
    // knows which file to open.
    t.WriteContent("Broken.json", "{not json");
    try {
        t.content.LoadScene("Broken");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json: not valid JSON"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// The scene places the same template twice, once with its own name, id and position and once with
// just the active flag changed, to show which values are overridden and which stay.
TEST_F(ContentTest, TemplateInstancesInAFileAreBuiltWithOverridesAndTheirOwnReferences) {
    t.WriteContent("Box.json", kTemplate);
    // Here "#left" is read as a component reference. The Target sits on the lid inside the box,
    // and a reference is not searched for in the children of the object it names.
    t.WriteContent("Scene.json", R"({"objects": [
        {"template": "Box", "name": "Left", "id": "left", "transform": {"position": [-3, 0, 0]}},
        {"template": "Box", "active": false},
        {"name": "Pointer", "components": [{"type": "Everything", "target": "#left"}]}]})");
    // The scene's reference to the instance expects a Target on it; Box's root has none.
    EXPECT_THROW(t.content.LoadScene("Scene"), ContentError);
    // The same address is written again with "other" instead of "target". The load below must read
    // the new text, so the failed load may not leave anything behind.
    t.WriteContent("Scene.json", R"({"objects": [
        {"template": "Box", "name": "Left", "id": "left", "transform": {"position": [-3, 0, 0]}},
        {"template": "Box", "active": false},
        {"name": "Pointer", "components": [{"type": "Everything", "other": "#left"}]}]})");
    t.world.LoadSceneNow(*t.content.LoadScene("Scene"));
    GameObject* left = t.world.FindByName("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform().LocalPosition(), (Vector3{-3, 0, 0}));
    // The box's "#lid" is looked up within its own instance, although the scene holds two boxes
    // and thus two lids.
    EXPECT_EQ(left->GetComponent<Everything>()->other.Get(), left->Find("Lid")) << "references inside the template stay inside";
    EXPECT_EQ(t.world.FindByName("Pointer")->GetComponent<Everything>()->other.Get(), left);
    // Inactive objects count among the roots too. The second one is the box that overrides nothing
    // but its active flag.
    ASSERT_EQ(t.world.ActiveScene().roots.size(), 3u);
    EXPECT_EQ(t.world.ActiveScene().roots[1]->Name(), "Box");
    EXPECT_FALSE(t.world.ActiveScene().roots[1]->ActiveSelf());
    EXPECT_EQ(t.world.ActiveScene().roots[1]->transform().LocalPosition(), (Vector3{1, 2, 3})) << "the template's own placement";
}

// Three small sets of files that grow only when templates are expanded, by number of objects, by
// chain length and by depth. The limits have to stop them during loading, before the objects are
// built.
TEST_F(ContentTest, TemplatesThatBuildTooMuchOrNestTooDeepAreContentErrors) {
    // Nine templates, each placing the next ten times, would build 10^8 objects.
    for (int level = 1; level < 9; ++level) {
        std::string children;
        // The comma goes before all items but the first, because JSON allows none at the end of a
        // list.
        for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + R"({"template": "Bomb/T)" + std::to_string(level + 1) + "\"}";
        t.WriteContent("Bomb/T" + std::to_string(level) + ".json", R"({"name": "N", "children": [)" + children + "]}");
    }
    t.WriteContent("Bomb/T9.json", R"({"name": "Leaf"})");
    // A chain of templates, each placing the next.
    for (int level = 0; level < 3'300; ++level)
        t.WriteContent("Chain/T" + std::to_string(level) + ".json",
                       R"({"name": "L", "children": [{"template": "Chain/T)" + std::to_string(level + 1) + R"("}]})");
    // Ends the chain, so that the files are valid apart from its length. T0 to T63 are 64 nested
    // templates, so T64 is the first one refused.
    t.WriteContent("Chain/T3300.json", R"({"name": "End"})");
    // Objects 60 deep in a template, placed 60 deep in another.
    t.WriteContent("Deep/Inner.json", Nested(R"({"name": "I", "children": [)", R"({"name": "Core"})", "]}", 59));
    // 59 objects here and 60 in the inner file make 119, over the limit of 100. Neither file is
    // too deep alone: 59 objects with their lists and one more object are 119 JSON levels, under
    // the parser's 128.
    t.WriteContent("Deep/Outer.json", Nested(R"({"name": "O", "children": [)", R"({"template": "Deep/Inner"})", "]}", 59));
    struct Case {
        const char* address;
        const char* message;  // part of the error, naming the file at fault
    };
    const Case cases[] = {
        {"Bomb/T1", "Bomb/T4.json: N/N: builds more than 50000 objects (templates expanded), more than a file may"},
        {"Chain/T0", "template 'Chain/T64' is placed inside templates nested more than 64 deep"},
        {"Deep/Outer", "/I: objects nest deeper than 100 levels (templates expanded)"},
    };
    for (const Case& c : cases) {
        // A case that loads is recorded with ADD_FAILURE, which does not leave the test, so the
        // remaining cases are still tried.
        try {
            t.content.LoadTemplate(c.address);
            ADD_FAILURE() << c.address << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The decision depends on where a link leads and not on its being a link: two lead outside and are
// refused, one leads to a neighbour and loads.
TEST_F(ContentTest, LinksOutOfTheContentFolderAreNotFollowed) {
    TempDir outside;
    {
        // Valid template text, so nothing but its place can be the reason for refusing it. The
        // inner block closes the stream, and so writes the text out, before the link is followed.
        std::ofstream(outside.Path() / "Secret.json") << R"({"name": "Secret"})";
    }
    t.WriteContent("room1/Prefabs/Box.json", R"({"name": "Box"})");
    const auto prefabs = t.contentDir.Path() / "room1/Prefabs";
    std::filesystem::create_symlink(outside.Path() / "Secret.json", prefabs / "Secret.json");
    std::filesystem::create_symlink("/etc/passwd", prefabs / "Passwd.json");
    std::filesystem::create_symlink(prefabs / "Box.json", prefabs / "Alias.json");
    // Has to exist before the loads, as it can only collect what is logged after it.
    LogCapture log;
    for (const char* address : {"room1/Prefabs/Secret", "room1/Prefabs/Passwd"}) {
        try {
            t.content.LoadTemplate(address);
            ADD_FAILURE() << address << " loaded";
        } catch (const ContentError& e) {
            // The caller gets the same message as for an address with no file at all; that a link
            // was the reason is said in the log alone.
            EXPECT_EQ(std::string(e.what()), "no content at address '" + std::string(address) + "'");
        }
    }
    const auto texts = log.Texts();
    // One line for each of the two refused links. The end of the line is compared, as the part
    // before it varies with the file.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& line) { return line.ends_with("links outside its folder and is not read"); }), 2)
        << ::testing::PrintToString(texts);
    // The alias gives the name stored in the file it leads to, which shows that the link was
    // really followed.
    EXPECT_EQ(t.content.LoadTemplate("room1/Prefabs/Alias")->root.name, "Box") << "links inside the folder are fine";
}

// The cycle is recognised as such: following it until the limit of 64 nested templates would also
// stop, but with a message that hides the real mistake.
TEST_F(ContentTest, ATemplateContainingItselfIsAContentError) {
    t.WriteContent("Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
    try {
        t.content.LoadTemplate("Loop");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("contains an instance of itself"), std::string::npos) << e.what();
    }
}

}  // namespace
