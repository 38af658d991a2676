// The scroll view fed by the pointer input: a drag moves its content and is no click on the tile
// it started on, a tap (even an unsteady one) still clicks, content stops at the view's edges and
// does not move when it fits, a flick carries on and slows to a stop, the axes switch, and what is
// scrolled out of the view takes no tap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/pointer_event_trigger.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_controls.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Testing::TestWorld;

namespace Quillon::Platform {
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }
}  // namespace Quillon::Platform

namespace {

using Strings = std::vector<std::string>;

class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        RegisterScene2dComponents();
        RegisterUiControlComponents();
        t.world.CreateObject("EventSystem").AddComponent<PointerEventDispatcher>();
    }

    // A row 600 units wide (x 240..840, y 860..1060 on the default screen, where canvas units are
    // pixels) of `tiles` tiles 200 wide laid out from its left edge and centred on it; each tile
    // logs its press, release and click.
    void Build(int tiles, const std::string& viewFields = "", int tileHeight = 200) {
        std::string children;
        for (int i = 0; i < tiles; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Tile)" + std::to_string(i) +
                        R"(", "rect": {"size": [200, )" + std::to_string(tileHeight) + R"(]}, "components": [{"type": "Image"}]})";
        t.WriteContent("Row.json", R"({"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
            "children": [{"name": "Row", "rect": {"size": [600, 200]},
                          "components": [{"type": "Image"}, {"type": "ScrollView", "content": "#content")" + viewFields + R"(}],
                          "children": [{"name": "Content", "id": "content",
                                        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [200, 0]},
                                        "components": [{"type": "HorizontalLayoutGroup"}], "children": [)" + children + "]}]}]}");
        GameObject& canvas = t.world.Instantiate("Row");
        row = canvas.Find("Row");
        view = row->GetComponent<ScrollView>();
        content = canvas.Find("Row/Content");
        for (int i = 0; i < tiles; ++i) {
            GameObject& tile = *content->Find("Tile" + std::to_string(i));
            auto& trigger = tile.AddComponent<PointerEventTrigger>();
            for (auto [type, what] : {std::pair{EventTriggerType::PointerDown, "down"}, {EventTriggerType::PointerUp, "up"},
                                      {EventTriggerType::PointerClick, "click"}})
                trigger.triggers.push_back({type, [this, name = tile.Name(), what](const PointerEventData&) { events.push_back(what + (" " + name)); }});
        }
        t.Frames(1);
    }
    float X() const { return content->transform().Rect().anchoredPosition.x; }
    float Y() const { return content->transform().Rect().anchoredPosition.y; }
    // Press at `from`, move by `steps` one frame each, release where it ends.
    void Drag(Vector2 from, const std::vector<Vector2>& steps) {
        t.pointer.Press(from);
        t.Frames(1);
        Vector2 at = from;
        for (Vector2 step : steps) {
            at = at + step;
            t.pointer.Move(at);
            t.Frames(1);
        }
        t.pointer.Release(at);
        t.Frames(1);
    }
    static Vector2 TileCentre(int i) { return {340.0f + 200 * i, 960}; }

    TestWorld t;
    GameObject* row = nullptr;
    GameObject* content = nullptr;
    ScrollView* view = nullptr;
    Strings events;
};

TEST_F(ScrollViewTest, ADragMovesTheContentAndIsNoClickOnTheTileItStartedOn) {
    Build(6, R"(, "inertia": false)");
    Drag(TileCentre(1), {{-40, 0}, {-160, 0}});
    EXPECT_FLOAT_EQ(X(), -200) << "the whole way, the moves before the threshold included";
    EXPECT_EQ(events, (Strings{"down Tile1", "up Tile1"})) << "the tile hears its release when the drag begins";
    EXPECT_FALSE(view->IsDragging());

    // The content has moved: the point of the second tile now shows the third.
    events.clear();
    t.pointer.Press(TileCentre(1));
    t.Frames(1);
    t.pointer.Release(TileCentre(1));
    t.Frames(1);
    EXPECT_EQ(events, (Strings{"down Tile2", "up Tile2", "click Tile2"}));
}

TEST_F(ScrollViewTest, ATapAndAnUnsteadyTapStillClick) {
    Build(6);
    Drag(TileCentre(2), {});
    Drag(TileCentre(0), {{4, 3}, {3, -2}});  // within 10 units of the press
    EXPECT_EQ(events, (Strings{"down Tile2", "up Tile2", "click Tile2", "down Tile0", "up Tile0", "click Tile0"}));
    EXPECT_FLOAT_EQ(X(), 0) << "moves within the threshold belong to the tap";
}

