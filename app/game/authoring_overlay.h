// What `escape play --debug` and `--watch` draw over the game for a room's author, built of the
// engine's own UI (a canvas above every other, in screen pixels), so that it shows alike in a
// window, offscreen and in screenshots:
// - the hit areas: every object that takes taps, its area tinted and its name written in it or
//   beside it (shrunk to fit a small area, never over another name; the names with no room near
//   their areas are listed at the foot of the screen);
// - the state inspector: the room's states and its items' obtained-once flags, live. A tap on a
//   state's row turns it on (1) or off (0), its "-" and "+" step it; each write goes through the
//   state store's own write, so everything watching the state follows as if the game had set it.
//   A tap on an item's row turns its flag over and saves it, as the inventory does;
// - the faults of an edit that is not played (hot reload), until an edit is clean again.
// The overlay is a persistent root, so it outlives scene loads; hit testing leaves its own objects
// out of the hit areas it shows.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/input/keyboard_input.h"

namespace Quillon::Game {

class AuthoringOverlay {
public:
    static constexpr Platform::KeyCode kHitAreasKey = Platform::KeyCode::H;
    static constexpr Platform::KeyCode kInspectorKey = Platform::KeyCode::I;
    static constexpr const char* kRootName = "AuthoringOverlay";
    // Drawn over every canvas of the game.
    static constexpr int kSortingOrder = 32000;

    // With `keys`, kHitAreasKey and kInspectorKey show and hide the two layers.
    // The overlay's objects end with the world.
    AuthoringOverlay(Platform::World& world, bool keys);
    AuthoringOverlay(const AuthoringOverlay&) = delete;
    AuthoringOverlay& operator=(const AuthoringOverlay&) = delete;

    // Once a frame, after the frame's keys are known: follows the keys, the screen, the hit areas
    // and the states.
    void Update();

    void SetHitAreasShown(bool shown);
    void SetInspectorShown(bool shown);
    // Shown at the top of the screen until called with none.
    void ShowFaults(std::vector<std::string> faults);

private:
    struct HitBox {
        const Platform::GameObject* object;
        Platform::Rect screen;
        bool operator==(const HitBox&) const = default;
    };
    struct NamePlace {
        bool placed = false;
        Platform::Rect box;  // screen pixels
        float size = 0;      // font size
    };
    // Where each area's name goes: in the area if it fits there (shrunk to its width if need be),
    // else just below or above it, wherever it covers no other name.
    static std::vector<NamePlace> PlaceNames(const std::vector<HitBox>& boxes, Platform::Vector2 screen);
    Platform::GameObject& Root();
    Platform::GameObject& Layer(const char* name);
    void RefreshHitAreas();
    void BuildHitAreas(const std::vector<HitBox>& boxes);
    void RefreshInspector();
    void BuildInspector();
    void BuildFaults();
    void Clear(Platform::GameObject& layer);

    Platform::World& world_;
    bool keys_;
    Platform::Ref<Platform::GameObject> root_;
    Platform::Ref<Platform::GameObject> panel_;  // the inspector's, as last built
    Platform::Vector2 screen_;
    bool hitAreasShown_ = false;
    bool inspectorShown_ = false;
    std::vector<HitBox> hitBoxes_;  // as last drawn
    const void* inspected_ = nullptr;  // the state store the inspector's rows were built for
    size_t inspectedRows_ = 0;
    std::vector<std::string> faults_;
};

}  // namespace Quillon::Game
