// The how-to canvas turns its pages with their own tweens and, past the last page, hides itself,
// stores that the how-to was seen in the room, and goes away.
#include <gtest/gtest.h>

#include "common/escape_room/menu/how_to_canvas.h"
#include "common/escape_room/menu/register_menu.h"
#include "common/escape_room/state/game_manager.h"
#include "common/input/input_manager.h"
#include "common/tween/tween_setting.h"
#include "common/ui/register_ui.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon;
using namespace Quillon::Common::Scripts::EscapeRoom::UI::MainGame::Menu;
using Quillon::Testing::TestWorld;

namespace {

constexpr const char* kPage = R"({"name": "%s", "id": "%s", "rect": {}, "components": [
    {"type": "TweenSetting", "_useTranType": "RECT_TRAN", "_useCanvasGroupForFade": true,
     "_useShowingTweenType": 16, "_showingDurationForFade": 0.2, "_showingFadeFromAlphaValue": 0, "_showingFadeToAlphaValue": 1,
     "_useHidingTweenType": 16, "_hidingDurationForFade": 0.2, "_hidingFadeFromAlphaValue": 1, "_hidingFadeToAlphaValue": 0},
    {"type": "CanvasGroup"}]})";

std::string Page(const char* name) {
    std::string s = kPage;
    for (int i = 0; i < 2; ++i) s.replace(s.find("%s"), 2, name);
    return s;
}

class HowToCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::RegisterScene2dComponents();
        Platform::RegisterInputComponents();
        Common::Scripts::Input::RegisterInputComponents();
        Common::Scripts::Tween::RegisterTweenComponents();
        Common::Scripts::UI::RegisterUiComponents();
        RegisterMenuComponents();
        GameManager::PlayingRoomId = "room1";
        t.WriteContent("HowTo.json", R"({"name": "HowTo", "rect": {}, "components": [
            {"type": "Canvas"}, {"type": "HowToCanvas", "_howToPages": ["#p1", "#p2"]}],
            "children": [{"name": "Body", "rect": {}, "components": [{"type": "TweenSetting", "_useTranType": "RECT_TRAN",
                "_useHidingTweenType": 8, "_hidingDurationForScale": 0.2, "_hidingScaleFromVector3": [1, 1, 1], "_hidingScaleToVector3": [0.9, 0.9, 1]}],
              "children": [)" + Page("p1") + ", " + Page("p2") + "]}]}");
    }
    float Alpha(Platform::GameObject& canvas, const char* page) {
        return canvas.Find(std::string("Body/") + page)->GetComponent<Platform::CanvasGroup>()->alpha;
    }
    TestWorld t;
};

TEST_F(HowToCanvasTest, PagesTurnThenTheCanvasRemembersItWasSeenAndGoes) {
    Platform::GameObject& canvas = t.world.Instantiate(std::string("HowTo"));
    Platform::Ref<Platform::GameObject> ref(&canvas);
    auto* howTo = canvas.GetComponent<HowToCanvas>();
    t.Seconds(0.5);
    EXPECT_EQ(howTo->currentPage, 1);
    EXPECT_FLOAT_EQ(Alpha(canvas, "p1"), 1);
    EXPECT_FLOAT_EQ(Alpha(canvas, "p2"), 0) << "later pages wait in their start pose";

    howTo->NextPage();
    EXPECT_EQ(howTo->currentPage, 2);
    t.Seconds(0.5);
    EXPECT_FLOAT_EQ(Alpha(canvas, "p1"), 0);
    EXPECT_FLOAT_EQ(Alpha(canvas, "p2"), 1);
    EXPECT_FALSE(Platform::SaveStore::Current().KeyExists("room1/doWatchHowto"));

    howTo->NextPage();
    t.Seconds(0.5);
    EXPECT_FALSE(ref) << "the canvas removes itself after hiding";
    EXPECT_TRUE(Platform::SaveStore::Current().Load<bool>("room1/doWatchHowto"));
}

}  // namespace
