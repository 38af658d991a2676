// Where UI elements are: canvas space from the screen size and the canvas scaler, and each UI
// rectangle resolved through its parents (and any layout group) to canvas units. The renderer and
// the pointer hit-testing both use these, so what is drawn is what is hit.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace Quillon::Platform {

class Canvas;
class CanvasScaler;

// Lays out its active UI children left to right in hierarchy order, each at its own width,
// vertically centred: x = paddingLeft + sum of the widths and spacings before it.
class HorizontalLayoutGroup : public Component {
public:
    float paddingLeft = 0;
    float spacing = 0;
};

// Canvas units to screen pixels: pixels = units * scale; `size` is the canvas in units.
struct CanvasSpace {
    float scale = 1;
    Vector2 size;
};

// The reference resolution scaled to the screen, matching width (0) to height (1) in log space;
// without a scaler one canvas unit is one pixel.
CanvasSpace ComputeCanvasSpace(const CanvasScaler* scaler, Vector2 screenPixels);

// The canvas an object belongs to (its nearest ancestor-or-self with a Canvas), if any.
Canvas* CanvasOf(const GameObject& object);

// The object's rectangle in canvas units (origin at the canvas's bottom-left, y up), or nothing
// if it is not a UI element under a canvas.
std::optional<Rect> CanvasRectOf(const GameObject& object, Vector2 screenPixels);

// A canvas rectangle in screen pixels (origin top-left, y down).
Rect CanvasToScreen(const Rect& canvasRect, const CanvasSpace& space, Vector2 screenPixels);

// Product of the alphas of the canvas groups on the object and its ancestors, and whether all of
// them let pointer hits through.
float GroupAlpha(const GameObject& object);
bool BlocksRaycasts(const GameObject& object);

}  // namespace Quillon::Platform
