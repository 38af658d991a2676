/*
 * Finds where a UI object lies by recursing up its parents to the outermost canvas, whose size
 * comes from the screen and its scaler, then placing each rectangle inside its parent's on the way
 * back down. Nothing is cached, so each query sees the current hierarchy. The canvas group queries
 * walk the same parent chain.
 */
#include "platform/scene2d/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene2d/components2d.h"

namespace Quillon::Platform {

// With no usable scaler or screen size the scale is 1, which also keeps zero out of the logarithms
// and divisions below.
CanvasSpace ComputeCanvasSpace(const CanvasScaler* scaler, Vector2 screen) {
    if (!scaler || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return {1, screen};
    const float lw = std::log2(screen.x / scaler->referenceResolution.x);
    const float lh = std::log2(screen.y / scaler->referenceResolution.y);
    const float m = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms makes doubling one axis and halving the other cancel out at 0.5. For
    // a 1080x1920 reference on a 2160x1920 screen, lw is 1 and lh is 0: match 0 gives scale 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    const float scale = std::pow(2.0f, lw + (lh - lw) * m);
    return {scale, {screen.x / scale, screen.y / scale}};
}

Canvas* CanvasOf(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

namespace {

// The rect a layout group gives `child` inside `parentRect`, if the parent has one.
std::optional<Rect> LaidOut(const GameObject& child, const RectData& data, const Rect& parentRect) {
    const GameObject* parent = child.Parent();
    const auto* layout = parent ? parent->GetComponent<HorizontalLayoutGroup>() : nullptr;
    if (!layout) return std::nullopt;
    float x = parentRect.x + layout->paddingLeft;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const GameObject& sibling = parent->Child(i);
        // Skipped siblings take up neither width nor spacing. A skipped child never matches itself
        // either, so it gets no slot and Resolve falls back to its own rectangle data.
        if (!sibling.ActiveSelf() || sibling.IsDestroyRequested() || !sibling.transform().IsRect()) continue;
        const float w = sibling.transform().RectIfAny()->size.x;
        if (&sibling == &child)
            return Rect{x, parentRect.y + (parentRect.height - data.size.y) * 0.5f, data.size.x, data.size.y};
        // With padding 10, spacing 5 and a first child 100 wide, the second starts 115 from the
        // parent's left edge.
        x += w + layout->spacing;
    }
    return std::nullopt;
}

std::optional<Rect> Resolve(const GameObject& o, Vector2 screen) {
    if (const auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        const CanvasSpace space = ComputeCanvasSpace(o.GetComponent<CanvasScaler>(), screen);
        // A canvas nested in another canvas lays out like any other element of its parent.
        if (!o.Parent() || !CanvasOf(*o.Parent())) return Rect{0, 0, space.size.x, space.size.y};
    }
    const auto& data = o.transform().RectIfAny();
    if (!data || !o.Parent()) return std::nullopt;
    // One ancestor without a rectangle breaks the chain, and everything below it has no rectangle.
    const std::optional<Rect> parent = Resolve(*o.Parent(), screen);
    if (!parent) return std::nullopt;
    if (auto laid = LaidOut(o, *data, *parent)) return laid;
    return data->Resolve(*parent);
}

}  // namespace

std::optional<Rect> CanvasRectOf(const GameObject& object, Vector2 screenPixels) { return Resolve(object, screenPixels); }

// Flips y by measuring from the rectangle's top edge: at scale 2 on a screen 1920 high, y 100 and
// height 50 give 1920 - 150 * 2 = 1620.
Rect CanvasToScreen(const Rect& r, const CanvasSpace& space, Vector2 screen) {
    return {r.x * space.scale, screen.y - (r.y + r.height) * space.scale, r.width * space.scale, r.height * space.scale};
}

float GroupAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const auto* g = o->GetComponent<CanvasGroup>()) alpha *= g->alpha;
    return alpha;
}

bool BlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace Quillon::Platform
