// The name-keyed authored tables: first-match reads, the once-built Table, list order, shared and
// copied records, and loading every family from content with faults that name the field.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/escape_room/state/diff_name_dictionary.h"
#include "common/escape_room/state/hint_name_dictionary.h"
#include "common/escape_room/state/item_name_dictionary.h"
#include "common/escape_room/state/state_name_dictionary.h"
#include "common/escape_room/state/table_codecs.h"
#include "platform/content/content_loader.h"
#include "tests/support/test_world.h"

using namespace Quillon::Common::Scripts::EscapeRoom::Tool::CustomDictionary;
using Quillon::Common::Scripts::Tool::DuplicateKeyError;
using Quillon::Common::Scripts::Tool::KeyNotFoundError;
using Quillon::Common::Scripts::Tool::StateNameDictionary;
using namespace Quillon::Platform;
using HintNamePrefabs::HintAnswerPrefabs;
using DiffNameFindSet::FindSet;

namespace {

// Per table: how to make a value that stands for `n`, and read `n` back.
template <class Table>
struct Values {
    // The general form serves the tables whose values are plain ints, where the number is its own
    // value. A table with another value type needs a specialisation below.
    static typename Table::mapped_type Make(int n) { return n; }
    static int Id(int v) { return v; }
};
template <>
struct Values<ItemNameSprite::ItemNameSpriteDictionary> {
    // The number travels as the sprite's width. The small whole numbers used here survive the trip
    // through float exactly.
    static std::shared_ptr<const Sprite> Make(int n) {
        auto s = std::make_shared<Sprite>();
        s->rect.width = static_cast<float>(n);
        return s;
    }
    static int Id(const std::shared_ptr<const Sprite>& v) { return static_cast<int>(v->rect.width); }
};
template <>
struct Values<HintNamePrefabs::HintNamePrefabsDictionary> {
    // Both addresses carry the number, but only the hint's is read back: for 3 it is "Hint3", and
    // skipping the four letters of "Hint" leaves "3".
    static HintAnswerPrefabs Make(int n) { return {{"Hint" + std::to_string(n)}, {"Answer" + std::to_string(n)}}; }
    static int Id(const HintAnswerPrefabs& v) { return std::stoi(v.hintPrefab.address.substr(4)); }
};
template <>
struct Values<DiffNameFindSet::DiffNameFindeSetDictionary> {
    // The number is stored as the count of check marks, so it must not be negative: the cast to
    // size_t would turn it into a huge size. The marks themselves stay empty and are not looked
    // at.
    static std::shared_ptr<FindSet> Make(int n) {
        auto f = std::make_shared<FindSet>();
        f->DisplayCheckMark.resize(static_cast<size_t>(n));
        return f;
    }
    static int Id(const std::shared_ptr<FindSet>& v) { return static_cast<int>(v->DisplayCheckMark.size()); }
};

// Runs the same behaviour checks over each table family. Tests speak only in keys and ints; Values
// turns an int into the family's value type and back, so no test needs to know what a table holds.
template <class Table>
class AuthoredTables : public ::testing::Test {
protected:
    using Pair = typename Table::pair_type;
    using V = Values<Table>;

    // Replaces the authored list only. A map that Table() has already built would not follow, so
    // tests call this before their first call of Table().
    void Fill(std::vector<std::pair<std::string, int>> pairs) {
        table.m_list.clear();
        for (auto& [key, n] : pairs) table.m_list.push_back(Pair(key, V::Make(n)));
    }
    // Looks the key up through the const indexer; for a missing key the exception leaves from
    // there, before Id sees a value.
    int Read(const std::string& key) const { return V::Id(table[key]); }

    Table table;
};

using Tables = ::testing::Types<StateNameDictionary, ItemNameSprite::ItemNameSpriteDictionary,
                                ItemNameInt::ItemNameIntDictionary, HintNamePrefabs::HintNamePrefabsDictionary,
                                DiffNameFindSet::DiffNameFindeSetDictionary>;
// Each TYPED_TEST below is compiled and run once per listed type. A new family joins by being
// added to Tables, with a Values specialisation if its value is not an int.
TYPED_TEST_SUITE(AuthoredTables, Tables);

TYPED_TEST(AuthoredTables, ReadFindsTheFirstMatchAndTableRejectsAKeyListedTwice) {
    // "a" appears first with 1 and later with 3, so the value read tells which occurrence won.
    // Members are reached through this-> because the base class depends on the type parameter.
    this->Fill({{"a", 1}, {"b", 2}, {"a", 3}});
    EXPECT_EQ(this->Read("a"), 1);
    EXPECT_EQ(this->Read("b"), 2);
    // The second attempt shows that a failed build leaves nothing behind: a half-filled map kept
    // from the first call would be returned here instead of throwing again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            this->table.Table();
            FAIL() << "a key listed twice must fail Table";
        } catch (const DuplicateKeyError& e) {
            EXPECT_EQ(e.Key(), "a");
        }
    }
    EXPECT_EQ(this->Read("a"), 1) << "the indexer still reads the first occurrence";
}

