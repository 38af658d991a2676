#include "app/game/escape_prover.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/game/game_session.h"
#include "app/game/state_references.h"
#include "app/game/tap_targets.h"
#include "common/audio/settings/sound_setting.h"
#include "common/escape_room/hint_menu/hint_menu_buttons.h"
#include "common/escape_room/menu/menu_buttons.h"
#include "common/escape_room/move/room_base.h"
#include "common/escape_room/mystery/mystery_base.h"
#include "common/escape_room/scene_managers/clear_room.h"
#include "common/escape_room/state/state_manager.h"
#include "common/escape_room/ui/item_panel_manager.h"
#include "common/input/input_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace Quillon::Game {

namespace {

using Common::Scripts::EscapeRoom::State::StateManager;
using Common::Scripts::EscapeRoom::UI::MainGame::Item::ItemPanelManager;
using Common::Scripts::EscapeRoom::Mystery::MysteryBase::ChoosingMysteryBase;
using Common::Scripts::Input::InputManager;
using Common::Scripts::EscapeRoom::Room::RoomBase;

// How long the room may take to settle after a tap before the search gives up waiting: longer
// than any animation of a room, as the soak's soft-lock limit is.
constexpr double kSettleLimitSeconds = 20;
// The error lines a report keeps.
constexpr size_t kErrorsKept = 5;

// The room's state table and item flags, as the room state store saves them.
struct Tables {
    Platform::SaveIntMap states;
    Platform::SaveBoolMap items;

    std::string Key() const {
        std::string key;
        for (const auto& [name, value] : states) key += name + "=" + std::to_string(value) + ";";
        key += "|";
        for (const auto& [name, got] : items)
            if (got) key += name + ";";
        return key;
    }
};

struct Table {
    Tables tables;
    int entry = -1;  // the situation a restart from this table shows; -1 until tried
    bool entryFolded = false;  // that situation stands for the one the restart showed (Place)
    bool explorable = true;  // false beyond the bound on state tables
};

// Not a name an object can have (paths are made with '/'): stands for a screen on which every
// state counts.
const std::string kNoView = "/";

// What the item panel tags the picture of an open item detail with.
constexpr const char* kItemDetailImageTag = "ItemDetailImage";

constexpr int kCleared = -1;
constexpr int kNowhere = -2;  // the target was not there, or the room was left another way
constexpr int kUntried = -3;

struct Move {
    std::string tap;  // empty: a restart
    int to = 0;       // a situation, or kCleared
    double seconds = 0;
    // The situation `to` stands for the one the tap led to, over `real` (Place): the search does not
    // walk this move, as the game would then hold other states than `to`.
    bool folded = false;
    int real = -1;  // the state table the tap led to; -1: that of `to`
};

struct Situation {
    int table = 0;
    std::string screen;                // ScreenKey
    std::vector<std::string> views;    // the parts of the room something on the screen can be tapped in (TappedParts)
    std::vector<std::string> shape;    // those and the views on the screen, covered or not: what it is built from
    std::vector<std::string> targets;  // what can be tapped, in the screen's own order
    std::vector<Move> moves;           // one per target: where its tap led, or kUntried
    size_t untried = 0;
    bool lost = false;  // a replay of the way here went elsewhere: not explored further
    // Own-state group: the values it had in the situations this one stands for (Place).
    std::map<int, std::set<std::string>> standsFor;
    // Made by carrying a value of this group back to the part, from this explored situation (Carry).
    int mirrorGroup = -1;
    int mirrors = -1;
};

// The tool bar's buttons play nothing of the room: the menu (whose reset and way to the title undo
// or leave it), the hint menu, the sound switch and the sound settings.
bool IsToolBar(const Platform::GameObject& listener) {
    using namespace Common::Scripts;
    return listener.GetComponent<EscapeRoom::UI::MainGame::Tool::OpenMenuButton>() ||
           listener.GetComponent<EscapeRoom::UI::MainGame::Tool::OpenHintMenuButton>() ||
           listener.GetComponent<Audio::SoundButton>() || listener.GetComponent<::OpenSoundSettingButton>();
}

// "Canvas/ItemPanel/Items/Key" is the inventory button of the item "Key".
std::string ItemOfButton(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string_view parent = std::string_view(path).substr(0, slash);
    return parent == "Items" || parent.ends_with("/Items") ? path.substr(slash + 1) : std::string{};
}

class Prover {
public:
    // `standIns`: situations may stand for others (Place); without, every one is explored.
    Prover(const ProveOptions& o, bool standIns) : o_(o), main_(o.room + "/Scenes/Main"), standIns_(standIns) {}

    ProveResult Run() {
        const auto began = std::chrono::steady_clock::now();
        session_ = std::make_unique<GameSession>(SessionOptions{o_.contentRoot, o_.dataDir, o_.room, main_, ""});
        // The how-to is a page to read, not a part of the room.
        Store().Save(o_.room + "/doWatchHowto", true);
        if (!session_->Start()) throw std::runtime_error("the room's main scene " + main_ + " cannot be loaded");
        Settle();
        const StateManager* states = Host().world().FindFirstComponent<StateManager>();
        if (!states) throw std::runtime_error(main_ + " has no StateManager");
        references_ = std::make_unique<StateReferences>(o_.contentRoot / "rooms" / o_.room, states->stateNameList);
        for (const auto& [part, own] : standIns_ ? references_->OwnStates() : std::map<std::string, std::set<std::string>>{}) {
            groups_.push_back({part, {own.begin(), own.end()}});
            owned_.insert(own.begin(), own.end());
        }
        classes_.resize(groups_.size());
        settings_.resize(groups_.size());
        setBack_.resize(groups_.size());
        current_ = Observe();
        tables_[0].entry = current_;
        Restarted(0, current_);
        Explore();
        Conclude();
        session_->Quit();
        KeepErrors();
        result_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return result_;
    }

private:
    Platform::HeadlessHost& Host() { return session_->host(); }
    Platform::SaveStore& Store() { return Platform::SaveStore::Current(); }

    // ---- the game

    bool InRoom() { return Host().world().ActiveScene().name == main_; }
    bool Cleared() { return Store().Load<bool>(::ClearRoom::ClearKey(), false); }

    // Frames run until the input gate is open and nothing is scheduled, two frames in a row: every
    // animation, clear delay and scripted wait has run out, and what the last frame created has
    // started. An advert that comes up is closed, as a player does. The game time it took.
    double Settle() {
        const int limit = static_cast<int>(kSettleLimitSeconds / Host().Step());
        int frames = 0;
        for (int quiet = 0; quiet < 2 && frames < limit; ++frames) {
            if (Host().ads().IsCovering()) CloseAdvert();
            Host().Frames(1);
            const InputManager* gate = Host().world().FindFirstComponent<InputManager>();
            const bool still = (!gate || gate->CanInput()) && Host().world().scheduler().PendingCount() == 0 && !Host().ads().IsCovering();
            quiet = still ? quiet + 1 : 0;
        }
        return frames * Host().Step();
    }

