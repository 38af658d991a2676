// Which of a room's states the room's behaviour can depend on while given parts of it take taps,
// read from the room's built content. A part is a view or another template (an item's detail),
// named by its root object; the screen's parts are those something can be tapped in.
//
// What counts on a screen: the states named by the main scene's components and by other scenes
// (the state store's own lists, the hint manager, which only the hint menu asks, the item panel and
// fields read only at the start left out, see below), by the parts on the screen and by the
// scripts attached there (a script that the main scene or nothing names counts everywhere). A
// state named nowhere else than in parts that take no tap now can neither change nor be looked at
// by a tap: what a part does outside taps (an object's picture and hit area following a state)
// writes no state, and shows on the screen. A script that names a state by anything but a literal
// text may use any of them.
// The item panel shows an item while the item's condition holds and looks at the condition's
// states, and the item's first-get flag, only when one of them changes: a condition and the flag
// count where a tap can write one of its states (one that counts there). Otherwise the buttons
// the panel holds tell what it shows.
// A restart counts more (CountingAtStart): every item condition, the parts the main scene starts
// with, and the main-scene fields their components read only as they start (ReadAtStartOnly in the
// source: fields whose code was read to be so, as the music's on/off state).
// A part's own states (OwnStates) are those no other part, no scene, no item condition and no
// restart names: only taps on that part can write them and only that part shows them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quillon::Game {

class StateReferences {
public:
    // Reads `roomFolder` (the built room: Scenes/, Prefabs/, scripts) for the names in `states`.
    StateReferences(const std::filesystem::path& roomFolder, const std::vector<std::string>& states);

    // The parts a tap target at `path` ("West/Lamp1", "ItemDetailCanvas/Body/Image") is in: the
    // parts named by its path's objects; nothing when it is in none and not in the main scene's own
    // objects either (so nothing known tells what it does).
    std::optional<std::vector<std::string>> PartsOf(const std::string& path) const;

    struct Counted {
        std::set<std::string> states;
        std::set<std::string> items;  // whose first-get flags count: those whose condition counts
    };
    // The states that count while the parts named take the taps; nothing when every state does (an
    // unknown part, or a room whose content could not be read whole).
    std::optional<Counted> Counting(const std::vector<std::string>& parts) const;
    // Counting, and what a restart onto a screen of these parts reads as the scene starts.
    std::optional<Counted> CountingAtStart(const std::vector<std::string>& parts) const;

    // Every part that has states of its own, with them; nothing when the content could not be
    // read whole.
    std::map<std::string, std::set<std::string>> OwnStates() const;

private:
    std::set<std::string> always_;
    std::set<std::string> atStart_;
    std::map<std::string, std::set<std::string>> parts_;  // part name: the states it and its scripts name
    std::map<std::string, std::set<std::string>> conditions_;  // inventory item: the states of its condition
    std::set<std::string> mainRoots_;                     // the main scene's own root objects
    bool everything_ = false;
};

}  // namespace Quillon::Game
