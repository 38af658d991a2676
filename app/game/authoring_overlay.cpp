/*
 * Draws debugging aids over a running game: tints and names on whatever takes taps, a panel that
 * shows and changes room states, and a banner of faults. Update compares what it finds each frame
 * with what was last drawn, kept in hitBoxes_, inspected_, inspectedRows_ and screen_, and builds
 * a layer again only on a difference. All drawing goes through Root, which makes the objects when
 * there are none, and each build empties its layer first. Taps on the panel write to the scene's
 * StateManager, and a later refresh reads the values back into the rows.
 */
#include "app/game/authoring_overlay.h"

#include <algorithm>
#include <cmath>

#include "common/escape_room/state/state_manager.h"
#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"

namespace Quillon::Game {

using namespace Quillon::Platform;
using Common::Scripts::EscapeRoom::State::StateManager;

namespace {

constexpr const char* kHitAreasLayer = "HitAreas";
constexpr const char* kInspectorLayer = "Inspector";
constexpr const char* kFaultsLayer = "Faults";
constexpr const char* kAreasGroup = "Areas";
constexpr const char* kNamesGroup = "Names";
constexpr const char* kLegendName = "Unnamed";

constexpr Color kHitAreaTint{1, 0, 1, 0.22f};
constexpr Color kNameBack{0, 0, 0, 0.7f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPanel{0.05f, 0.05f, 0.1f, 0.85f};
constexpr Color kRowOff{0.2f, 0.2f, 0.25f, 0.9f};
constexpr Color kRowOn{0.1f, 0.45f, 0.2f, 0.95f};
constexpr Color kStep{0.35f, 0.35f, 0.45f, 1};
constexpr Color kFaultBack{0.6f, 0.05f, 0.05f, 0.9f};

constexpr float kInspectorWidth = 300;
constexpr float kRowHeight = 22;
// The banner lists at most this many faults, while its title counts them all.
constexpr int kFaultsShown = 4;

// Places a UI element by its top-left corner inside its parent, in pixels.
void Place(GameObject& o, float x, float y, float w, float h) {
    RectData& rect = o.transform().EnsureRect();
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    // Callers measure y down from the parent's top, but anchoredPosition grows upwards, hence the
    // minus: y = 30 puts the top edge 30 pixels below the parent's.
    rect.anchoredPosition = {x, -y};
    rect.size = {w, h};
}

void Fill(GameObject& o) { o.transform().EnsureRect() = {{}, {}, {0, 0}, {1, 1}, {0.5f, 0.5f}}; }

// The tints, name labels, legend and banner pass false, so that they do not catch taps meant for
// the game; the panel, its rows and the step buttons pass true.
Image& Tint(GameObject& o, Color color, bool takesTaps) {
    Image& image = o.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = takesTaps;
    return image;
}

TextLabel& Write(GameObject& o, std::string text, float size, TextAlignment alignment = TextAlignment::MiddleLeft) {
    TextLabel& label = o.AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = kWhite;
    label.alignment = alignment;
    // Names and fault messages must show as they are: with rich text on, a piece such as <b> would
    // be read as markup.
    label.richText = false;
    return label;
}

void OnClick(GameObject& o, std::function<void()> action) {
    o.AddComponent<PointerEventTrigger>().triggers.push_back(
        {EventTriggerType::PointerClick, [action = std::move(action)](const PointerEventData&) { action(); }});
}

// An object counts as within itself; null is within nothing.
bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Writes through the state store of the scene, found when the tap comes: a reload in between
// brings another.
void WriteState(World& world, const std::string& name, int (*next)(int)) {
    // With no store, or no such name in it, the tap does nothing, so a row left from an earlier
    // scene cannot add a state. `next` turns the current value into the one to write: 3 becomes 0
    // by a tap on the row and 4 by "+".
    if (auto* states = world.FindFirstComponent<StateManager>(); states && states->AllStates.contains(name))
        states->SetToAllStates(name, next(states->AllStates[name]));
}

void TurnItemFlag(World& world, const std::string& item) {
    auto* states = world.FindFirstComponent<StateManager>();
    if (!states) return;
    auto flag = states->ItemFirstGetStates.find(item);
    if (flag == states->ItemFirstGetStates.end()) return;
    flag->second = !flag->second;
    states->SaveItemFirstGetStates();
}

std::string StateRowText(const std::string& name, int value) { return name + "  " + std::to_string(value); }
std::string ItemRowText(const std::string& item, bool got) { return item + (got ? "  obtained" : "  not obtained"); }

}  // namespace

// Creates no objects yet; they come with the first call that needs a layer.
AuthoringOverlay::AuthoringOverlay(World& world, bool keys) : world_(world), keys_(keys) {}

GameObject& AuthoringOverlay::Root() {
    if (GameObject* root = root_.Get()) return *root;
    GameObject& root = world_.CreateObject(kRootName);
    Fill(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    world_.DontDestroyOnLoad(root);
    root_ = &root;
    // The order of creation is the order of drawing: the inspector lies over the hit areas, and
    // the faults over both.
    for (const char* name : {kHitAreasLayer, kInspectorLayer, kFaultsLayer}) Fill(world_.CreateObject(name, &root));
    // The new layers are empty, so what was remembered as drawn no longer holds.
    hitBoxes_.clear();
    inspected_ = nullptr;
    return root;
}

// `name` must be one of the three layers Root makes, as the result of Find is dereferenced
// directly.
GameObject& AuthoringOverlay::Layer(const char* name) { return *Root().Find(name); }

void AuthoringOverlay::Clear(GameObject& layer) {
    for (size_t i = 0; i < layer.ChildCount(); ++i) world_.Destroy(layer.Child(i));
}

void AuthoringOverlay::Update() {
    if (keys_)
        if (KeyboardInput* keyboard = KeyboardInput::CurrentIfAny()) {
            if (keyboard->GetKeyDown(kHitAreasKey)) SetHitAreasShown(!hitAreasShown_);
            if (keyboard->GetKeyDown(kInspectorKey)) SetInspectorShown(!inspectorShown_);
        }
    // The keys above work without a pointer, but the screen size and the hit areas both come from
    // it.
    if (!PointerInput::HasCurrent()) return;
    const Vector2 screen = PointerInput::Current().ScreenSize();
    // Everything is laid out in pixels, so a new size outdates it all. Forgetting the boxes and
    // the store makes the refreshes below draw again in this same frame; the banner has no
    // refresh, so it is built here.
    if (!(screen == screen_)) {
        screen_ = screen;
        hitBoxes_.clear();
        inspected_ = nullptr;
        BuildFaults();
    }
    if (hitAreasShown_) RefreshHitAreas();
    if (inspectorShown_) RefreshInspector();
}

// Showing only activates the layer, and the next Update fills it. Hiding also forgets the boxes,
// or the same areas would later compare equal and stay undrawn.
void AuthoringOverlay::SetHitAreasShown(bool shown) {
    hitAreasShown_ = shown;
    GameObject& layer = Layer(kHitAreasLayer);
    layer.SetActive(shown);
    if (!shown) {
        Clear(layer);
        hitBoxes_.clear();
    }
}

void AuthoringOverlay::SetInspectorShown(bool shown) {
    inspectorShown_ = shown;
    GameObject& layer = Layer(kInspectorLayer);
    layer.SetActive(shown);
    if (!shown) {
        Clear(layer);
        // Forgotten so that the next showing builds the rows again even when the store is still
        // the same.
        inspected_ = nullptr;
    }
}

void AuthoringOverlay::ShowFaults(std::vector<std::string> faults) {
    // This may be called every frame, so an unchanged list costs only the comparison. If the root
    // is gone, the banner went with it and is built again from the same list.
    if (faults == faults_ && root_.Get()) return;
    faults_ = std::move(faults);
    BuildFaults();
}

void AuthoringOverlay::RefreshHitAreas() {
    const GameObject* root = &Root();
    std::vector<HitBox> boxes;
    for (const PointerInput::HitArea& area : PointerInput::Current().HitAreas())
        if (!IsWithin(area.object, root)) boxes.push_back({area.object, area.screen});
    if (boxes == hitBoxes_) return;
    // The object pointers kept here are only compared from now on, never followed, as an object
    // may be gone by the next frame. Names are read from the fresh list handed on below.
    hitBoxes_ = boxes;
    BuildHitAreas(boxes);
}

namespace {

constexpr float kNameSize = 13, kSmallestNameSize = 9;
constexpr float kCharWidthPerSize = 0.72f;  // a wide estimate of a name's advance per character, per font pixel
constexpr float kNamePadding = 6;

Rect NameBox(const std::string& name, float size) {
    // Ten characters at size 13 give 0.72 * 13 * 10 + 6 = 99.6 wide and 17 high. The length is in
    // bytes, so a character of several bytes counts several times.
    return {0, 0, kCharWidthPerSize * size * static_cast<float>(name.size()) + kNamePadding, size + 4};
}

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: boxes that merely touch do not overlap, so names may sit edge to edge.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<AuthoringOverlay::NamePlace> AuthoringOverlay::PlaceNames(const std::vector<HitBox>& boxes, Vector2 screen) {
    // Indexed like `boxes`, although the areas are visited by size. A placed name never moves for
    // a later one, and an area with every spot taken keeps placed = false.
    std::vector<NamePlace> places(boxes.size());
    // The smallest areas first: they have the fewest places for a name, large ones room inside.
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return boxes[a].screen.width * boxes[a].screen.height < boxes[b].screen.width * boxes[b].screen.height;
    });
    std::vector<Rect> taken;
    for (const size_t i : order) {
        const Rect& r = boxes[i].screen;
        const std::string& name = boxes[i].object->Name();
        // A name wider than its area shrinks to fit it, down to a size still read at a glance.
        const float full = NameBox(name, kNameSize).width;
        // Whole pixel sizes: the text engine draws at those.
        const float size =
            full <= r.width ? kNameSize : std::max(kSmallestNameSize, std::floor(kNameSize * (r.width - kNamePadding) / (full - kNamePadding)));
        // For that ten-character name, an area 80 wide gives floor(13 * 74 / 93.6) = 10 and a box
        // 78 wide, which fits. An area 40 wide would give 4, is held at 9, and its box of 70.8 has
        // to go outside.
        Rect box = NameBox(name, size);
        const bool fitsInside = box.width <= r.width + 0.5f && box.height <= r.height + 0.5f;
        const float centred = r.x + (r.width - box.width) / 2;
        // In order of preference, the first free spot wins: top left inside, bottom left inside,
        // centred below, centred above.
        std::vector<Vector2> spots;
        if (fitsInside) spots.insert(spots.end(), {{r.x, r.y}, {r.x, r.y + r.height - box.height}});
        spots.insert(spots.end(), {{centred, r.y + r.height}, {centred, r.y - box.height}});
        for (const Vector2 spot : spots) {
            // Inside the screen, however near its edge the area is.
            box.x = std::clamp(spot.x, 0.0f, std::max(0.0f, screen.x - box.width));
            // The inner max keeps the upper bound from falling below 0, which std::clamp does not
            // allow, when the box is larger than the screen. Overlap is tested after clamping,
            // since the shift can push a name onto another.
            box.y = std::clamp(spot.y, 0.0f, std::max(0.0f, screen.y - box.height));
            if (std::any_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlap(t, box); })) continue;
            taken.push_back(box);
            places[i] = {true, box, size};
            break;
        }
    }
    return places;
}