    void CloseAdvert() {
        const Platform::ScreenInfo& screen = session_->device().Screen();
        const Platform::Rect close = Platform::LayoutAdVideo({float(screen.width), float(screen.height)}).closeButton;
        Host().Tap({close.x + close.width / 2, close.y + close.height / 2});
    }

    std::vector<TapTarget> Targets() {
        std::vector<TapTarget> targets = VisibleTapTargets(Host().world(), Host().pointer());
        std::erase_if(targets, [&](const TapTarget& t) {
            const Platform::GameObject* listener = Platform::FindObjectByPath(Host().world(), t.listenerPath);
            return !listener || IsToolBar(*listener);
        });
        return targets;
    }

    Tables ReadTables() {
        StateManager* states = Host().world().FindFirstComponent<StateManager>();
        if (!states) throw std::runtime_error("the StateManager of " + main_ + " is gone");
        Tables t;
        for (const std::string& name : states->stateNameList) t.states[name] = states->AllStates[name];
        t.items = states->ItemFirstGetStates;
        return t;
    }

    // The views on the screen (their root objects), also those under a canvas that covers them.
    std::vector<const Platform::GameObject*> Views() {
        std::vector<const Platform::GameObject*> views;
        for (const auto* view : Host().world().FindComponents<RoomBase>())
            if (view->gameObject().ActiveInHierarchy() && !view->gameObject().IsDestroyRequested()) views.push_back(&view->gameObject());
        return views;
    }

    // The parts of the room something can be tapped in (StateReferences): the views and the
    // templates such as an item's detail. A view under a canvas that covers all of it takes no tap
    // until the canvas goes, so its states do not count while it is covered; the move that uncovers
    // it is a move onto it. With no view on the screen, or a target in no known part, every state
    // counts.
    std::vector<std::string> TappedParts(const std::vector<const Platform::GameObject*>& views, const std::vector<TapTarget>& targets) const {
        if (views.empty()) return {kNoView};
        std::set<std::string> parts;
        for (const TapTarget& t : targets) {
            const std::optional<std::vector<std::string>> in = references_->PartsOf(t.path);
            if (!in) return {kNoView};
            parts.insert(in->begin(), in->end());
        }
        return {parts.begin(), parts.end()};
    }

    // What tells one screen over a state table from another: the views (also those covered), what
    // can be tapped, the selected and detailed item, and the answers the puzzles hold.
    std::string ScreenKey(const std::vector<TapTarget>& targets, const std::vector<const Platform::GameObject*>& views) {
        std::vector<std::string> parts;
        for (const TapTarget& t : targets) parts.push_back(t.path);
        std::sort(parts.begin(), parts.end());
        std::string key;
        for (const Platform::GameObject* view : views) key += view->Name() + "|";
        for (const std::string& p : parts) key += p + ";";
        // The item last shown in detail stays named after its detail has closed, where nothing
        // looks at it: it tells screens apart only while the detail is open.
        // The inventory's buttons, also when a canvas covers them: the item panel shows what its
        // conditions hold, so the buttons stand for the states they are built from.
        if (const auto* items = Host().world().FindFirstComponent<ItemPanelManager>()) {
            key += "|" + items->selectedItemName + "|" + (Host().world().FindWithTag(kItemDetailImageTag) ? items->detailItemName : std::string{}) + "|";
            for (const auto& [item, button] : items->createdItemButtons) key += item + ",";
        }
        for (const auto* puzzle : Host().world().FindComponents<ChoosingMysteryBase>()) {
            key += "|" + puzzle->gameObject().Path() + ":";
            for (const std::string& a : puzzle->userAnswer) key += a + ",";
        }
        return key;
    }

    // The situation on the screen now, added when it is new.
    int Observe() {
        observed_ = Targets();
        const std::vector<TapTarget>& targets = observed_;
        std::vector<std::string> paths;
        for (const TapTarget& t : targets) paths.push_back(t.path);
        const std::vector<const Platform::GameObject*> views = Views();
        std::string screen = ScreenKey(targets, views);
        Situation s;
        s.screen = std::move(screen);
        s.views = TappedParts(views, targets);
        std::set<std::string> shape(s.views.begin(), s.views.end());
        for (const Platform::GameObject* view : views) shape.insert(view->Name());
        s.shape.assign(shape.begin(), shape.end());
        s.targets = std::move(paths);
        lastReal_ = TableOf(ReadTables());
        return Place(lastReal_, s, lastFolded_);
    }

    int TableOf(Tables tables) {
        auto [table, isNew] = tableIndex_.try_emplace(tables.Key(), static_cast<int>(tables_.size()));
        if (isNew) {
            Table added;
            added.explorable = static_cast<int>(tables_.size()) < o_.maxStates;
            others_.push_back(OtherStates(tables));
            added.tables = std::move(tables);
            tables_.push_back(std::move(added));
            tableStandsFor_.emplace_back();
            TakeOverRestart(table->second);
        }
        return table->second;
    }

    // The situation, added when it is new; a new one takes over the moves of a like situation
    // already played when there is one.
    int Find(int table, const Situation& like) {
        auto [found, isNew] = situationIndex_.try_emplace(std::to_string(table) + "#" + like.screen, static_cast<int>(situations_.size()));
        if (!isNew) return found->second;
        const int n = found->second;
        Situation s;
        s.table = table;
        s.screen = like.screen;
        s.views = like.views;
        s.shape = like.shape;
        for (const std::string& target : like.targets) s.moves.push_back({target, kUntried, 0});
        s.untried = like.targets.size();
        s.targets = like.targets;
        situations_.push_back(std::move(s));
        into_.emplace_back();
        work_.insert(n);
        takeOver_.push_back(n);
        TakeOverPending();
        return n;
    }

    // ---- a part's own states
    //
    // The states only one part names (StateReferences::OwnStates: a cabinet's dials, a row of
    // lamps) are written only by taps on that part, and only that part looks at them. On a screen
    // where the part takes no tap they do nothing: two tables that differ only there play alike up
    // to the values they carry back to the part. And where the part's own taps set those values
    // back and forth, the two tables reach each other and share a verdict. So a situation on such
    // a screen, over a table whose own states the part's taps were seen to set to and from those
    // of the first table seen with the same other states, stands for it: the situation over the
    // first table's values is the one explored (Place), and it keeps the values it stands for.
    // They are carried along its moves, and where a move reaches the part again, the situation
    // there with each carried value is made and explored: the one a player holding that value gets
    // to. The verdict then checks that each of those reaches, and is reached from, the one with the
    // first table's values by taps on the part; where one does not, the moves into stand-ins are
    // left unfinished, so no proof rests on them. A move into a stand-in is not walked (the game
    // would hold other values than the search's situation), so the search jumps after one.

    std::string OwnValues(const Tables& t, int g) const {
        std::string values;
        for (const std::string& name : groups_[g].states) values += std::to_string(t.states.at(name)) + ",";
        return values;
    }

