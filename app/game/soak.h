// A random-tap soak: a room played by a player who taps, holds and waits at random over whatever
// is on the screen (the inventory's items included), sometimes sends the app to the background
// and back or restarts it, and watches or closes the adverts that come up. It fails on the first
// error in the log, an exception out of a frame, an input gate closed longer than any animation
// holds it (a soft-lock), or a screen where nothing takes a tap for as long. The same seed plays
// the same steps, so a failure replays; the report ends with the seed and the last steps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace Quillon::Game {

struct SoakOptions {
    std::filesystem::path contentRoot;  // the built content: "app" and "rooms"
    std::filesystem::path dataDir;      // a fresh folder the soak may fill
    std::string room;
    int taps = 1000;
    uint64_t seed = 1;
    // How long the input gate may stay closed, and the screen offer nothing to tap, in game
    // seconds, before the room counts as stuck.
    double stuckSeconds = 20;
};

struct SoakResult {
    bool passed = false;
    int taps = 0;     // taps made
    int steps = 0;    // every action, taps included
    std::string failure;
};

// Plays from the room's title scene; writes the report to `out`.
SoakResult RunSoak(const SoakOptions& options, std::ostream& out);

}  // namespace Quillon::Game