void AuthoringOverlay::BuildHitAreas(const std::vector<HitBox>& boxes) {
    GameObject& layer = Layer(kHitAreasLayer);
    Clear(layer);
    GameObject& areas = world_.CreateObject(kAreasGroup, &layer);
    Fill(areas);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& r = boxes[i].screen;
        GameObject& box = world_.CreateObject("Area " + std::to_string(i), &areas);
        Place(box, r.x, r.y, r.width, r.height);
        Tint(box, kHitAreaTint, false);
    }
    // The names over every area's tint, none over another; a name with no room near its area is
    // listed at the foot of the screen instead.
    GameObject& names = world_.CreateObject(kNamesGroup, &layer);
    Fill(names);
    const std::vector<NamePlace> places = PlaceNames(boxes, screen_);
    std::string unplaced;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string& name = boxes[i].object->Name();
        if (!places[i].placed) {
            unplaced += (unplaced.empty() ? "" : ", ") + name;
            continue;
        }
        const Rect& at = places[i].box;
        GameObject& label = world_.CreateObject("Name " + std::to_string(i), &names);
        Place(label, at.x, at.y, at.width, at.height);
        Tint(label, kNameBack, false);
        // The box width is an estimate, so a slightly wider name should run over its edge and not
        // break into a second line.
        Write(label, name, places[i].size, TextAlignment::MiddleCenter).wrap = false;
    }
    if (unplaced.empty()) return;
    constexpr float kLegendSize = 12, kLegendLine = 17;
    const std::string text = "no room to name: " + unplaced;
    const float width = screen_.x > 0 ? screen_.x : 540;
    // At a width of 540 this is floor(528 / 8.64) = 61 characters; a text of 150 then takes 3 + 1
    // lines and a height of 74. The minimum of 1 keeps a very narrow screen from dividing by zero.
    const float perLine = std::max(1.0f, std::floor((width - 2 * kNamePadding) / (kCharWidthPerSize * kLegendSize)));
    const float lines = std::ceil(static_cast<float>(text.size()) / perLine) + 1;  // a line to spare for breaks at spaces
    const float height = lines * kLegendLine + 6;
    GameObject& legend = world_.CreateObject(kLegendName, &layer);
    Place(legend, 0, std::max(0.0f, screen_.y - height), width, height);
    Tint(legend, kNameBack, false);
    GameObject& line = world_.CreateObject("Text", &legend);
    Place(line, kNamePadding, 3, width - 2 * kNamePadding, height - 6);
    Write(line, text, kLegendSize, TextAlignment::UpperLeft);
}

