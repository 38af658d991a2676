// The 2D building blocks rooms and dialogs are made of: sprite renderers and box hit areas in the
// world, and UI canvases with images, text labels, canvas groups, shadows and clipping masks. These are data that
// the renderer, the pointer hit-testing and the tweens read and write.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene2d/sprite.h"

namespace Quillon::Platform {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    int sortingOrder = 0;
};

// A rectangular 2D hit area centred on the object (plus offset), in local units.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;
};

// An orthographic camera. `viewportRect` is the normalised part of the screen it draws into.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Rect viewportRect{0, 0, 1, 1};
    Color backgroundColor{0, 0, 0, 1};
    int depth = 0;
};

// A screen-space overlay canvas; its children with rectangles are laid out in canvas units.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Scales a canvas from its reference resolution to the screen, matching width (0) to height (1).
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
};

// Alpha for a whole UI subtree; with blocksRaycasts false nothing under it takes pointer hits.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

enum class ImageType { Simple = 0, Filled = 3 };

class Image : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color;
    bool raycastTarget = true;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;  // horizontal fill from the left, for ImageType::Filled

    void SetFillAmount(float amount) { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
};

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextLabel : public Component {
public:
    std::string text;
    float fontSize = 36;
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool richText = true;  // <size=N> tags
    bool raycastTarget = false;
    float lineSpacing = 1;
};

// Clips everything below it in the UI hierarchy to its own rectangle (as drawn, after the scales
// of it and its parents): what lies outside shows nowhere and takes no pointer hit there. Nested
// masks clip to the part they share. A scroll view carries one, so that what is scrolled out of
// its viewport goes at its edges.
class ViewportMask : public Component {};

// A drop shadow under the image or text of the same object.
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

// Adds these types to the component registry.
void RegisterScene2dComponents();

}  // namespace Quillon::Platform
