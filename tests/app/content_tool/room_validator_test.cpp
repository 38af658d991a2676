// The room validator: a small valid room, then one fault planted at a time, each reported with
// its file, line, object path and field and what would fix it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_tool/content_build.h"
#include "app/content_tool/room_validator.h"
#include "app/game/registration.h"
#include "tests/support/test_world.h"

using namespace Quillon::ContentTool;
using Quillon::Testing::TempDir;
using Quillon::Testing::WriteFile;
namespace fs = std::filesystem;

namespace {

// Checks ValidateRoom by building a tiny room on disk, damaging it by text replacement and
// comparing the faults that come back. Each validator test makes its own Room, whose constructor
// writes the valid content below; Room::Replace plants a fault, and Lines turns the result into
// text. Tests that compare that text whole also fail on an extra fault or a changed order, while
// the table of planted faults looks for one expected line start. BuildContent supplies the
// pictures for one test, and the last test runs it by itself on a source and an output folder.
const char* kMain = R"({"objects": [
 {"name": "Managers", "components": [
   {"type": "StateManager", "stateNameList": ["DoorOpen", "UseKey"], "itemNameList": ["Key"]},
   {"type": "HintReleaseManager", "hintNameList": ["Door"]},
   {"type": "HintManager",
    "mysteryInfoList": [{"targetHintName": "Door", "clearCheckStateNames": ["DoorOpen"]}],
    "hintAnswerUI": [{"key": "Door", "value": {"hintPrefab": "demo/Prefabs/Hint", "answerPrefab": "demo/Prefabs/Hint"}}]}
 ]},
 {"template": "demo/Prefabs/Views/North"}
]})";

// The line breaks in this literal count: ownState stands on its fifth line, checkSelectedItemNames
// and consumeItems on its sixth, and the expected faults name North.json:5 and North.json:6. kMain
// is bound the same way, with targetHintName on its sixth line. DoorOpen, Key and UseKey are names
// kMain declares, and leftRoomPrefab points back to this same template, so a single view makes a
// valid room.
const char* kNorth = R"({"name": "North",
 "components": [{"type": "RoomBase", "leftRoomPrefab": "demo/Prefabs/Views/North"}],
 "children": [
  {"name": "Door", "components": [
    {"type": "ObjectBase", "ownState": "DoorOpen", "needItem": true,
     "checkSelectedItemNames": ["Key"], "isConsumeItem": true, "consumeItems": ["UseKey"]}]}
 ]})";

struct Room {
    TempDir dir;
    // The folder's name is the room's name: faults and template addresses start with demo/, so
    // Prefabs/Views/North.json in here answers to the address demo/Prefabs/Views/North.
    fs::path Path() const { return dir.Path() / "rooms/demo"; }

    Room() {
        // Runs again for every Room made, many times in one process, so the registration has to
        // bear repeating.
        Quillon::Game::RegisterGameTypes();
        // Empty, yet needed: a room without a Title scene is itself a fault.
        WriteFile(Path() / "Scenes/Title.json", R"({"objects": []})");
        WriteFile(Path() / "Scenes/Main.json", kMain);
        WriteFile(Path() / "Prefabs/Hint.json", R"({"name": "Hint"})");
        WriteFile(Path() / "Prefabs/Views/North.json", kNorth);
        WriteFile(Path() / "Scripts/door.lua", "return {}\n");
    }

    // Changes only the first match of `from`, so a string that occurs more than once has to be
    // made longer to reach a later one. Text that is not found is a fatal failure, but in a helper
    // that ends only this call: the test goes on with the file unchanged.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(Path() / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        WriteFile(Path() / file, s);
    }
};

// Ends each fault with a newline, so an empty result stands for no faults at all, and keeps the
// order in which the validator returned them.
std::string Lines(const std::vector<RoomFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.ToString() + "\n";
    return out;
}

}  // namespace

// The baseline for the rest: if the untouched room had a fault, the tests that compare exact text
// would fail for a reason other than their own.
TEST(RoomValidator, AValidRoomHasNoFaults) {
    Room room;
    EXPECT_EQ(Lines(ValidateRoom(room.Path(), {})), "");
}