void AuthoringOverlay::RefreshInspector() {
    const StateManager* states = world_.FindFirstComponent<StateManager>();
    const size_t rows = states ? states->stateNameList.size() + states->itemNameList.size() : 0;
    if (states != inspected_ || rows != inspectedRows_ || !panel_.Get()) {
        // Both are set before the build because BuildInspector ends by calling this method again:
        // that call must find them matching and go on to fill in the values, or the two would call
        // each other without end.
        inspected_ = states;
        inspectedRows_ = rows;
        BuildInspector();
        return;
    }
    if (!states) return;
    // The rows follow every write, the game's and the inspector's alike.
    GameObject* panel = panel_.Get();
    if (!panel) return;
    for (const std::string& name : states->stateNameList)
        if (GameObject* row = panel->Find(name); row && states->AllStates.contains(name)) {
            const int value = states->AllStates[name];
            row->GetComponent<TextLabel>()->text = StateRowText(name, value);
            // Any value but 0 counts as on, also the -1 that "-" makes of 0; a tap on such a row
            // sets it to 0.
            row->GetComponent<Image>()->color = value != 0 ? kRowOn : kRowOff;
        }
    for (const std::string& item : states->itemNameList)
        if (GameObject* row = panel->Find("Item " + item)) {
            const auto flag = states->ItemFirstGetStates.find(item);
            // An item the store holds no flag for shows as not obtained.
            const bool got = flag != states->ItemFirstGetStates.end() && flag->second;
            row->GetComponent<TextLabel>()->text = ItemRowText(item, got);
            row->GetComponent<Image>()->color = got ? kRowOn : kRowOff;
        }
}