    void SetOwnValues(Tables& t, int g, const std::string& values) const {
        size_t at = 0;
        for (const std::string& name : groups_[g].states) {
            const size_t comma = values.find(',', at);
            t.states[name] = std::stoi(values.substr(at, comma - at));
            at = comma + 1;
        }
    }

    // The table without any part's own states: what a group's values are told apart under.
    std::string OtherStates(const Tables& t) const {
        std::string key;
        for (const auto& [name, value] : t.states)
            if (!owned_.contains(name)) key += name + "=" + std::to_string(value) + ";";
        key += "|";
        for (const auto& [name, got] : t.items)
            if (got) key += name + ";";
        return key;
    }

    bool Counts(int g, const std::vector<std::string>& views) const {
        const std::optional<StateReferences::Counted>& counting = CountedOn(views);
        return !counting || std::any_of(groups_[g].states.begin(), groups_[g].states.end(), [&](const std::string& name) { return counting->states.contains(name); });
    }

    // The values of a group whose situations are explored, with the same other states, in the order
    // first seen.
    struct OwnClass {
        std::vector<std::string> explored;
    };

    // Whether the part's taps were seen to set a group's values `from` to `to` and back, with any
    // other states: whether the values are likely to share a verdict. Only a guess of which values
    // to stand for which (the verdict checks each one carried back, UnshownCarries).
    bool SetBack(int g, const std::string& from, const std::string& to) {
        auto [known, isNew] = setBack_[g].try_emplace(from + "|" + to, false);
        if (isNew) known->second = Reaches(g, from, to) && Reaches(g, to, from);
        return known->second;
    }
    bool Reaches(int g, const std::string& from, const std::string& to) const {
        std::set<std::string> seen = {from};
        for (std::deque<std::string> queue = {from}; !queue.empty(); queue.pop_front()) {
            if (queue.front() == to) return true;
            const auto next = settings_[g].find(queue.front());
            if (next == settings_[g].end()) continue;
            for (const std::string& values : next->second)
                if (seen.insert(values).second) queue.push_back(values);
        }
        return false;
    }

    // The situation `like` over `table`, or the one that stands for it (`folded`).
    int Place(int table, const Situation& like, bool& folded) {
        folded = false;
        if (groups_.empty() || !CountedOn(like.views)) return Find(table, like);
        if (const auto found = situationIndex_.find(std::to_string(table) + "#" + like.screen); found != situationIndex_.end()) return found->second;
        std::vector<std::pair<int, std::string>> stood;
        Tables t;
        for (size_t g = 0; g < groups_.size(); ++g) {
            if (Counts(static_cast<int>(g), like.views)) continue;
            const std::string values = OwnValues(tables_[table].tables, static_cast<int>(g));
            OwnClass& c = classes_[g][others_[table]];
            const auto into = std::find_if(c.explored.begin(), c.explored.end(), [&](const std::string& explored) {
                return explored == values || SetBack(static_cast<int>(g), values, explored);
            });
            if (into == c.explored.end()) {
                c.explored.push_back(values);
                continue;
            }
            if (*into == values) continue;
            if (!folded) t = tables_[table].tables;
            folded = true;
            SetOwnValues(t, static_cast<int>(g), *into);
            stood.push_back({static_cast<int>(g), values});
        }
        const int n = Find(folded ? TableOf(std::move(t)) : table, like);
        for (const auto& [g, values] : stood) StandsFor(n, g, {values});
        return n;
    }

    // A move between two situations on a group's part, with the other states as they were.
    void SeenOnPart(int from, int to) {
        const int a = situations_[from].table, b = situations_[to].table;
        if (a == b || others_[a] != others_[b]) return;
        for (size_t g = 0; g < groups_.size(); ++g) {
            if (!Counts(static_cast<int>(g), situations_[from].views) || !Counts(static_cast<int>(g), situations_[to].views)) continue;
            const std::string before = OwnValues(tables_[a].tables, static_cast<int>(g)), after = OwnValues(tables_[b].tables, static_cast<int>(g));
            if (before != after && settings_[g][before].insert(after).second) setBack_[g].clear();
        }
    }

    void StandsFor(int n, int g, const std::set<std::string>& values) {
        std::set<std::string> added;
        std::set<std::string>& mine = situations_[n].standsFor[g];
        for (const std::string& v : values)
            if (mine.insert(v).second) added.insert(v);
        if (added.empty()) return;
        tableStandsFor_[situations_[n].table][g].insert(added.begin(), added.end());
        flows_.push_back({n, g, std::move(added)});
        if (flowing_) return;
        flowing_ = true;
        while (!flows_.empty()) {
            const Flow flow = std::move(flows_.front());
            flows_.pop_front();
            for (size_t i = 0; i < situations_[flow.from].moves.size(); ++i)
                if (const int to = situations_[flow.from].moves[i].to; to >= 0) Carry(flow.group, flow.values, to);
            if (const int entry = tables_[situations_[flow.from].table].entry; entry >= 0) Carry(flow.group, flow.values, entry);
        }
        flowing_ = false;
    }

    // A group's values carried by a move into `to`: kept there, or, where the part takes taps, the
    // situation with each of them made.
    void Carry(int g, const std::set<std::string>& values, int to) {
        if (!Counts(g, situations_[to].views)) {
            StandsFor(to, g, values);
            return;
        }
        const Situation like = situations_[to];
        for (const std::string& v : values) {
            Tables t = tables_[like.table].tables;
            SetOwnValues(t, g, v);
            bool folded = false;
            const int with = Place(TableOf(std::move(t)), like, folded);
            carried_.insert({g, to, with});
            if (with != to && situations_[with].mirrors < 0) {
                situations_[with].mirrors = to;
                situations_[with].mirrorGroup = g;
            }
        }
    }

    // What the situations over a table stand for goes on with a restart from any of them.
    void CarryAll(int from, int to) {
        const std::map<int, std::set<std::string>> standsFor = situations_[from].standsFor;
        for (const auto& [g, values] : standsFor) Carry(g, values, to);
    }
    void CarryToEntry(int table) {
        const std::map<int, std::set<std::string>> standsFor = tableStandsFor_[table];
        for (const auto& [g, values] : standsFor) Carry(g, values, tables_[table].entry);
    }

    // ---- like situations
    //
    // Two situations over different state tables with the same screen behave alike when the tables
    // agree on every state that counts on that screen (StateReferences): what the room can look at
    // there is the same, and what it writes lands on the same names. The moves of one that was
    // played are taken over by the other, each leading where it did with the same states written.

    // The states of `t` that count on the parts, with the item flags that do; empty when every
    // state counts. With `atStart`, also those a restart reads as the scene starts.
    std::string CountingKey(const Tables& t, const std::vector<std::string>& views, bool atStart = false) const {
        const std::optional<StateReferences::Counted>& counting = CountedOn(views, atStart);
        if (!counting) return {};
        std::string key;
        for (const std::string& name : counting->states)
            if (const auto it = t.states.find(name); it != t.states.end()) key += name + "=" + std::to_string(it->second) + ";";
        key += "|";
        for (const std::string& item : counting->items)
            if (const auto it = t.items.find(item); it != t.items.end() && it->second) key += item + ";";
        return key;
    }