TEST(RoomValidator, EachPlantedFaultIsNamedWithWhereAndTheFix) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // the start of the fault's line
    };
    const Case cases[] = {
        {"Prefabs/Views/North.json", "\"ownState\": \"DoorOpen\"", "\"ownState\": \"DoorOpn\"",
         "demo/Prefabs/Views/North.json:5: North/Door: ObjectBase.ownState: the state 'DoorOpn' is not declared: add it to "
         "StateManager.stateNameList"},
        {"Prefabs/Views/North.json", "[\"Key\"]", "[\"Kye\"]",
         "demo/Prefabs/Views/North.json:6: North/Door: ObjectBase.checkSelectedItemNames: the item 'Kye' is not declared: add it "
         "to StateManager.itemNameList"},
        {"Prefabs/Views/North.json", "[\"UseKey\"]", "[\"UsedKey\"]",
         "demo/Prefabs/Views/North.json:6: North/Door: ObjectBase.consumeItems: the state 'UsedKey' is not declared"},
        {"Prefabs/Views/North.json", "[\"UseKey\"]}", "[\"UseKey\"], \"extraChangeStateSets\": [{\"key\": \"DoorOpne\", \"value\": 1}]}",
         "demo/Prefabs/Views/North.json:6: North/Door: ObjectBase.extraChangeStateSets: the state 'DoorOpne' is not declared"},
        {"Prefabs/Views/North.json", "[\"UseKey\"]}", "[\"UseKey\"]}, {\"type\": \"ItemCombiner\", \"combineList\": "
         "[{\"firstItemName\": \"Key\", \"secondItemName\": \"Kye\", \"changeStateSets\": [{\"key\": \"UsedKey\", \"value\": 1}]}]}",
         "demo/Prefabs/Views/North.json:6: North/Door: ItemCombiner.secondItemName: the item 'Kye' is not declared"},
        {"Prefabs/Views/North.json", "[\"UseKey\"]}", "[\"UseKey\"]}, {\"type\": \"ItemCombiner\", \"combineList\": "
         "[{\"firstItemName\": \"Key\", \"secondItemName\": \"Key\", \"changeStateSets\": [{\"key\": \"UsedKey\", \"value\": 1}]}]}",
         "demo/Prefabs/Views/North.json:6: North/Door: ItemCombiner.changeStateSets: the state 'UsedKey' is not declared"},
        {"Scenes/Main.json", "\"targetHintName\": \"Door\"", "\"targetHintName\": \"Window\"",
         "demo/Scenes/Main.json:6: Managers: HintManager.targetHintName: the hint 'Window' is not declared: add it to "
         "HintReleaseManager.hintNameList"},
        {"Scenes/Main.json", "\"hintNameList\": [\"Door\"]", "\"hintNameList\": [\"Door\", \"Window\"]", ""},
        {"Prefabs/Views/North.json", "{\"type\": \"RoomBase\", \"leftRoomPrefab\": \"demo/Prefabs/Views/North\"}", "",
         "demo/Prefabs/Views/North.json: North: a view template needs its navigation: add a RoomBase component"},
        {"Prefabs/Views/North.json", "Views/North\"", "Views/Nowhere\"",
         "demo/Prefabs/Views/North.json: North: RoomBase.leftRoomPrefab: no template at address 'demo/Prefabs/Views/Nowhere'"},
        {"Prefabs/Views/North.json", "\"ownState\"", "\"ownStat\"",
         "demo/Prefabs/Views/North.json: North/Door: ObjectBase.ownStat: unknown field: ObjectBase has isRelateMystery, "},
        {"Scenes/Main.json", "\"type\": \"StateManager\"", "\"type\": \"StateManagr\"",
         "demo/Scenes/Main.json: Managers: unknown component type 'StateManagr'"},
        {"Scripts/door.lua", "return {}", "return {\nlocal",
         "demo/Scripts/door.lua:2: unexpected symbol near 'local' (the script does not compile"},
        {"Scripts/door.lua", "return {}", "local door = {}\nfunction door.OnPushd(o) end\nreturn door",
         "demo/Scripts/door.lua:2: no object sends the event 'OnPushd': name it after one the room sends (OnChangeUserAnswer, "},
        // Events the room sends itself later are events an object can send.
        {"Scripts/door.lua", "return {}",
         "local door = {}\nfunction door.OnPushed(o) ScriptEventTimer.WaitSecond(\"Swung\", o, 1) end\nfunction door.Swung(o) end\n"
         "door.Shown = function(o) end\nreturn door",
         "demo/Scripts/door.lua:4: no object sends the event 'Shown'"},

    };
    for (const Case& c : cases) {
        // A new room for each row, so that no planted fault carries over to the next.
        Room room;
        room.Replace(c.file, c.from, c.to);
        const std::string lines = Lines(ValidateRoom(room.Path(), {}));
        // An empty string is found in any text, so the search below would accept whatever came
        // back; a row that expects no fault has to compare the whole result.
        if (*c.expected == '\0') {
            // A hint declared but without panels is only a fault where a field targets it.
            EXPECT_EQ(lines, "") << c.to;
            continue;
        }
        EXPECT_NE(lines.find(c.expected), std::string::npos) << "planted " << c.to << "\ngot:\n" << lines;
    }
}

