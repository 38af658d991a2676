// The how-to canvas turns its pages with their own tweens, starts the item-use demonstration of
// its fourth page once that page is shown, and past the last page hides itself, stores that the
// how-to was seen in the room, and goes away.
#include <gtest/gtest.h>

#include "common/escape_room/menu/anim_explain_use_item.h"
#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/menu/register_menu.h"
#include "common/escape_room/state/game_manager.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "common/ui/register_ui.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon;
using namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu;
using Quillon::Common::Scripts::EscapeRoom::UI::HowTo::AnimExplainUseItem;
using Quillon::Testing::TestWorld;

namespace {

// A page fades in over 0.2 s and out over 0.2 s. With `demo`, it carries a disabled item-use
// demonstration over a marker and four pictures.
std::string Page(int number, bool demo) {
    // The same string serves as name and id, because the canvas lists its pages by id (#p1) while
    // the tests find them by path (Body/p1).
    const std::string id = "p" + std::to_string(number);
    // The components list is left open here so that the demonstration can be appended to it; each
    // return closes the list and the page object itself.
    std::string page = R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "rect": {}, "components": [
        {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_useCanvasGroupForFade": true,
         "_useShowingTweenType": 16, "_showingDurationForFade": 0.2, "_showingFadeFromAlphaValue": 0, "_showingFadeToAlphaValue": 1,
         "_useHidingTweenType": 16, "_hidingDurationForFade": 0.2, "_hidingFadeFromAlphaValue": 1, "_hidingFadeToAlphaValue": 0},
        {"type": "CanvasGroup"})";
    if (!demo) return page + "]}";
    // These ids carry no page number, so only one page of a canvas may have them if #marker and
    // the others are to stay unambiguous. Open gives them to one page at most.
    return page + R"(, {"type": "AnimExplainUseItem", "enabled": false, "_tapRectTransform": "#marker", "_tapImage": "#tap",
                   "_initItemImage": "#init", "_topImage": "#top", "_itemImage": "#item"}],
        "children": [
          {"name": "Marker", "id": "marker", "rect": {"anchoredPosition": [200, -100], "size": [80, 80]},
           "children": [{"name": "Tap", "id": "tap", "active": false, "rect": {}}]},
          {"name": "Init", "id": "init", "rect": {}},
          {"name": "Top", "id": "top", "active": false, "rect": {}},
          {"name": "Item", "id": "item", "active": false, "rect": {}}]})";
}

class HowToCanvasTest : public ::testing::Test {
protected:
    // Component types have to be registered before Open instantiates JSON that names them. The
    // room id is static and outlives a test, so it is set anew each time; it is the first part of
    // the save key room1/doWatchHowto.
    void SetUp() override {
        Platform::RegisterScene2dComponents();
        Platform::RegisterInputComponents();
        Common::Scripts::Input::RegisterInputComponents();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::UI::RegisterUiComponents();
        RegisterMenuComponents();
        GameManager::PlayingRoomId = "room1";
    }
    // A canvas of `pages` pages; `demoPage` (1-based, 0 for none) carries the demonstration.
    Platform::GameObject& Open(int pages, int demoPage) {
        std::string refs, children;
        for (int i = 1; i <= pages; ++i) {
            // For two pages refs becomes "#p1", "#p2", and children holds the page objects in the
            // same order.
            refs += std::string(i > 1 ? ", " : "") + "\"#p" + std::to_string(i) + "\"";
            children += std::string(i > 1 ? ", " : "") + Page(i, i == demoPage);
        }
        // The hiding tween on Body closes the canvas as a whole in 0.2 s, separately from the
        // fades of the single pages.
        t.WriteContent("HowTo.json", R"({"name": "HowTo", "rect": {}, "components": [
            {"type": "Canvas"}, {"type": "HowToCanvas", "_howToPages": [)" + refs + R"(]}],
            "children": [{"name": "Body", "rect": {}, "components": [{"type": "TweenSetting", "_useTranType": "RECT_TRAN",
                "_useHidingTweenType": 8, "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0.9, 0.9, 1]}],
              "children": [)" + children + "]}]}");
        return t.world.Instantiate(std::string("HowTo"));
    }
    // Needs a canvas that still exists and a page number from 1 to the count given to Open, since
    // the lookups are used directly.
    static float Alpha(Platform::GameObject& canvas, int page) {
        return canvas.Find("Body/p" + std::to_string(page))->GetComponent<Platform::CanvasGroup>()->alpha;
    }
    // A key that was never stored also reads as false here.
    static bool Seen() { return Platform::SaveStore::Current().Load<bool>("room1/doWatchHowto", false); }
    TestWorld t;
};