TYPED_TEST(AuthoredTables, AMissingKeyIsAnErrorNamingIt) {
    this->Fill({{"a", 1}});
    try {
        this->Read("IsClearClockMystery");
        FAIL() << "expected a missing-key error";
    } catch (const KeyNotFoundError& e) {
        EXPECT_EQ(e.Key(), "IsClearClockMystery");
    }
    // The list holds "a" only, so a lookup that ignored case would find it and not throw.
    EXPECT_THROW(this->Read("A"), KeyNotFoundError) << "names compare exactly";
}

TYPED_TEST(AuthoredTables, TableIsBuiltOnceWhileTheIndexerFollowsTheList) {
    using P = typename TestFixture::Pair;
    this->Fill({{"a", 1}, {"b", 2}});
    // Building happens here. The reference is kept to show later that the very same map object is
    // returned, not an equal one built again.
    const auto& map = this->table.Table();
    ASSERT_EQ(map.size(), 2u);
    // Swaps in a whole new pair. The map therefore keeps the value it was built with, 1, even for
    // families that hold shared pointers, while the indexer searches the list each time and finds
    // 5.
    this->table.m_list[0] = P("a", TestFixture::V::Make(5));
    this->table.m_list.push_back(P("c", TestFixture::V::Make(6)));

    EXPECT_EQ(&this->table.Table(), &map);
    EXPECT_EQ(this->table.Table().size(), 2u);
    EXPECT_EQ(TestFixture::V::Id(this->table.Table().at("a")), 1);
    EXPECT_FALSE(this->table.Table().contains("c"));
    EXPECT_EQ(this->Read("a"), 5);
    EXPECT_EQ(this->Read("c"), 6);
}

TYPED_TEST(AuthoredTables, EnumerationYieldsThePairsInListOrder) {
    // The repeated "a" is deliberate: walking the list does not go through Table(), so duplicates
    // neither throw nor disappear.
    this->Fill({{"c", 3}, {"a", 1}, {"b", 2}, {"a", 4}});
    std::vector<std::string> keys;
    std::vector<int> ids;
    for (const auto& pair : this->table) {
        keys.push_back(pair.Key());
        ids.push_back(TestFixture::V::Id(pair.Value()));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "a", "b", "a"}));
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2, 4}));
}

TEST(FindSetTable, AWriteThroughAnyLookupChangesTheAuthoredEntry) {
    DiffNameFindSet::DiffNameFindeSetDictionary table;
    table.m_list.push_back({"Diff1", std::make_shared<FindSet>()});
    table.m_list.push_back({"Diff2", std::make_shared<FindSet>()});

    // The list and the built map point to the same record. One write goes through the indexer and
    // is read from the list, the other goes through the map and is read by the indexer, which
    // covers both directions.
    table["Diff1"]->IsFind = true;
    table.Table().at("Diff2")->IsFind = true;

    EXPECT_TRUE(table.m_list[0].Value()->IsFind);
    EXPECT_TRUE(table["Diff2"]->IsFind);
}

TEST(FindSetTable, ACopiedTableOwnsItsRecords) {
    DiffNameFindSet::DiffNameFindeSetDictionary original;
    original.m_list.push_back({"Diff1", std::make_shared<FindSet>()});
    // Copying the pointers alone would leave both tables sharing one FindSet, and marking a
    // difference as found in the copy would mark it in the original too. The copy gets new
    // records, and its own map leads to them.
    DiffNameFindSet::DiffNameFindeSetDictionary copy = original;
    copy["Diff1"]->IsFind = true;
    EXPECT_FALSE(original["Diff1"]->IsFind);
    EXPECT_TRUE(copy.Table().at("Diff1")->IsFind);
}