TEST(RoomValidator, AHandlerForAnAuthoredTweenEventIsSent) {
    Room room;
    // The same handler is a fault in the table above, where nothing sends Shown. Here the
    // TweenSetting added to North sends it through customEventName, so the result has to be empty.
    room.Replace("Scripts/door.lua", "return {}", "local door = {}\ndoor.Shown = function(o) end\nreturn door");
    room.Replace("Prefabs/Views/North.json", "\"components\": [{\"type\": \"RoomBase\"",
                 "\"components\": [{\"type\": \"TweenSetting\", \"customEventName\": \"Shown\"}, {\"type\": \"RoomBase\"");
    EXPECT_EQ(Lines(ValidateRoom(room.Path(), {})), "");
}

// The renderer's own measure of each label, in each language the room has terms for: a text that
// does not fit, or has a character no font draws, is named with its template, object and term.
TEST(RoomValidator, TextsThatDoNotFitTheirLabelsAreFaults) {
    Room room;
    // Puts the text into the JSON as it stands, so it must hold no quote or backslash. The root is
    // stretched over the screen by its anchors, and the label keeps a box of 300 by 80 that the
    // text has to fit.
    auto sign = [](const std::string& text) {
        return R"({"name": "Sign", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
          "children": [{"name": "Label", "rect": {"size": [300, 80]}, "components": [{"type": "TextLabel", "text": ")" + text + R"("}]}]})";
    };
    WriteFile(room.Path() / "Prefabs/Sign.json", sign("Open"));
    // The short text fits, which shows that the template brings no fault of its own and that the
    // one below comes from the text alone.
    EXPECT_EQ(Lines(ValidateRoom(room.Path(), {})), "");
    const std::string tooLong = "The door is locked and the key is somewhere in this room, look around carefully";
    WriteFile(room.Path() / "Prefabs/Sign.json", sign(tooLong));
    // The room has no terms file, yet its text is measured and reported in English.
    const std::string overflow = "demo/Prefabs/Sign.json: Sign/Label: TextLabel.text: the text \"" + tooLong +
                                 "\" in English overflows its label: shorten the text or give the label more room\n";
    EXPECT_EQ(Lines(ValidateRoom(room.Path(), {})), overflow);

    // After an edit, only what the edit can have moved is drawn again: the edited template, and
    // for changed terms the files naming them (everything when no file names one, or when it is
    // not known which changed); an edit of a picture or a script moves no text.
    struct Focused {
        // The changed files, relative to the room, and optionally the terms that changed. Leaving
        // the set out means not known, while an empty set means that none did.
        ValidationFocus focus;
        std::string expected;
    };
    // The room's files stay as they are for every row. A focus only states what changed, and the
    // files it names need not exist, as with Localisation/English.json here. With the overlong
    // Sign still in place, a row expects the overflow just where its focus takes that template in.
    const std::vector<Focused> focused = {
        {{{"Prefabs/Sign.json"}}, overflow},
        {{{"Localisation/English.json"}}, overflow},
        {{{"Localisation/English.json"}, std::set<std::string>{"demo/set/by/code"}}, overflow},
        {{{"Localisation/English.json"}, std::set<std::string>{}}, ""},
        {{{"Prefabs/Views/North.json"}}, ""},
        {{{"Sprites/sign.png", "Scripts/door.lua"}}, ""},
    };
    // The failure message reads the first changed path, so each row has to name at least one.
    for (const Focused& f : focused)
        EXPECT_EQ(Lines(ValidateRoom(room.Path(), {}, f.focus)), f.expected) << f.focus.changed.front();
}