TEST_F(HowToCanvasTest, PagesTurnThenTheCanvasRemembersItWasSeenAndGoes) {
    Platform::GameObject& canvas = Open(2, 0);
    // The Ref turns false once the object is destroyed; canvas and howTo must not be used after
    // that.
    Platform::Ref<Platform::GameObject> ref(&canvas);
    auto* howTo = canvas.GetComponent<HowToCanvas>();
    t.Seconds(0.5);
    EXPECT_EQ(howTo->currentPage, 1);
    EXPECT_FLOAT_EQ(Alpha(canvas, 1), 1);
    EXPECT_FLOAT_EQ(Alpha(canvas, 2), 0) << "later pages wait in their start pose";

    howTo->NextPage();
    EXPECT_EQ(howTo->currentPage, 2);
    t.Seconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(canvas, 1), 0);
    EXPECT_FLOAT_EQ(Alpha(canvas, 2), 1);
    // Asking for the key instead of Seen() shows that nothing at all was stored yet, not even
    // false.
    EXPECT_FALSE(Platform::SaveStore::Current().KeyExists("room1/doWatchHowto"));

    // Page 2 is the last of two, so this call closes the canvas instead of turning a page. The
    // wait covers Body's 0.2 s hiding tween.
    howTo->NextPage();
    t.Seconds(0.5);
    EXPECT_FALSE(ref) << "the canvas removes itself after hiding";
    EXPECT_TRUE(Seen());
}

TEST_F(HowToCanvasTest, OnlyAFourthPageStartsItsDemonstrationAndOnlyOnceItIsShown) {
    struct Case {
        int pages;
        int demoPage;
        bool demoRuns;
    };
    // In the first case the last page carries a demonstration but is only the third, so its
    // position must keep it from starting. In the second the fourth page is not the last, so
    // starting the demonstration and closing the canvas stay apart.
    for (const Case c : {Case{3, 3, false}, Case{5, 4, true}}) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages");
        // The first case leaves true in the same store, which would make the later check that five
        // pages are not yet seen fail.
        t.save->Save("room1/doWatchHowto", false);
        Platform::GameObject& canvas = Open(c.pages, c.demoPage);
        const Platform::Ref<Platform::GameObject> ref(&canvas);
        auto* howTo = canvas.GetComponent<HowToCanvas>();
        auto* demo = canvas.Find("Body/p" + std::to_string(c.demoPage))->GetComponent<AnimExplainUseItem>();
        t.Seconds(0.3);
        // Two calls lead from page 1 to page 3, each with 0.3 s for the 0.2 s fades to end.
        for (int ok = 1; ok <= 2; ++ok) {
            howTo->NextPage();
            t.Seconds(0.3);
        }
        EXPECT_FALSE(demo->Enabled()) << "pages 1 to 3 never start it";

        howTo->NextPage();  // the third OK
        if (c.pages == 3) {
            t.Seconds(0.3);
            EXPECT_FALSE(ref) << "the third OK of three pages closes the canvas";
            EXPECT_TRUE(Seen());
            continue;
        }
        EXPECT_EQ(howTo->currentPage, 4);
        // 0.1 s is half of the fade-in. The next wait brings the total to 0.25 s, just past its
        // 0.2 s, which also requires both pages to fade at the same time: one after the other
        // would take 0.4 s.
        t.Seconds(0.1);
        EXPECT_FALSE(demo->Enabled()) << "page 4 is still fading in";
        t.Seconds(0.15);
        EXPECT_TRUE(demo->Enabled());
        EXPECT_FALSE(Seen());

        // This turns to page 5; the call after it goes past the last page and closes the canvas.
        howTo->NextPage();
        t.Seconds(0.3);
        howTo->NextPage();
        t.Seconds(0.3);
        EXPECT_FALSE(ref);
        EXPECT_TRUE(Seen());
    }
}