TEST(HintPrefabsTable, AReadHandsOutACopy) {
    HintNamePrefabs::HintNamePrefabsDictionary table;
    table.m_list.push_back({"Hint1", HintAnswerPrefabs{{"H1"}, {"A1"}}});
    // Records of this family are held by value, unlike a FindSet, so changing what was read leaves
    // the authored entry alone.
    HintAnswerPrefabs read = table["Hint1"];
    read.hintPrefab.address = "changed";
    EXPECT_EQ(table["Hint1"].hintPrefab.address, "H1");
}

// ------------------------------------------------------------------ loading from content

struct TableHolder : Component {
    // One field per table family lets a single component exercise all the codecs. The field names
    // reappear in the JSON and in the expected error messages, so renaming one means changing
    // those as well.
    StateNameDictionary states;
    ItemNameSprite::ItemNameSpriteDictionary sprites;
    ItemNameInt::ItemNameIntDictionary ints;
    HintNamePrefabs::HintNamePrefabsDictionary hints;
    DiffNameFindSet::DiffNameFindeSetDictionary finds;
};

// Has to run before any content naming "TableHolder" is parsed; SetUp sees to that.
void RegisterHolder() {
    ComponentBuilder<TableHolder>("TableHolder", "Tests.TableHolder")
        .Field("states", &TableHolder::states)
        .Field("sprites", &TableHolder::sprites)
        .Field("ints", &TableHolder::ints)
        .Field("hints", &TableHolder::hints)
        .Field("finds", &TableHolder::finds)
        .Register();
}

// The smallest file the sprite loader accepts: a PNG signature and an IHDR of 8 x 4 pixels.
std::string TinyPng() {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The lengths are passed explicitly because the literals contain zero bytes, at which a plain
    // C string would end. PNG numbers are big-endian: a chunk length of 13, then width 8 and
    // height 4.
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x08\0\0\0\x04", 8);
    return png;
}

// Covers the edge cases of a valid table: a key listed twice, a null sprite, a negative int, a
// FindSet without IsFind and one with no marks. The "#" references name the ids of the children at
// the end, which come after the component that uses them.
constexpr const char* kRoom = R"({"name": "Room", "components": [{"type": "TableHolder",
  "states": [{"key": "IsOpenDoor", "value": 1}, {"key": "DialTop", "value": 3}, {"key": "IsOpenDoor", "value": 9}],
  "sprites": [{"key": "PinkKey", "value": "Items/key"}, {"key": "Nothing", "value": null}],
  "ints": [{"key": "PinkKey", "value": -2}],
  "hints": [{"key": "Hint1", "value": {"hintPrefab": "Hints/H1", "answerPrefab": "Hints/A1"}}],
  "finds": [{"key": "Diff1", "value": {"DisplayCheckMark": ["#mark1", "#mark2"]}}, {"key": "Diff2", "value": {"IsFind": false, "DisplayCheckMark": []}}]}],
  "children": [{"name": "Mark1", "id": "mark1"}, {"name": "Mark2", "id": "mark2"}]})";

class TableContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHolder();
        // The picture must exist before parsing, since an address without a picture is a content
        // error.
        t.WriteContent("Items/key.png", TinyPng());
    }
    Quillon::Testing::TestWorld t;
};

TEST_F(TableContent, EveryFamilyLoadsItsPairsInAuthoredOrder) {
    const Template tmpl = ParseTemplate(kRoom, "Room.json", &t.content);
    GameObject& room = t.world.Instantiate(tmpl);
    const auto& h = *room.GetComponent<TableHolder>();

    // Loading keeps the second "IsOpenDoor" instead of rejecting it; the indexer then returns the
    // first value, 1, and not 9.
    ASSERT_EQ(h.states.m_list.size(), 3u);
    EXPECT_EQ(h.states.m_list[1].Key(), "DialTop");
    EXPECT_EQ(h.states["IsOpenDoor"], 1);
    EXPECT_EQ(h.states["DialTop"], 3);
    ASSERT_NE(h.sprites["PinkKey"], nullptr);
    EXPECT_EQ(h.sprites["PinkKey"]->rect.width, 8);
    // A null picture is a stored value: the key is found and yields an empty pointer, where an
    // unlisted key would throw.
    EXPECT_EQ(h.sprites["Nothing"], nullptr);
    EXPECT_EQ(h.ints["PinkKey"], -2);
    EXPECT_EQ(h.hints["Hint1"].hintPrefab.address, "Hints/H1");
    EXPECT_EQ(h.hints["Hint1"].answerPrefab.address, "Hints/A1");
    EXPECT_FALSE(h.finds["Diff1"]->IsFind);
    ASSERT_EQ(h.finds["Diff1"]->DisplayCheckMark.size(), 2u);
    // The reference has been resolved to the child of this instance, not to something in the
    // template.
    EXPECT_EQ(h.finds["Diff1"]->DisplayCheckMark[1].Get(), room.Find("Mark2"));
    EXPECT_TRUE(h.finds["Diff2"]->DisplayCheckMark.empty());
}