    // What counts on these parts, worked out once for each list of parts.
    const std::optional<StateReferences::Counted>& CountedOn(const std::vector<std::string>& parts, bool atStart = false) const {
        std::string key = atStart ? "start|" : "|";
        for (const std::string& part : parts) key += part + "|";
        auto [it, isNew] = counted_.try_emplace(std::move(key));
        if (isNew) it->second = atStart ? references_->CountingAtStart(parts) : references_->Counting(parts);
        return it->second;
    }

    static bool Flag(const Tables& t, const std::string& item) {
        const auto it = t.items.find(item);
        return it != t.items.end() && it->second;
    }

    std::string LikeKey(int n) const {
        const Situation& s = situations_[n];
        const std::string counting = CountingKey(tables_[s.table].tables, s.views);
        return counting.empty() ? std::string{} : s.screen + "#" + counting;
    }

    // A played situation becomes the model of its like ones when every state its moves changed
    // counts on its screen or on the one they led to.
    void Played(int n) {
        const Situation& s = situations_[n];
        const std::optional<StateReferences::Counted>& counting = CountedOn(s.views);
        if (!counting) return;
        const Tables& here = tables_[s.table].tables;
        for (const Move& m : s.moves) {
            if (m.to < 0) continue;
            const std::optional<StateReferences::Counted>& there = CountedOn(situations_[m.to].views);
            if (!there) return;
            const Tables& after = tables_[m.real >= 0 ? m.real : situations_[m.to].table].tables;
            for (const auto& [name, value] : after.states)
                if (here.states.at(name) != value && !counting->states.contains(name) && !there->states.contains(name)) return;
            for (const auto& [item, got] : after.items)
                if (Flag(here, item) != got && !counting->items.contains(item) && !there->items.contains(item)) return;
        }
        const std::string key = LikeKey(n);
        if (key.empty() || !models_.try_emplace(key, n).second) return;
        if (const auto waiting = waiting_.find(key); waiting != waiting_.end()) {
            takeOver_.insert(takeOver_.end(), waiting->second.begin(), waiting->second.end());
            waiting_.erase(waiting);
        }
        TakeOverPending();
    }

    // Every new situation with a model takes over its moves; the others wait for one.
    void TakeOverPending() {
        if (takingOver_) return;
        takingOver_ = true;
        while (!takeOver_.empty()) {
            const int n = takeOver_.back();
            takeOver_.pop_back();
            if (situations_[n].untried < situations_[n].targets.size() || !tables_[situations_[n].table].explorable) continue;
            const std::string key = LikeKey(n);
            if (key.empty()) continue;
            const auto model = models_.find(key);
            if (model == models_.end()) {
                waiting_[key].push_back(n);
                continue;
            }
            TakeOver(n, model->second);
        }
        takingOver_ = false;
    }

    // A move is taken over as it is when the two tables also agree on the states the screen it
    // led to is built from (its shape: a view uncovered or a part no longer tappable shows what its
    // states make of it), or when a tap from this screen has shown that shape over a table that
    // agrees with the one this move leads to (ArrivalKey). The others are left to play.
    // (Copies throughout: adding tables and situations moves the stored ones.)
    void TakeOver(int n, int model) {
        const Tables modelTables = tables_[situations_[model].table].tables;
        const std::vector<Move> moves = situations_[model].moves;
        const std::string screen = situations_[n].screen;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            Move taken{m.tap, m.to, m.seconds};
            if (m.to >= 0) {
                const Situation there = situations_[m.to];
                Tables tables = tables_[situations_[n].table].tables;
                const std::string shape = CountingKey(tables, there.shape);
                const bool sameView = !shape.empty() && shape == CountingKey(modelTables, there.shape);
                const Tables& thereTables = tables_[m.real >= 0 ? m.real : there.table].tables;
                for (const auto& [name, value] : thereTables.states)
                    if (modelTables.states.at(name) != value) tables.states[name] = value;
                for (const auto& [item, got] : thereTables.items)
                    if (Flag(modelTables, item) != got) tables.items[item] = got;
                const std::string arrival = sameView ? std::string{} : ArrivalKey(screen, m.tap, there.shape, tables);
                const auto shown = arrival.empty() ? arrivals_.end() : arrivals_.find(arrival);
                if (!sameView && arrival.empty()) continue;
                const int table = TableOf(std::move(tables));
                if (sameView) {
                    taken.to = Place(table, there, taken.folded);
                } else if (shown != arrivals_.end()) {
                    const Situation like = situations_[shown->second];
                    taken.to = Place(table, like, taken.folded);
                } else {
                    waitingArrivals_[arrival].push_back({n, i, table, m.seconds});
                    continue;
                }
                if (taken.folded) taken.real = table;
            }
            Settled(n, i, taken);
        }
    }

    void Settled(int n, size_t i, const Move& move) {
        Situation& s = situations_[n];
        if (s.moves[i].to != kUntried) return;
        s.moves[i] = move;
        s.untried--;
        if (move.to < 0) return;
        if (!move.folded) {
            into_[move.to].push_back({n, i});
            SeenOnPart(n, move.to);
        }
        CarryAll(n, move.to);
    }

    // A tap from `screen` that showed other views: what they show depends on the states that
    // count on them, after the tap.
    std::string ArrivalKey(const std::string& screen, const std::string& tap, const std::vector<std::string>& views, const Tables& after) const {
        const std::string counting = CountingKey(after, views);
        if (counting.empty()) return {};
        std::string key = screen + "#" + tap + "#";
        for (const std::string& view : views) key += view + "|";
        return key + "#" + counting;
    }

    // A played tap that showed other views: the moves waiting for it are taken over.
    void Arrived(int from, const std::string& tap, int to) {
        const Situation& there = situations_[to];
        const std::string key = ArrivalKey(situations_[from].screen, tap, there.shape, tables_[there.table].tables);
        if (key.empty() || !arrivals_.try_emplace(key, to).second) return;
        const auto waiting = waitingArrivals_.find(key);
        if (waiting == waitingArrivals_.end()) return;
        const std::vector<WaitingArrival> moves = std::move(waiting->second);
        waitingArrivals_.erase(waiting);
        for (const WaitingArrival& w : moves) {
            const Situation like = situations_[to];
            Move taken{tap, kNowhere, w.seconds};
            taken.to = Place(w.table, like, taken.folded);
            if (taken.folded) taken.real = w.table;
            Settled(w.situation, w.move, taken);
        }
    }

