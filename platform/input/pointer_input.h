// Pointer input: raw contacts (mouse buttons, touches, injected taps) are queued by the host and
// turned into press, release, click and drag events in the pointer step of the frame loop (who
// receives which: pointer_event_trigger.h). Events are
// hit-tested front to back, UI first (canvases by sorting order, then later siblings before
// earlier ones), then 2D box colliders by the sorting order of their sprite renderer. What a
// viewport mask clips away takes no hit. Nothing is
// delivered while no active dispatcher object exists; the input gate switches it off. The screen
// size and the multi-touch switch are the device's (DeviceServices::Current(); without a device,
// the default screen and multi-touch on).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/run_service.h"
#include "platform/core/world.h"

namespace Quillon::Platform {

// Marks the scene object that dispatches pointer events. While no such object is active (and
// the component enabled), no pointer event of any kind reaches anything.
class PointerEventDispatcher : public Component {};

class PointerInput : public RunService<PointerInput> {
public:
    static constexpr const char* kNoCurrent = "no pointer input system is running";
    // Plugs into the pointer step of `world`'s frame loop.
    explicit PointerInput(World& world);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Current() is the input system of the run (installed by the run that owns it,
    // platform/host/run_builder.h); it throws std::logic_error while there is none.

    // The device's screen size in pixels.
    Vector2 ScreenSize() const;

    // Queues a raw contact at a screen point (pixels from the top-left corner, y down); it is
    // delivered in the pointer step of the next frame. With the device's multi-touch off, a
    // contact that starts while another is down is ignored from its press to its release.
    // Main thread only.
    void Press(Vector2 screenPoint, int pointerId = 0);
    void Release(Vector2 screenPoint, int pointerId = 0);
    // Queues a move of a contact that is down; the object that took its press gets a drag event.
    // Moves of pointers that are not down are ignored.
    void Move(Vector2 screenPoint, int pointerId = 0);

    // The front-most object taking pointer hits at a screen point, or nullptr.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Where an object shows on the screen: the centre of its UI rectangle, else of its box
    // collider or its position as seen by the front camera; nullopt if it is not on screen space.
    std::optional<Vector2> ScreenPointOf(const GameObject& object) const;

    // Everything that takes pointer hits now and where (screen pixels, y down; a box collider as
    // the bounds of its corners seen by the front camera; a UI element as the part of it its
    // viewport masks leave), back to front as hits are tested.
    struct HitArea {
        GameObject* object;
        Rect screen;
    };
    std::vector<HitArea> HitAreas() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Adds the input component types to the component registry.
void RegisterInputComponents();

}  // namespace Quillon::Platform