TEST_F(TableContent, EachInstanceHasItsOwnFindSetsPointingIntoItself) {
    const Template tmpl = ParseTemplate(kRoom, "Room.json", &t.content);
    GameObject& a = t.world.Instantiate(tmpl);
    // Both rooms come from one template. If instances shared its FindSet records, the write to the
    // first would show up in the second, and marks in one room could point at objects in the
    // other.
    GameObject& b = t.world.Instantiate(tmpl);
    auto& finds = a.GetComponent<TableHolder>()->finds;
    auto& otherFinds = b.GetComponent<TableHolder>()->finds;
    finds["Diff1"]->IsFind = true;
    EXPECT_FALSE(otherFinds["Diff1"]->IsFind);
    EXPECT_EQ(finds["Diff1"]->DisplayCheckMark[0].Get(), a.Find("Mark1"));
    EXPECT_EQ(otherFinds["Diff1"]->DisplayCheckMark[0].Get(), b.Find("Mark1"));
}

struct BadTable {
    const char* what;
    const char* component;  // the TableHolder's fields
    // The full text, compared exactly, so rewording an error in the loader means updating the case
    // here.
    const char* message;
};

// Lets GoogleTest name a failing case by its description instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const BadTable& c) { return out << c.what; }

class TableContentErrors : public TableContent, public ::testing::WithParamInterface<BadTable> {};

TEST_P(TableContentErrors, NameTheFieldAndThePair) {
    // Splices the case's text in as further fields of the component, so it must be a bare "name":
    // value without braces around it.
    const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [{"type": "TableHolder", )") +
                              GetParam().component + "}]}]}";
    try {
        // Parsing alone must report the fault; no object is created from the scene.
        ParseScene(scene, "Bad.json", &t.content);
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Messages lead from the file through object, component and field to the pair's index, and on to
// .key or .value where one of them is at fault. The unknown-field case puts a good pair first, so
// the index must read [1]. "isFind" differs from the real field only in case, and "1" as a string
// is not converted to an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableContentErrors,
    ::testing::Values(
        BadTable{"not an array", R"("states": {"IsOpenDoor": 1})",
                 "Bad.json: A: TableHolder.states: expected list of key/value pairs of int, found object"},
        BadTable{"a pair that is not an object", R"("states": [["IsOpenDoor", 1]])",
                 "Bad.json: A: TableHolder.states[0]: expected a {\"key\", \"value\"} object, found array"},
        BadTable{"an unknown pair field", R"("states": [{"key": "a", "value": 1}, {"key": "b", "val": 1}])",
                 "Bad.json: A: TableHolder.states[1]: unknown field 'val' of a key/value pair"},
        BadTable{"a pair without a value", R"("ints": [{"key": "a"}])",
                 "Bad.json: A: TableHolder.ints[0]: a key/value pair needs 'value'"},
        BadTable{"a pair without a key", R"("ints": [{"value": 1}])",
                 "Bad.json: A: TableHolder.ints[0]: a key/value pair needs 'key'"},
        BadTable{"a mistyped key", R"("states": [{"key": 3, "value": 1}])",
                 "Bad.json: A: TableHolder.states[0].key: expected string, found number"},
        BadTable{"a mistyped value", R"("states": [{"key": "a", "value": "1"}])",
                 "Bad.json: A: TableHolder.states[0].value: expected int, found string"},
        BadTable{"an unknown record field", R"("finds": [{"key": "d", "value": {"isFind": true}}])",
                 "Bad.json: A: TableHolder.finds[0].value: unknown field 'isFind' of FindSet"},
        BadTable{"a missing picture", R"("sprites": [{"key": "PinkKey", "value": "Items/none"}])",
                 "Bad.json: A: TableHolder.sprites[0].value: no picture at address 'Items/none'"},
        BadTable{"a dangling mark", R"("finds": [{"key": "d", "value": {"DisplayCheckMark": ["#ghost"]}}])",
                 "Bad.json: A: TableHolder.finds[0].value.DisplayCheckMark[0]: dangling reference \"#ghost\""}));

}  // namespace