void AuthoringOverlay::BuildInspector() {
    GameObject& layer = Layer(kInspectorLayer);
    Clear(layer);
    const StateManager* states = world_.FindFirstComponent<StateManager>();
    GameObject& panel = world_.CreateObject("Panel", &layer);
    panel_ = &panel;
    // The panel takes the taps it covers, so that a tap between rows reaches nothing of the room.
    Tint(panel, kPanel, true);
    if (!states) {
        Place(panel, 0, 0, kInspectorWidth, 2 * kRowHeight);
        GameObject& title = world_.CreateObject("Title", &panel);
        Place(title, 6, 0, kInspectorWidth - 12, 2 * kRowHeight);
        Write(title, "no room states in this scene", 14);
        return;
    }
    const size_t lines = states->stateNameList.size() + states->itemNameList.size() + 2;
    // Rows shrink to fit the screen, but not below 12: at a height of 800, 10 lines keep 22 each,
    // 50 get 15.84, and 100 would get 7.92 but are held at 12 and run past the foot.
    const float row = std::min(kRowHeight, std::max(12.0f, (screen_.y - 8) / static_cast<float>(lines)));
    const float text = row * 0.62f;
    Place(panel, 0, 0, kInspectorWidth, row * static_cast<float>(lines) + 8);
    // The click actions outlive this call, so they hold the world's address and copies of the
    // names, and no pointer to the store.
    World* world = &world_;
    float y = 4;
    auto heading = [&](const char* name, const char* title) {
        GameObject& h = world_.CreateObject(name, &panel);
        Place(h, 6, y, kInspectorWidth - 12, row);
        Write(h, title, text);
        y += row;
    };
    heading("States", "states (tap: off/on)");
    for (const std::string& name : states->stateNameList) {
        GameObject& r = world_.CreateObject(name, &panel);
        Place(r, 4, y, kInspectorWidth - 8 - 2 * row, row - 2);
        Tint(r, kRowOff, true);
        Write(r, StateRowText(name, 0), text);
        OnClick(r, [world, name] { WriteState(*world, name, [](int v) { return v != 0 ? 0 : 1; }); });
        struct Step {
            const char* name;
            const char* sign;
            int (*next)(int);
        };
        const Step steps[] = {{"Less", "-", [](int v) { return v - 1; }}, {"More", "+", [](int v) { return v + 1; }}};
        // x is measured in the panel, but the buttons are children of a row that starts at 4,
        // hence x - 4 below. With rows of 22 the first button lands at 248, just where the row's
        // own width ends, so the two do not compete for a tap.
        float x = kInspectorWidth - 4 - 2 * row;
        for (const Step& step : steps) {
            GameObject& b = world_.CreateObject(step.name, &r);
            Place(b, x - 4, 0, row - 2, row - 2);
            Tint(b, kStep, true);
            Write(b, step.sign, text, TextAlignment::MiddleCenter);
            OnClick(b, [world, name, next = step.next] { WriteState(*world, name, next); });
            x += row;
        }
        y += row;
    }
    heading("Items", "items obtained once (tap: turn over)");
    for (const std::string& item : states->itemNameList) {
        // The prefix keeps an item's row apart from that of a state with the same name.
        GameObject& r = world_.CreateObject("Item " + item, &panel);
        Place(r, 4, y, kInspectorWidth - 8, row - 2);
        Tint(r, kRowOff, true);
        Write(r, ItemRowText(item, false), text);
        OnClick(r, [world, item] { TurnItemFlag(*world, item); });
        y += row;
    }
    // The rows were made with 0, "not obtained" and the off colour; this puts in what the store
    // holds.
    RefreshInspector();
}

