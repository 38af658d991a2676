// UI placement: canvas scaling, anchors and pivots through the hierarchy, layout groups, and the
// flip to screen pixels.
#include <gtest/gtest.h>

#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace {

// The ASSERT ends this helper alone, so an absent rect is recorded as a failure and not
// dereferenced, while the calling test goes on.
void ExpectRect(const std::optional<Rect>& r, Rect expected) {
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->x, expected.x, 1e-3);
    EXPECT_NEAR(r->y, expected.y, 1e-3);
    EXPECT_NEAR(r->width, expected.width, 1e-3);
    EXPECT_NEAR(r->height, expected.height, 1e-3);
}

TEST(UiLayout, CanvasScaleMatchesWidthOrHeight) {
    CanvasScaler s;
    s.referenceResolution = {1080, 1920};
    // 540x960 is half the reference both ways, so the match value makes no difference; 768x1024
    // has another shape, so 0 takes the width ratio (768/1080, about 0.711) and 1 the height ratio
    // (1024/1920, about 0.533).
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {{{540, 960}, 0, 0.5f}, {{540, 960}, 1, 0.5f}, {{768, 1024}, 0, 768.0f / 1080}, {{768, 1024}, 1, 1024.0f / 1920}};
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        const CanvasSpace space = ComputeCanvasSpace(&s, c.screen);
        EXPECT_NEAR(space.scale, c.scale, 1e-5);
        EXPECT_NEAR(space.size.x * space.scale, c.screen.x, 1e-3);
    }
    EXPECT_EQ(ComputeCanvasSpace(nullptr, {300, 200}).scale, 1);
}

TEST(UiLayout, RectsResolveThroughAnchorsPivotsAndLayoutGroups) {
    TestWorld t;
    GameObject& canvas = t.world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};
    GameObject& bar = t.world.CreateObject("Bar", &canvas);
    bar.transform().Rect() = RectData{{0, 0}, {0, 300}, {0, 0}, {1, 0}, {0.5f, 0}};  // bottom strip, full width
    GameObject& corner = t.world.CreateObject("Corner", &canvas);
    // Anchored and pivoted at the top right: the edges lie at 1080 - 10 and 1920 - 10, so a size
    // of 100 by 50 puts the lower left corner at (970, 1860).
    corner.transform().Rect() = RectData{{-10, -10}, {100, 50}, {1, 1}, {1, 1}, {1, 1}};
    auto& layout = bar.AddComponent<HorizontalLayoutGroup>();
    layout.paddingLeft = 20;
    layout.spacing = 10;
    GameObject* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = &t.world.CreateObject("Item" + std::to_string(i), &bar);
        items[i]->transform().Rect().size = {160, 160};
    }
    const Vector2 screen{540, 960};
    ExpectRect(CanvasRectOf(canvas, screen), {0, 0, 1080, 1920});
    ExpectRect(CanvasRectOf(bar, screen), {0, 0, 1080, 300});
    ExpectRect(CanvasRectOf(corner, screen), {970, 1860, 100, 50});
    // x is the left padding; y centres the item in the bar, (300 - 160) / 2 = 70.
    ExpectRect(CanvasRectOf(*items[0], screen), {20, 70, 160, 160});
    items[1]->SetActive(false);
    // Item2 moves up to the second place, 20 + 160 + 10 = 190; 360 would mean that Item1 still
    // counted.
    ExpectRect(CanvasRectOf(*items[2], screen), {190, 70, 160, 160});  // inactive children take no place
    const CanvasSpace space = ComputeCanvasSpace(canvas.GetComponent<CanvasScaler>(), screen);
    const Rect px = CanvasToScreen(*CanvasRectOf(corner, screen), space, screen);
    // The scale is 0.5, so x is 970 / 2 = 485, and y is taken to the rect's top edge: 960 - (1860
    // + 50) / 2 = 5.
    EXPECT_NEAR(px.x, 485, 1e-3);
    EXPECT_NEAR(px.y, 5, 1e-3) << "screen y runs down from the top";
    GameObject& loose = t.world.CreateObject("Loose");
    loose.transform().Rect();
    // With no canvas above it, an object has no space to resolve its rect in.
    EXPECT_FALSE(CanvasRectOf(loose, screen).has_value());
}

}  // namespace