// A picture several times the size of its place is downloaded and held for nothing; one too
// large for a phone's textures may not show at all.
TEST(RoomValidator, PicturesLargerThanTheirUseAreFlagged) {
    Room room;
    // The SVG sources are kept apart from the room, whose Sprites folder receives the PNG files
    // built from them.
    TempDir art;
    auto svg = [](int w, int h) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/></svg>";
    };
    WriteFile(art.Path() / "icon.svg", svg(400, 300));
    // Exactly twice its place of 100 by 100 in each direction, which is still accepted.
    WriteFile(art.Path() / "fit.svg", svg(200, 200));
    // Over the limit of 2048 on one side only, and used by no object: the file alone is enough for
    // a fault.
    WriteFile(art.Path() / "huge.svg", svg(3000, 10));
    WriteFile(art.Path() / "wall.svg", svg(1600, 1600));
    BuildContent(art.Path(), room.Path() / "Sprites");
    room.Replace("Prefabs/Views/North.json", "\"children\": [",
                 "\"children\": [\n  {\"name\": \"Icon\", \"rect\": {\"size\": [100, 100]}, \"components\": [{\"type\": \"Image\", \"sprite\": \"demo/Sprites/icon\"}]},"
                 "\n  {\"name\": \"Fit\", \"rect\": {\"size\": [100, 100]}, \"components\": [{\"type\": \"Image\", \"sprite\": \"demo/Sprites/fit\"}]},"
                 "\n  {\"name\": \"Backdrop\", \"rect\": {\"size\": [0, 0], \"anchorMin\": [0, 0], \"anchorMax\": [1, 1]},"
                 " \"components\": [{\"type\": \"Image\", \"sprite\": \"demo/Sprites/wall\"}]},"
                 "\n  {\"name\": \"Poster\", \"rect\": {\"size\": [100, 100]}, \"components\": [{\"type\": \"Image\", \"sprite\": \"demo/Sprites/wall\"}]},");
    // The advice for the icon keeps its proportions: the shorter side goes to 200, twice the 100
    // of its place, and the longer to 400 * 200 / 300 = 266.7, given as 267. As the text is
    // compared whole, fit and wall must bring no fault.
    EXPECT_EQ(Lines(ValidateRoom(room.Path(), {})),
              "demo/Sprites/huge.png: the picture is 3000x10 pixels: phones may not load more than 2048 on a side; scale it down or cut it up\n"
              "demo/Prefabs/Views/North.json:4: North/Icon: Image.sprite: the picture 'demo/Sprites/icon' is 400x300 pixels and shown at "
              "most at 100x100: scale it down to 267x200 or less\n");
}

TEST(RoomValidator, AHintTargetWithoutPanelsAndAMissingSceneAreFaults) {
    Room room;
    // Window is declared before it is targeted, since an undeclared hint gets another message.
    // What is left to report is that it has no panels.
    room.Replace("Scenes/Main.json", "\"hintNameList\": [\"Door\"]", "\"hintNameList\": [\"Door\", \"Window\"]");
    room.Replace("Scenes/Main.json", "\"targetHintName\": \"Door\"", "\"targetHintName\": \"Window\"");
    fs::remove(room.Path() / "Scenes/Title.json");
    const std::vector<RoomFault> faults = ValidateRoom(room.Path(), {});
    EXPECT_EQ(Lines(faults),
              "demo/Scenes/Title.json: missing: every room has a Title scene\n"
              "demo/Scenes/Main.json:6: Managers: HintManager.targetHintName: the hint 'Window' has no panels: add it to "
              "HintManager.hintAnswerUI with its hint and answer templates\n");
    // The second fault has a line, an object and a field; the JSON holds them apart where the text
    // line joins them with colons.
    EXPECT_EQ(FaultsToJson({faults[1]}),
              "[\n {\"file\": \"demo/Scenes/Main.json\", \"line\": 6, \"object\": \"Managers\", \"field\": "
              "\"HintManager.targetHintName\", \"message\": \"the hint 'Window' has no panels: add it to HintManager.hintAnswerUI "
              "with its hint and answer templates\"}\n]");
}

TEST(ContentBuild, OutputsOfDeletedSourcesAreRemovedAndOtherFoldersKept) {
    TempDir src, dst;
    WriteFile(src.Path() / "rooms/demo/Sprites/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2"/></svg>)");
    WriteFile(src.Path() / "rooms/demo/Scenes/Old.json", R"({"objects": []})");
    // Put there by hand, outside the rooms folder and with no source behind it; both builds have
    // to leave it alone.
    WriteFile(dst.Path() / "server/manifest.json", "{}");
    BuildContent(src.Path(), dst.Path());
    // Shows that the first build did write the picture, without which its absence later would
    // prove nothing.
    ASSERT_TRUE(fs::exists(dst.Path() / "rooms/demo/Sprites/dot.png"));
    fs::remove(src.Path() / "rooms/demo/Sprites/dot.svg");
    fs::remove(src.Path() / "rooms/demo/Scenes/Old.json");
    // Two outputs have lost their source: dot.png, built from dot.svg, and Old.json, which keeps
    // its name in the output.
    EXPECT_EQ(BuildContent(src.Path(), dst.Path()).removed, 2);
    EXPECT_FALSE(fs::exists(dst.Path() / "rooms/demo/Sprites/dot.png"));
    EXPECT_FALSE(fs::exists(dst.Path() / "rooms/demo/Scenes/Old.json"));
    EXPECT_TRUE(fs::exists(dst.Path() / "server/manifest.json")) << "the packed folder is not the build's";
}