TEST_F(HowToCanvasTest, AFourthPageWithoutItsDemonstrationStillTurnsAndTheFaultIsLogged) {
    Platform::LogCapture log;
    Platform::GameObject& canvas = Open(4, 0);
    auto* howTo = canvas.GetComponent<HowToCanvas>();
    // Waiting comes first in each round, so page 1 finishes its fade-in before it is turned. Three
    // turns end on page 4, whose own fade gets the wait after the loop.
    for (int ok = 1; ok <= 3; ++ok) {
        t.Seconds(0.3);
        howTo->NextPage();
    }
    t.Seconds(0.3);
    EXPECT_EQ(howTo->currentPage, 4);
    EXPECT_FLOAT_EQ(Alpha(canvas, 4), 1);
    EXPECT_TRUE(log.Contains("HowToCanvas HowTo: page 4 (HowTo/Body/p4) has no AnimExplainUseItem"));
}

TEST_F(HowToCanvasTest, TheDemonstrationTapsTheItemThePlaceAndTheItemAgainThenStartsOver) {
    Platform::GameObject& canvas = Open(4, 4);
    Platform::GameObject& page = *canvas.Find("Body/p4");
    // Enabling the component directly leaves out HowToCanvas and its page turns, so the times
    // below count from the demonstration alone.
    page.GetComponent<AnimExplainUseItem>()->SetEnabled(true);
    t.Frames(1);  // it starts at the next frame

    struct Moment {
        double at;  // seconds into the cycle
        float markerX, markerY;
        bool tap, init, top, item;
    };
    // The first row is the authored state: marker at (200, -100) and only Init active. The last
    // row expects the same state 0.5 s into the second cycle, so one cycle lasts 8.5 s.
    const Moment timeline[] = {
        {0.5, 200, -100, false, true, false, false},  // waiting
        {2.2, 14, 74, true, true, false, false},      // taps the item in the bar
        {3.0, 14, 74, false, false, false, false},    // the item is picked up
        {4.7, 14, 290, true, false, false, false},    // taps the place
        {5.5, 14, 290, false, false, true, false},    // the place changed
        {7.2, 14, 74, true, false, true, false},      // taps the item again
        {8.0, 14, 74, false, false, true, true},      // the item after the use
        {8.5 + 0.5, 200, -100, false, true, false, false},  // the next cycle starts from the beginning
    };
    double now = 0;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(m.at);
        // The times in the table are absolute, so only the difference is run: 0.5 s, then 2.2 -
        // 0.5 = 1.7 s, then 0.8 s.
        t.Seconds(m.at - now);
        now = m.at;
        const Platform::Vector2 at = page.Find("Marker")->transform().AnchoredPosition();
        EXPECT_NEAR(at.x, m.markerX, 0.5f);
        EXPECT_NEAR(at.y, m.markerY, 0.5f);
        EXPECT_EQ(page.Find("Marker/Tap")->ActiveSelf(), m.tap);
        EXPECT_EQ(page.Find("Init")->ActiveSelf(), m.init);
        EXPECT_EQ(page.Find("Top")->ActiveSelf(), m.top);
        EXPECT_EQ(page.Find("Item")->ActiveSelf(), m.item);
    }
}

}  // namespace
