// What a player can tap on the screen right now: every object whose own hit area is the front-most
// at its centre, on the screen, with something on its way up that listens to pointer events; one
// per listener (a button's picture and its label are one target). The soak taps among them at
// random, and the walkthrough runner checks that a tap it is told to make reaches its object the
// same way.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"

namespace Quillon::Game {

struct TapTarget {
    std::string path;          // the object hit
    Platform::Vector2 point;   // its centre on the screen
    std::string listenerPath;  // the object whose pointer events it reaches
};

// In the order of the world's active objects, so the same screen gives the same list.
std::vector<TapTarget> VisibleTapTargets(const Platform::World& world, const Platform::PointerInput& pointer);

// Empty when a tap at `at` reaches `target` as a player's finger would: the front-most hit there
// is the target or one of its children, and something on the way up listens to pointer events;
// otherwise why not ("... is covered by 'X'").
std::string TapReaches(const Platform::PointerInput& pointer, const Platform::GameObject& target, Platform::Vector2 at);

}  // namespace Quillon::Game