    // A restart shows the first view from the states that count on it and those the main scene
    // reads as it starts: a new table that agrees there with a table restarted before shows the
    // same first view.
    void TakeOverRestart(int table) {
        for (const auto& [screen, entry] : entryScreens_) {
            const Situation& shown = situations_[entry];
            const std::string counting = CountingKey(tables_[table].tables, shown.shape, true);
            if (counting.empty()) continue;
            if (!restarts_.contains(screen + "#" + counting)) continue;
            const Situation like = shown;
            bool folded = false;
            const int placed = Place(table, like, folded);
            tables_[table].entry = placed;
            tables_[table].entryFolded = folded;
            CarryToEntry(table);
            return;
        }
    }

    void Restarted(int table, int entry) {
        const Situation& shown = situations_[entry];
        if (shown.table != table) return;  // the restart changed the states: nothing to go by
        const std::string counting = CountingKey(tables_[table].tables, shown.shape, true);
        if (counting.empty()) return;
        entryScreens_.try_emplace(shown.screen, entry);
        restarts_.insert(shown.screen + "#" + counting);
    }

    // The app closed and opened again on the state table: the room saves it when it quits and
    // shows its first view. Also how the search jumps back to a state table.
    int Restart(int table) {
        Store().Save(o_.room + "/AllStates", tables_[table].tables.states);
        Store().Save(o_.room + "/ItemFirstGetStates", tables_[table].tables.items);
        Store().Save(::ClearRoom::ClearKey(), false);
        result_.restarts++;
        if (!Host().LoadScene(main_)) throw std::runtime_error("the room's main scene " + main_ + " cannot be loaded again");
        Settle();
        const int at = Observe();
        tables_[table].entry = at;
        tables_[table].entryFolded = lastFolded_;
        CarryToEntry(table);
        Restarted(table, at);
        return lastFolded_ ? kNowhere : at;
    }

    // One tap on `path` of the screen; where it led (kCleared, a situation, or kNowhere), and the
    // game time it took to settle.
    // The screen is the one observed last (nothing runs between an observation and the next tap),
    // so its targets are looked up there rather than found again.
    int Tap(const std::string& path, double& seconds) {
        result_.taps++;
        lastFolded_ = false;
        const auto target = std::find_if(observed_.begin(), observed_.end(), [&](const TapTarget& t) { return t.path == path; });
        if (target == observed_.end()) return kNowhere;
        const Platform::Vector2 point = target->point;
        observed_.clear();
        Host().Tap(point);
        seconds = 2 * Host().Step() + Settle();
        if (Cleared()) return kCleared;
        if (!InRoom()) return kNowhere;
        return Observe();
    }

    // ---- the search

    bool HasWork(int n) const {
        const Situation& s = situations_[n];
        if (s.lost || !tables_[s.table].explorable) return false;
        return tables_[s.table].entry < 0 || s.untried > 0;
    }

    // One piece of work at the current situation: the restart of its table, or its next tap.
    void Work() {
        Situation& s = situations_[current_];
        if (tables_[s.table].entry < 0) {
            current_ = Restart(s.table);
            return;
        }
        const int from = current_;
        size_t i = 0;
        while (s.moves[i].to != kUntried) ++i;
        const std::string path = s.targets[i];
        double seconds = 0;
        const int to = Tap(path, seconds);
        const bool folded = to >= 0 && lastFolded_;
        Settled(from, i, {path, to, seconds, folded, folded ? lastReal_ : -1});
        if (to >= 0 && !folded) Arrived(from, path, to);
        if (situations_[from].untried == 0) Played(from);
        current_ = to >= 0 && !folded ? to : kNowhere;
    }

    // Where the search can walk from `n`: its taps and its table's restart, but for those into a
    // stand-in.
    template <class F>
    void ForEachNext(int n, F&& f) const {
        for (const Move& m : situations_[n].moves)
            if (m.to >= 0 && !m.folded) f(m.to, &m);
        const Table& table = tables_[situations_[n].table];
        if (table.entry >= 0 && !table.entryFolded) f(table.entry, nullptr);
    }

    // Where a player can go from `n`, a stand-in standing for where they get to.
    template <class F>
    void ForEachEdge(int n, F&& f) const {
        for (const Move& m : situations_[n].moves)
            if (m.to >= 0) f(m.to, &m);
        if (const int entry = tables_[situations_[n].table].entry; entry >= 0) f(entry, nullptr);
    }

    // The nearest situation with work, from the current one or from a jump to a state table's first
    // view; the way there (a jump to `jump` when set, then the moves), false when nothing is left.
    struct Way {
        int jump = -1;  // the table to restart from, or -1 to go from the current situation
        std::vector<const Move*> moves;  // nullptr: a restart
        std::vector<int> through;        // the situation each move reaches
        bool mirrored = false;           // MirroredWay: from a restart onto a stand-in
        size_t unchecked = 0;            // then the first steps, whose situations are not checked
    };
    bool FindWork(Way& way) {
        if (current_ >= 0 && FindNearbyWork(way)) return true;
        // The oldest situation with work, reached backwards from it to a state table's first view.
        while (!work_.empty()) {
            const int target = *work_.begin();
            if (!HasWork(target)) {
                work_.erase(work_.begin());
                continue;
            }
            if (WayBack(target, true, way)) return true;
            situations_[target].lost = true;  // no way there is known: it stays unexplored
            work_.erase(work_.begin());
        }
        return false;
    }

