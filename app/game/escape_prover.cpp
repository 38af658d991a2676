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
    explicit Prover(const ProveOptions& o) : o_(o), main_(o.room + "/Scenes/Main") {}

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
        return Find(TableOf(ReadTables()), s);
    }

    int TableOf(Tables tables) {
        auto [table, isNew] = tableIndex_.try_emplace(tables.Key(), static_cast<int>(tables_.size()));
        if (isNew) {
            tables_.push_back({std::move(tables), -1, static_cast<int>(tables_.size()) < o_.maxStates});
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
            const Tables& after = tables_[situations_[m.to].table].tables;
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
            Move taken = m;
            if (m.to >= 0) {
                const Situation there = situations_[m.to];
                Tables tables = tables_[situations_[n].table].tables;
                const std::string shape = CountingKey(tables, there.shape);
                const bool sameView = !shape.empty() && shape == CountingKey(modelTables, there.shape);
                const Tables& thereTables = tables_[there.table].tables;
                for (const auto& [name, value] : thereTables.states)
                    if (modelTables.states.at(name) != value) tables.states[name] = value;
                for (const auto& [item, got] : thereTables.items)
                    if (Flag(modelTables, item) != got) tables.items[item] = got;
                const std::string arrival = sameView ? std::string{} : ArrivalKey(screen, m.tap, there.shape, tables);
                const auto shown = arrival.empty() ? arrivals_.end() : arrivals_.find(arrival);
                if (!sameView && arrival.empty()) continue;
                const int table = TableOf(std::move(tables));
                if (sameView) {
                    taken.to = Find(table, there);
                } else if (shown != arrivals_.end()) {
                    const Situation like = situations_[shown->second];
                    taken.to = Find(table, like);
                } else {
                    waitingArrivals_[arrival].push_back({n, i, table, m.seconds});
                    continue;
                }
            }
            Settled(n, i, taken);
        }
    }

    void Settled(int n, size_t i, const Move& move) {
        Situation& s = situations_[n];
        if (s.moves[i].to != kUntried) return;
        s.moves[i] = move;
        s.untried--;
        if (move.to >= 0) into_[move.to].push_back({n, i});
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
            const Move taken{tap, Find(w.table, like), w.seconds};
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
            const auto like = restarts_.find(screen + "#" + counting);
            if (like == restarts_.end()) continue;
            tables_[table].entry = Find(table, shown);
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
        Restarted(table, at);
        return at;
    }

    // One tap on `path` of the screen; where it led (kCleared, a situation, or kNowhere), and the
    // game time it took to settle.
    // The screen is the one observed last (nothing runs between an observation and the next tap),
    // so its targets are looked up there rather than found again.
    int Tap(const std::string& path, double& seconds) {
        result_.taps++;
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
        Situation& played = situations_[from];
        played.moves[i] = {path, to, seconds};
        played.untried--;
        if (to >= 0) into_[to].push_back({from, i});
        if (to >= 0) Arrived(from, path, to);
        if (situations_[from].untried == 0) Played(from);
        current_ = to >= 0 ? to : kNowhere;
    }

    // Where one can go from `n`: its taps and its table's restart.
    template <class F>
    void ForEachNext(int n, F&& f) const {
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
            std::unordered_map<int, std::pair<int, const Move*>> towards;  // situation: the next one on the way, the move there
            std::deque<int> queue = {target};
            towards[target] = {-1, nullptr};
            while (!queue.empty()) {
                const int at = queue.front();
                queue.pop_front();
                const bool isEntry = tables_[situations_[at].table].entry == at;
                if (isEntry || at == current_) {
                    way = {};
                    way.jump = at == current_ ? -1 : situations_[at].table;
                    for (int walk = at; towards[walk].first >= 0; walk = towards[walk].first) {
                        way.moves.push_back(towards[walk].second);
                        way.through.push_back(towards[walk].first);
                    }
                    return true;
                }
                for (const auto& [from, index] : into_[at])
                    if (towards.try_emplace(from, at, &situations_[from].moves[index]).second) queue.push_back(from);
            }
            situations_[target].lost = true;  // no way there is known: it stays unexplored
            work_.erase(work_.begin());
        }
        return false;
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
        if (way.jump >= 0) current_ = Restart(way.jump);
        for (size_t i = 0; i < way.moves.size(); ++i) {
            const Move* m = way.moves[i];
            int at = kNowhere;
            if (!m) {
                at = Restart(situations_[current_].table);
            } else {
                double seconds = 0;
                at = Tap(m->tap, seconds);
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
    Ways ShortestWays() const {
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
                    if (m.to >= 0 && !seen[m.to]) {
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
                if (const int entry = tables_[situations_[at].table].entry; entry >= 0 && !seen[entry]) {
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
        for (size_t n = 0; n < situations_.size(); ++n) ForEachNext(static_cast<int>(n), [&](int next, const Move*) { into[next].push_back(static_cast<int>(n)); });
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
        }
        const std::vector<char> escapes = Reaching(clears);
        const std::vector<char> unsure = Reaching(unfinished);
        const Ways ways = ShortestWays();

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
            if (i != 0 && ways.previous[i] < 0) continue;
            distance[i] = WayTo(ways, static_cast<int>(i)).size();
            if (nearest[t] < 0 || distance[i] < distance[nearest[t]]) nearest[t] = static_cast<int>(i);
        }
        std::vector<std::pair<size_t, int>> deadEnds;  // (length of the way there, situation)
        for (size_t t = 0; t < tables_.size(); ++t)
            if (!tableEscapes[t] && !tableUnsure[t] && nearest[t] >= 0) deadEnds.push_back({distance[nearest[t]], nearest[t]});
        std::sort(deadEnds.begin(), deadEnds.end());
        for (const auto& [length, at] : deadEnds)
            result_.deadEnds.push_back({Differences(tables_[situations_[at].table].tables), WayTo(ways, at)});
    }

    void KeepErrors() {
        for (const Platform::LogLine& line : log_.Lines())
            if (line.level == Platform::LogLevel::Error && result_.errors.size() < kErrorsKept) result_.errors.push_back(line.text);
    }

    const ProveOptions& o_;
    const std::string main_;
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

ProveResult ProveEscape(const ProveOptions& options) { return Prover(options).Run(); }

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
