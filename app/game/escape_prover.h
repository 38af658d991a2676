// The escape prover: explores every situation of a room a player can reach, headless, and proves
// whether the clear is reachable from the start and from every one of them.
//
// A situation is the room's state table with its item flags (what the room state store saves)
// and the screen over it: what can be tapped there, the selected and detailed item and the
// answers the puzzles on it hold. From each one the prover taps every hit area on the screen (the
// room's objects, its navigation and its inventory, so puzzle inputs and item uses come in as a
// player makes them; the tool bar plays nothing of the room and is left alone), with every
// animation and delayed reaction run to its end on the engine's own clock, and it can restart the
// app, which keeps the state table and shows the room's first view again. Situations are told
// apart by what they hold, never by the taps that led there, so the dials of a lock are explored
// as their own moves and each setting once.
//
// A state table is a dead end when the search went through everything reachable from it and none
// of that clears the room (an item consumed where it should not be, a door that locks for good).
// A bounded search says so, and reports as a dead end only what it explored to the end.
//
// Situations over different state tables that agree on every state that counts on their screen
// (StateReferences: the states of the parts something can be tapped in, and the inventory
// conditions their taps can change) take over each other's moves instead of playing them again; a
// move is taken over as it is only when the tables also agree on what the screen it led to is built
// from. What that takes for granted of the room's components, each read from their code:
// - a state changes only by a tap's handler, which names what it writes; what reacts to a change
//   (an object's picture or hit area, the inventory's buttons) writes no state but the item flags.
//   So a view with nothing tappable on it (under a canvas that covers it) does nothing until it is
//   uncovered, and the inventory's buttons, which the screen tells apart also when covered, stand
//   for the states they are built from;
// - the item last shown in detail is looked at only while its detail is open (the item panel
//   keeps its name after the detail closes);
// - a main-scene field that its component reads only as the scene starts counts for a restart and
//   not on the views (the music's on/off state).
// Every taken-over move the search later walks is checked against the game on the way, and a move
// that goes elsewhere leaves what it should have reached unexplored: no proof rests on it.
//
// A part's own states (StateReferences::OwnStates: a cabinet's dials, a row of lamps, named by that
// part alone) are written only by taps on that part. Where the part takes no tap, a situation over
// a table whose own states the part's taps were seen to set to and from those of a table explored
// there (with any other states) stands for that one: the one explored goes on for both, and it
// carries the values it stands for along its moves. Where a move reaches the part again, the
// situation there with each carried value is made and explored, and the verdict checks that each
// reaches, and is reached from, the explored one by taps on the part (alike for any values the
// other parts' own states hold there). Then the two share a verdict: a way on from one is played
// alike from the other up to the part, and there they reach each other. When a carried value is not
// shown so (a switch that stays as it is once something elsewhere is done), the room is searched
// again with no stand-ins, so the verdict never rests on one that was not shown.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Quillon::Game {

struct ProveOptions {
    std::filesystem::path contentRoot;  // the built content: "app" and "rooms"
    std::filesystem::path dataDir;      // a fresh folder the search may fill
    std::string room;
    // The most state tables explored, so a room whose states run away still ends.
    int maxStates = 20000;
};

// One step of a way through the room: a tap on an object, or the app restarted.
struct ProveStep {
    std::string tap;       // the object path; empty for a restart
    double seconds = 0;    // game time until the room settled after it
};

struct ProveDeadEnd {
    std::string state;              // its differences from the start ("UseKey=1 RadioOn=1")
    std::vector<ProveStep> way;     // the shortest way there found from the start
};

struct ProveResult {
    bool escapable = false;   // a clear was reached
    bool complete = false;    // everything reachable was explored: the verdict is a proof
    int states = 0;           // distinct state tables reached
    int situations = 0;       // distinct situations (state table and screen) reached
    int taps = 0;             // taps made, the ways back to a situation included
    int restarts = 0;         // scene loads from a saved state table
    int unexplored = 0;       // state tables whose ways on were not all tried (bound, replay failure)
    int folded = 0;           // moves into a situation that stands for the one reached (a part's own states)
    // Values of a part's own states carried back to it and not seen to be set back there: the room
    // was then searched again without stand-ins, and the counts and verdict are that search's.
    int unshown = 0;
    double seconds = 0;       // wall-clock time of the search
    std::vector<ProveStep> escape;       // the shortest escape found
    std::vector<ProveDeadEnd> deadEnds;  // proven dead ends, nearest first
    std::vector<std::string> errors;     // error lines the room logged meanwhile (the first few)
};

// Throws std::runtime_error when the room's main scene cannot be played.
ProveResult ProveEscape(const ProveOptions& options);

// The report: the verdict, the counts and time, the dead ends with the way to each.
void WriteProveReport(const std::string& room, const ProveResult& result, std::ostream& out);

// The escape as a walkthrough file of the room, played from its main scene with the how-to seen,
// ending with the clear saved.
std::string EscapeWalkthrough(const std::string& room, const ProveResult& result);

}  // namespace Quillon::Game
