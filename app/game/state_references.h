// Which of a room's states the room's behaviour can depend on while a given view is on the screen,
// read from the room's built content: the states named by the main scene (its state store's own
// lists and the hint manager, which only the hint menu asks, left out), by every template that is
// not a view, by the view's own template, and by the scripts attached there (a script that nothing
// or something outside the views names counts everywhere). A state named nowhere else than in
// other views can neither change nor be looked at while this view shows. A script that names a
// state by anything but a literal text may use any of them.
// A main-scene component field that the component reads only when it starts (ReadAtStartOnly in
// the source: fields whose code was read to be so) counts when the scene starts, not on the views.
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

    // The states that count while the views named (their root objects' names) are on the screen;
    // nothing when every state does (an unknown view). With no view named, those that count
    // everywhere.
    std::optional<std::set<std::string>> Counting(const std::vector<std::string>& views) const;
    // Counting, and what the main scene reads as it starts: the states a restart onto these views
    // depends on.
    std::optional<std::set<std::string>> CountingAtStart(const std::vector<std::string>& views) const;

private:
    std::set<std::string> always_;
    std::set<std::string> atStart_;  // read by the main scene only as it starts
    std::map<std::string, std::set<std::string>> views_;       // view name: the states its template names
    std::map<std::string, std::set<std::string>> texts_;   // view name: every text its template holds
    bool everything_ = false;
};

}  // namespace Quillon::Game