void AuthoringOverlay::BuildFaults() {
    GameObject& layer = Layer(kFaultsLayer);
    // Cleared before the check for an empty list, which is how the banner goes away once the
    // faults do.
    Clear(layer);
    if (faults_.empty()) return;
    constexpr float kLine = 34, kText = 12;
    const size_t shown = std::min<size_t>(faults_.size(), kFaultsShown);
    const float width = screen_.x > 0 ? screen_.x : 540;
    GameObject& banner = world_.CreateObject("Banner", &layer);
    // One line more than the faults shown, for the title: six faults show four and make the banner
    // 34 * 5 + 8 = 178 high.
    Place(banner, 0, 0, width, kLine * static_cast<float>(shown + 1) + 8);
    Tint(banner, kFaultBack, false);
    std::string title = "Not played: the edit has " + std::to_string(faults_.size()) + (faults_.size() == 1 ? " fault" : " faults") +
                        "; the last good content plays on";
    GameObject& heading = world_.CreateObject("Title", &banner);
    Place(heading, 6, 4, width - 12, kLine);
    Write(heading, std::move(title), kText + 1);
    for (size_t i = 0; i < shown; ++i) {
        GameObject& line = world_.CreateObject("Fault " + std::to_string(i + 1), &banner);
        Place(line, 6, 4 + kLine * static_cast<float>(i + 1), width - 12, kLine);
        Write(line, faults_[i], kText);
    }
}

}  // namespace Quillon::Game