    // A way to `target`, found backwards from it to a state table's first view or (`fromCurrent`)
    // the current situation.
    // Failing that, from one made with a carried value (MirroredWay).
    bool WayBack(int target, bool fromCurrent, Way& way) {
        std::unordered_map<int, std::pair<int, const Move*>> towards;  // situation: the next one on the way, the move there
        std::deque<int> queue = {target};
        towards[target] = {-1, nullptr};
        std::vector<int> carried;  // made with a carried value, nearest first
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            if (situations_[at].mirrors >= 0) carried.push_back(at);
            const bool isEntry = tables_[situations_[at].table].entry == at;
            if (isEntry || (fromCurrent && at == current_)) {
                way = {};
                way.jump = fromCurrent && at == current_ ? -1 : situations_[at].table;
                for (int walk = at; towards[walk].first >= 0; walk = towards[walk].first) {
                    way.moves.push_back(towards[walk].second);
                    way.through.push_back(towards[walk].first);
                }
                return true;
            }
            for (const auto& [from, index] : into_[at])
                if (towards.try_emplace(from, at, &situations_[from].moves[index]).second) queue.push_back(from);
        }
        if (!fromCurrent) return false;
        for (const int start : carried) {
            if (!MirroredWay(start, way)) continue;
            for (int walk = start; towards[walk].first >= 0; walk = towards[walk].first) {
                way.moves.push_back(towards[walk].second);
                way.through.push_back(towards[walk].first);
            }
            return true;
        }
        return false;
    }

    // A situation made with a value carried back to a part (Carry) is reached as a player holding
    // that value gets there: the way to the explored one it was made from, from a restart with the
    // value set. The steps before the last are taps on screens that do not look at the value, so
    // the game may hold other values than the search's situations there; the last must reach it.
    bool MirroredWay(int target, Way& way) {
        const int like = situations_[target].mirrors, g = situations_[target].mirrorGroup;
        if (like < 0 || !WayBack(like, false, way) || way.moves.empty()) return false;
        const int likeTable = situations_[like].table;
        if (OwnValues(tables_[way.jump].tables, g) != OwnValues(tables_[likeTable].tables, g)) return false;
        Tables t = tables_[way.jump].tables;
        SetOwnValues(t, g, OwnValues(tables_[situations_[target].table].tables, g));
        way.jump = TableOf(std::move(t));
        way.through.back() = target;
        way.mirrored = true;
        way.unchecked = way.moves.size() - 1;
        return true;
    }

    // Work within a few moves of the current situation.
    bool FindNearbyWork(Way& way) {
        constexpr size_t kNearby = 2000;
        std::unordered_map<int, std::pair<int, const Move*>> previous;
        std::deque<int> queue = {current_};
        previous[current_] = {-1, nullptr};
        while (!queue.empty() && previous.size() < kNearby) {
            const int at = queue.front();
            queue.pop_front();
            if (HasWork(at)) {
                way = {};
                for (int walk = at; previous[walk].first >= 0; walk = previous[walk].first) {
                    way.moves.push_back(previous[walk].second);
                    way.through.push_back(walk);
                }
                std::reverse(way.moves.begin(), way.moves.end());
                std::reverse(way.through.begin(), way.through.end());
                return true;
            }
            ForEachNext(at, [&](int next, const Move* m) {
                if (previous.try_emplace(next, at, m).second) queue.push_back(next);
            });
        }
        return false;
    }

    // Goes the way; false when a step led elsewhere than it did before (the target is then left
    // unexplored, so the verdict never rests on it).
    bool Go(const Way& way) {
        if (way.jump >= 0) {
            const int target = way.through.empty() ? tables_[way.jump].entry : way.through.back();
            current_ = Restart(way.jump);
            if (current_ < 0 && !way.mirrored) {
                situations_[target].lost = true;
                return false;
            }
        }
        for (size_t i = 0; i < way.moves.size(); ++i) {
            const Move* m = way.moves[i];
            int at = kNowhere;
            if (!m) {
                at = Restart(situations_[current_].table);
            } else {
                double seconds = 0;
                at = Tap(m->tap, seconds);
                if (i < way.unchecked) {
                    if (at < 0) {
                        situations_[way.through.back()].lost = true;
                        current_ = kNowhere;
                        return false;
                    }
                    current_ = kNowhere;
                    continue;
                }
                if (lastFolded_) at = kNowhere;
            }
            if (at != way.through[i]) {
                situations_[way.through.back()].lost = true;
                current_ = at >= 0 ? at : kNowhere;
                return false;
            }
            current_ = at;
        }
        return true;
    }

    void Explore() {
        for (;;) {
            if (current_ >= 0 && HasWork(current_)) {
                Work();
                continue;
            }
            Way way;
            if (!FindWork(way)) return;
            Go(way);
        }
    }

    // ---- the verdict

    // The shortest ways from the start (situation 0): the move into each situation and where from.
    struct Ways {
        std::vector<int> previous;
        std::vector<const Move*> by;
    };
    // With as few restarts as can be (an escape an author reads is a run of taps), then as few taps.
    // `walkable`: only over moves a replay makes as they are (none into a stand-in).
    Ways ShortestWays(bool walkable) const {
        const size_t n = situations_.size();
        Ways w{std::vector<int>(n, -1), std::vector<const Move*>(n, nullptr)};
        std::vector<char> seen(n, 0);
        std::vector<int> reached = {0};
        seen[0] = 1;
        for (std::deque<int> queue = {0}; !queue.empty();) {
            while (!queue.empty()) {
                const int at = queue.front();
                queue.pop_front();
                for (const Move& m : situations_[at].moves)
                    if (m.to >= 0 && !seen[m.to] && !(walkable && m.folded)) {
                        seen[m.to] = 1;
                        w.previous[m.to] = at;
                        w.by[m.to] = &m;
                        queue.push_back(m.to);
                        reached.push_back(m.to);
                    }
            }
            // One restart more: the first views of the tables reached so far.
            const std::vector<int> before = std::move(reached);
            reached.clear();
            for (int at : before)
                if (const Table& table = tables_[situations_[at].table]; table.entry >= 0 && !seen[table.entry] && !(walkable && table.entryFolded)) {
                    const int entry = table.entry;
                    seen[entry] = 1;
                    w.previous[entry] = at;
                    queue.push_back(entry);
                    reached.push_back(entry);
                }
        }
        return w;
    }

    static std::vector<ProveStep> WayTo(const Ways& w, int n) {
        std::vector<ProveStep> steps;
        for (int at = n; w.previous[at] >= 0; at = w.previous[at])
            steps.push_back(w.by[at] ? ProveStep{w.by[at]->tap, w.by[at]->seconds} : ProveStep{});
        std::reverse(steps.begin(), steps.end());
        return steps;
    }

    // Every situation from which a situation of `seeds` can be reached, over the moves explored.
    std::vector<char> Reaching(const std::vector<char>& seeds) const {
        std::vector<std::vector<int>> into(situations_.size());
        for (size_t n = 0; n < situations_.size(); ++n) ForEachEdge(static_cast<int>(n), [&](int next, const Move*) { into[next].push_back(static_cast<int>(n)); });
        std::vector<char> reaching = seeds;
        std::deque<int> queue;
        for (size_t n = 0; n < seeds.size(); ++n)
            if (seeds[n]) queue.push_back(static_cast<int>(n));
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (int from : into[at])
                if (!reaching[from]) {
                    reaching[from] = 1;
                    queue.push_back(from);
                }
        }
        return reaching;
    }

    std::string Differences(const Tables& t) const {
        const Tables& start = tables_[0].tables;
        std::string out;
        auto add = [&](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
        for (const auto& [name, value] : t.states)
            if (!start.states.contains(name) || start.states.at(name) != value) add(name + "=" + std::to_string(value));
        for (const auto& [name, got] : t.items)
            if (got && !(start.items.contains(name) && start.items.at(name))) add(name + " got");
        return out.empty() ? "the start" : out;
    }

    void Conclude() {
        const size_t n = situations_.size();
        std::vector<char> clears(n, 0), unfinished(n, 0);
        for (size_t i = 0; i < n; ++i) {
            for (const Move& m : situations_[i].moves) clears[i] = clears[i] || m.to == kCleared;
            const Situation& s = situations_[i];
            unfinished[i] = s.lost || !tables_[s.table].explorable || tables_[s.table].entry < 0 || s.untried > 0;
            for (const Move& m : s.moves) result_.folded += m.folded;
        }
        // A stand-in shares the verdict of what it stands for only when every value it carried back
        // to the part is set to and from the explored one there; otherwise what rests on any
        // stand-in is unsure.
        result_.unshown = UnshownCarries();
        if (result_.unshown > 0)
            for (size_t i = 0; i < n; ++i)
                unfinished[i] |= tables_[situations_[i].table].entryFolded ||
                                 std::any_of(situations_[i].moves.begin(), situations_[i].moves.end(), [](const Move& m) { return m.folded; });
        // What no player reaches decides nothing: a situation made for a move that was settled
        // another way meanwhile.
        const std::vector<char> reached = ReachedFromStart();
        for (size_t i = 0; i < n; ++i) unfinished[i] = unfinished[i] && reached[i];
        const std::vector<char> escapes = Reaching(clears);
        const std::vector<char> unsure = Reaching(unfinished);
        const Ways ways = ShortestWays(true);
        const Ways anyWays = ShortestWays(false);  // for what only a stand-in leads to

        result_.states = static_cast<int>(tables_.size());
        result_.situations = static_cast<int>(n);
        result_.escapable = escapes[0];
        std::vector<char> tableUnfinished(tables_.size(), 0);
        for (size_t i = 0; i < n; ++i) tableUnfinished[situations_[i].table] |= unfinished[i];
        for (char u : tableUnfinished) result_.unexplored += u;
        result_.complete = result_.unexplored == 0;

        // The escape: the nearest situation with a clearing tap, and that tap.
        int best = -1;
        size_t bestLength = 0;
        const Move* clearing = nullptr;
        for (size_t i = 0; i < n; ++i) {
            if (!clears[i] || (i != 0 && ways.previous[i] < 0)) continue;
            const size_t length = WayTo(ways, static_cast<int>(i)).size();
            if (best >= 0 && length >= bestLength) continue;
            best = static_cast<int>(i);
            bestLength = length;
            for (const Move& m : situations_[i].moves)
                if (m.to == kCleared) clearing = &m;
        }
        if (best >= 0) {
            result_.escape = WayTo(ways, best);
            result_.escape.push_back({clearing->tap, clearing->seconds});
        }

        // A state table is a dead end when no situation over it can reach a clear and everything
        // reachable from them was explored.
        std::vector<char> tableEscapes(tables_.size(), 0), tableUnsure(tables_.size(), 0);
        std::vector<int> nearest(tables_.size(), -1);
        std::vector<size_t> distance(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const int t = situations_[i].table;
            tableEscapes[t] |= escapes[i];
            tableUnsure[t] |= unsure[i];
            if (i != 0 && anyWays.previous[i] < 0) continue;
            distance[i] = WayTo(ways.previous[i] >= 0 ? ways : anyWays, static_cast<int>(i)).size();
            if (nearest[t] < 0 || distance[i] < distance[nearest[t]]) nearest[t] = static_cast<int>(i);
        }
        std::vector<std::pair<size_t, int>> deadEnds;  // (length of the way there, situation)
        for (size_t t = 0; t < tables_.size(); ++t)
            if (!tableEscapes[t] && !tableUnsure[t] && nearest[t] >= 0) deadEnds.push_back({distance[nearest[t]], nearest[t]});
        std::sort(deadEnds.begin(), deadEnds.end());
        for (const auto& [length, at] : deadEnds)
            result_.deadEnds.push_back({Differences(tables_[situations_[at].table].tables), WayTo(ways.previous[at] >= 0 ? ways : anyWays, at)});
    }

    // The situations a player can reach from the start: by moves, restarts, and from an explored
    // situation on a part to the one made with a value carried there.
    std::vector<char> ReachedFromStart() const {
        std::vector<std::vector<int>> carriedTo(situations_.size());
        for (const auto& [g, explored, carried] : carried_) carriedTo[explored].push_back(carried);
        std::vector<char> reached(situations_.size(), 0);
        reached[0] = 1;
        for (std::deque<int> queue = {0}; !queue.empty(); queue.pop_front()) {
            auto reach = [&](int next) {
                if (!reached[next]) {
                    reached[next] = 1;
                    queue.push_back(next);
                }
            };
            ForEachEdge(queue.front(), [&](int next, const Move*) { reach(next); });
            for (const int next : carriedTo[queue.front()]) reach(next);
        }
        return reached;
    }

    // The values carried back to a part (Carry) whose situation does not reach, and is not reached
    // from, the explored one's by moves between situations on the part (PartComponents). (Made
    // from the explored one's table with the group's values changed, it may stand for that: the
    // other groups' values do not count on those situations.)
    int UnshownCarries() const {
        std::vector<std::vector<int>> components(groups_.size());
        int unshown = 0;
        for (const auto& [g, explored, carried] : carried_) {
            if (components[g].empty()) components[g] = PartComponents(g);
            const int a = situations_[explored].table, b = situations_[carried].table;
            const bool alike = others_[a] == others_[b] && tables_[a].tables.items == tables_[b].tables.items;
            const bool shown = alike && components[g][explored] >= 0 && components[g][explored] == components[g][carried];
            unshown += !shown;
        }
        return unshown;
    }

    // The strongly connected components of the moves between situations on which group `g` counts
    // and no other, the situations told apart by their screen, their other states and the group's
    // values only (Tarjan's, without recursion); -1 for the other situations. The other groups'
    // values do not count on any of them, so a way through them is played alike with any of those:
    // a move into a stand-in leads on as one into what it stands for.
    std::vector<int> PartComponents(int g) const {
        const size_t n = situations_.size();
        std::vector<int> node(n, -1);  // situation: its node
        std::unordered_map<std::string, int> nodes;
        for (size_t i = 0; i < n; ++i) {
            const Situation& s = situations_[i];
            bool on = Counts(g, s.views);
            for (size_t h = 0; h < groups_.size() && on; ++h) on = static_cast<int>(h) == g || !Counts(static_cast<int>(h), s.views);
            if (!on) continue;
            const std::string key = s.screen + "#" + others_[s.table] + "#" + OwnValues(tables_[s.table].tables, g);
            node[i] = nodes.try_emplace(key, static_cast<int>(nodes.size())).first->second;
        }
        std::vector<std::vector<int>> next(nodes.size());
        for (size_t i = 0; i < n; ++i)
            if (node[i] >= 0)
                for (const Move& m : situations_[i].moves)
                    if (m.to >= 0 && node[m.to] >= 0) next[node[i]].push_back(node[m.to]);
        const size_t count = nodes.size();
        std::vector<int> index(count, -1), low(count, 0), component(count, -1), stack;
        std::vector<char> stacked(count, 0);
        std::vector<std::pair<int, size_t>> calls;  // a node and its next edge to look at
        int counter = 0, components = 0;
        auto enter = [&](int v) {
            index[v] = low[v] = counter++;
            stack.push_back(v);
            stacked[v] = 1;
            calls.push_back({v, 0});
        };
        for (size_t root = 0; root < count; ++root) {
            if (index[root] >= 0) continue;
            enter(static_cast<int>(root));
            while (!calls.empty()) {
                const int v = calls.back().first;
                if (calls.back().second < next[v].size()) {
                    const int w = next[v][calls.back().second++];
                    if (index[w] < 0)
                        enter(w);
                    else if (stacked[w])
                        low[v] = std::min(low[v], index[w]);
                    continue;
                }
                if (low[v] == index[v]) {
                    for (int w = -1; w != v;) {
                        w = stack.back();
                        stack.pop_back();
                        stacked[w] = 0;
                        component[w] = components;
                    }
                    components++;
                }
                calls.pop_back();
                if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[v]);
            }
        }
        std::vector<int> of(n, -1);
        for (size_t i = 0; i < n; ++i)
            if (node[i] >= 0) of[i] = component[node[i]];
        return of;
    }

    void KeepErrors() {
        for (const Platform::LogLine& line : log_.Lines())
            if (line.level == Platform::LogLevel::Error && result_.errors.size() < kErrorsKept) result_.errors.push_back(line.text);
    }

    const ProveOptions& o_;
    const std::string main_;
    const bool standIns_;
    Platform::LogCapture log_;
    std::unique_ptr<GameSession> session_;
    std::vector<Table> tables_;
    std::unordered_map<std::string, int> tableIndex_;
    std::vector<Situation> situations_;
    std::unordered_map<std::string, int> situationIndex_;
    std::unique_ptr<StateReferences> references_;
    mutable std::unordered_map<std::string, std::optional<StateReferences::Counted>> counted_;  // CountedOn
    std::unordered_map<std::string, int> models_;                    // LikeKey: the played situation
    std::unordered_map<std::string, std::vector<int>> waiting_;      // LikeKey: situations without a model yet
    std::vector<int> takeOver_;
    bool takingOver_ = false;
    std::map<std::string, int> entryScreens_;   // the first views restarts showed: a situation of each
    std::set<std::string> restarts_;           // first view and counting states of every restart seen
    std::vector<std::vector<std::pair<int, size_t>>> into_;  // situation: the moves into it (situation, move)
    std::set<int> work_;  // situations that may have work left, oldest first
    struct WaitingArrival {
        int situation;
        size_t move;
        int table;  // the state table the move leads to
        double seconds;
    };
    std::unordered_map<std::string, int> arrivals_;  // ArrivalKey: a situation the tap showed
    std::unordered_map<std::string, std::vector<WaitingArrival>> waitingArrivals_;
    // A part's own states (Place)
    struct OwnGroup {
        std::string part;
        std::vector<std::string> states;
    };
    std::vector<OwnGroup> groups_;
    std::set<std::string> owned_;  // the states of every group
    std::vector<std::unordered_map<std::string, OwnClass>> classes_;  // per group: OtherStates
    std::vector<std::unordered_map<std::string, std::set<std::string>>> settings_;  // per group: values, those a tap on the part set them to
    std::vector<std::unordered_map<std::string, bool>> setBack_;  // per group: SetBack, until a setting is seen
    std::vector<std::string> others_;                                 // per table: OtherStates
    std::vector<std::map<int, std::set<std::string>>> tableStandsFor_;  // per table: what its situations stand for
    struct Flow {
        int from;
        int group;
        std::set<std::string> values;
    };
    std::deque<Flow> flows_;
    bool flowing_ = false;
    std::set<std::tuple<int, int, int>> carried_;  // group, the explored situation, the one with a value carried
    int lastReal_ = -1;        // the state table the game held when observed last
    bool lastFolded_ = false;  // and the situation observed stands for the one there
    int current_ = kNowhere;
    std::vector<TapTarget> observed_;  // what could be tapped on the screen observed last
    ProveResult result_;
};