TEST_F(ScrollViewTest, TheContentStopsAtTheViewsEdgesAndDoesNotMoveWhenItFits) {
    struct Case {
        int tiles;
        float dx;
        float x;
    };
    const Case cases[] = {
        {6, 300, 0},      // no gap before the first tile
        {6, -250, -250},  //
        {6, -2000, -600},  // the last tile's right edge meets the view's
        {3, -300, 0},     // exactly as wide as the view
        {2, -300, 0},     // a short row stays put
        {2, 300, 0},
    };
    for (const Case& c : cases) {
        if (row) t.world.Destroy(row->Root());
        t.Frames(1);
        events.clear();
        Build(c.tiles, R"(, "inertia": false)");
        Drag(TileCentre(0), {{c.dx / 2, 0}, {c.dx / 2, 0}});
        EXPECT_FLOAT_EQ(X(), c.x) << c.tiles << " tiles, " << c.dx;
        EXPECT_EQ(events, (Strings{"down Tile0", "up Tile0"})) << "a drag, even one that moves nothing, is no click";
    }
}

TEST_F(ScrollViewTest, WhatIsScrolledOutOfTheViewTakesNoTapAndItsHitAreaIsThePartThatShows) {
    Build(6, R"(, "inertia": false)");
    ASSERT_NE(row->GetComponent<ViewportMask>(), nullptr) << "the view clips its content";
    Drag(TileCentre(2), {{-50, 0}, {-50, 0}});
    ASSERT_FLOAT_EQ(X(), -100);  // Tile0 now spans x 140..340, half of it left of the view at 240
    events.clear();
    for (const float x : {190.0f, 290.0f}) {
        t.pointer.Press({x, 960});
        t.Frames(1);
        t.pointer.Release({x, 960});
        t.Frames(1);
    }
    EXPECT_EQ(events, (Strings{"down Tile0", "up Tile0", "click Tile0"})) << "only the tap inside the view reaches the tile";

    std::vector<std::pair<std::string, Rect>> tiles;
    for (const PointerInput::HitArea& area : t.pointer.HitAreas())
        if (area.object->Name().rfind("Tile", 0) == 0) tiles.push_back({area.object->Name(), area.screen});
    EXPECT_EQ(tiles, (std::vector<std::pair<std::string, Rect>>{{"Tile0", {240, 860, 100, 200}},
                                                                  {"Tile1", {340, 860, 200, 200}},
                                                                  {"Tile2", {540, 860, 200, 200}},
                                                                  {"Tile3", {740, 860, 100, 200}}}))
        << "Tile4 and Tile5 lie wholly right of the view";
}

TEST_F(ScrollViewTest, AFlickCarriesOnSlowingDownUntilItStops) {
    Build(12);  // 2400 wide: room to glide
    Drag(TileCentre(2), {{-30, 0}, {-30, 0}, {-30, 0}, {-30, 0}, {-30, 0}});
    const float released = X();
    ASSERT_LT(view->Velocity().x, 0);
    float speed = std::fabs(view->Velocity().x);
    float last = released;
    int frames = 0;
    for (; frames < 600 && view->Velocity().x != 0; ++frames) {
        t.Frames(1);
        EXPECT_LE(X(), last) << "on in the same direction";
        EXPECT_LE(std::fabs(view->Velocity().x), speed) << "never faster";
        speed = std::fabs(view->Velocity().x);
        last = X();
    }
    EXPECT_LT(frames, 600) << "it comes to rest";
    EXPECT_LT(X(), released - 50) << "it glided on after the release";
    t.Frames(10);
    EXPECT_FLOAT_EQ(X(), last) << "and stays at rest";
    EXPECT_GE(X(), -1800) << "within the bounds";
}

TEST_F(ScrollViewTest, APointerHeldStillBeforeItsReleaseOrAViewWithoutInertiaFlicksNothing) {
    Build(12);
    t.pointer.Press(TileCentre(2));
    t.Frames(1);
    t.pointer.Move(TileCentre(2) + Vector2{-150, 0});
    t.Frames(1);
    t.Frames(30);  // held still for half a second
    t.pointer.Release(TileCentre(2) + Vector2{-150, 0});
    t.Frames(1);
    const float released = X();
    t.Frames(30);
    EXPECT_NEAR(X(), released, 1);

    view->inertia = false;
    Drag(TileCentre(2), {{-30, 0}, {-30, 0}, {-30, 0}});
    const float stopped = X();
    t.Frames(30);
    EXPECT_FLOAT_EQ(X(), stopped);
}

TEST_F(ScrollViewTest, OnlyTheEnabledAxesMove) {
    // Tiles taller than the row, so that both axes could move.
    Build(6, R"(, "inertia": false)", 300);
    Drag(TileCentre(1), {{-100, -40}});
    EXPECT_FLOAT_EQ(X(), -100);
    EXPECT_FLOAT_EQ(Y(), 40) << "screen y down is canvas y up";
    view->vertical = false;
    Drag(TileCentre(1), {{-50, -40}});
    EXPECT_FLOAT_EQ(X(), -150);
    EXPECT_FLOAT_EQ(Y(), 40);
    view->horizontal = false;
    Drag(TileCentre(1), {{-50, 0}});
    EXPECT_FLOAT_EQ(X(), -150);
}

}  // namespace