std::string StepText(const ProveStep& step) {
    if (step.tap.empty()) return "restart";
    if (const std::string item = ItemOfButton(step.tap); !item.empty()) return "tapItem " + item;
    return "tap " + step.tap;
}

}  // namespace

ProveResult ProveEscape(const ProveOptions& options) {
    const ProveResult first = Prover(options, true).Run();
    if (first.unshown == 0) return first;
    // Some stand-in's verdict was not shown to be the one it stood for: the search is made again
    // with none, which needs nothing taken for granted of a part's own states.
    ProveOptions again = options;
    again.dataDir = options.dataDir / "without-stand-ins";
    std::filesystem::create_directories(again.dataDir);
    ProveResult result = Prover(again, false).Run();
    result.unshown = first.unshown;
    result.taps += first.taps;
    result.restarts += first.restarts;
    result.seconds += first.seconds;
    return result;
}

void WriteProveReport(const std::string& room, const ProveResult& r, std::ostream& out) {
    out << "prove " << room << ": " << r.states << " states (" << r.situations << " situations), " << r.taps << " taps, " << r.restarts
        << " restarts in " << std::round(r.seconds * 10) / 10 << " s\n";
    if (r.escapable)
        out << "escapable: the shortest escape found takes " << r.escape.size() << " steps\n";
    else
        out << (r.complete ? "NOT escapable: no clear is reachable from the start\n" : "no escape found in the states explored\n");
    for (const ProveDeadEnd& d : r.deadEnds) {
        out << "dead end: " << d.state << "\n  reached by:";
        for (const ProveStep& step : d.way) out << " " << StepText(step) << ";";
        out << "\n";
    }
    if (r.complete) {
        if (r.escapable && r.deadEnds.empty()) out << "proven: escapable from every reachable state\n";
    } else {
        out << "NOT proven: " << r.unexplored << " states were not explored to the end (--max-states, or a replay that went elsewhere);"
            << " no state is named a dead end whose fate depends on them\n";

    }
    if (r.unshown > 0)
        out << "searched again without stand-ins: " << r.unshown << " values of a part's own states were carried back to it and not"
            << " seen to be set back there\n";
    for (const std::string& e : r.errors) out << "logged an error: \"" << e << "\"\n";
}

std::string EscapeWalkthrough(const std::string& room, const ProveResult& result) {
    using Json = nlohmann::ordered_json;
    Json steps = Json::array();
    for (const ProveStep& step : result.escape) {
        if (step.tap.empty()) {
            steps.push_back({{"restart", true}});
        } else if (const std::string item = ItemOfButton(step.tap); !item.empty()) {
            steps.push_back({{"tapItem", item}});
        } else {
            steps.push_back({{"tap", step.tap}});
        }
        // The runner waits for the input gate before a tap, not for a puzzle's clear delay or a
        // scripted wait: the time the room took to settle, to a tenth of a second above.
        if (const double wait = std::ceil(step.seconds * 10) / 10; wait > 0) steps.push_back({{"wait", wait}});
    }
    steps.push_back({{"expectSaved", {{"key", "Clear/" + room}, {"value", true}}}});
    const Json file = {{"room", room}, {"scene", room + "/Scenes/Main"}, {"saved", {{room + "/doWatchHowto", true}}}, {"steps", steps}};
    return file.dump(1) + "\n";
}

}  // namespace Quillon::Game
