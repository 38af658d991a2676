// The colour, texture and analytics helpers.
#include <gtest/gtest.h>

#include "common/extension/analytics_handler.h"
#include "common/extension/color_extension.h"
#include "common/extension/texture_extension.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using namespace Quillon::Common::Scripts::Extension;
using Quillon::Testing::TestWorld;

namespace {

// Exercises three small groups of helpers. The ChangeColor overloads take either four optional
// channels or a whole colour and hand back the component they were given, so one table of
// ChannelCase rows is run against an image, a sprite renderer and a label. ToSprite is checked
// against a texture of known size. The analytics tests send through static calls, so the service
// is the one a live TestWorld provides, and the last test leaves the world out.
struct ChannelCase {
    Channel r, g, b, a;
    Color expected;
};

TEST(ColorExtensionTest, GivenChannelsReplaceAndTheOthersStay) {
    const Color start{0.1f, 0.2f, 0.3f, 0.4f};
    // An empty channel keeps the component's value, while 0 is a value like any other: the first
    // row turns alpha 0.4 into 0 and leaves red, green and blue alone.
    const std::vector<ChannelCase> cases = {
        {{}, {}, {}, 0.0f, {0.1f, 0.2f, 0.3f, 0.0f}},
        {1.0f, {}, {}, {}, {1.0f, 0.2f, 0.3f, 0.4f}},
        {{}, 0.5f, 0.6f, {}, {0.1f, 0.5f, 0.6f, 0.4f}},
        {0, 0, 0, 1, {0, 0, 0, 1}},
        {{}, {}, {}, {}, start},
    };
    TestWorld t;
    GameObject& o = t.world.CreateObject("Icon");
    auto& image = o.AddComponent<Image>();
    auto& renderer = o.AddComponent<SpriteRenderer>();
    auto& label = o.AddComponent<TextLabel>();
    for (const auto& c : cases) {
        // ChangeColor edits in place, so without this reset a row would start from the result of
        // the row before it.
        image.color = renderer.color = label.color = start;
        // Comparing addresses shows that the very component comes back, not a copy; chained calls
        // depend on that.
        EXPECT_EQ(&ImageExtension::ChangeColor(image, c.r, c.g, c.b, c.a), &image);
        EXPECT_EQ(&SpriteExtension::ChangeColor(renderer, c.r, c.g, c.b, c.a), &renderer);
        EXPECT_EQ(&TextLabelExtension::ChangeColor(label, c.r, c.g, c.b, c.a), &label);
        EXPECT_EQ(image.color, c.expected);
        EXPECT_EQ(renderer.color, c.expected);
        EXPECT_EQ(label.color, c.expected);
    }
    const Color whole{0.9f, 0.8f, 0.7f, 0.6f};
    // The inner call sets all four channels, alpha 0.6 included, then the outer one replaces alpha
    // alone with 1.
    EXPECT_EQ(ImageExtension::ChangeColor(ImageExtension::ChangeColor(image, whole), {}, {}, {}, 1.0f).color,
              (Color{0.9f, 0.8f, 0.7f, 1.0f}))
        << "calls chain";
    EXPECT_EQ(TextLabelExtension::ChangeColor(label, whole).color, whole);
}

TEST(TextureExtensionTest, ASpriteCoversTheWholeTextureAroundItsCentre) {
    auto texture = std::make_shared<Texture>();
    texture->address = "icons/study";
    texture->width = 256;
    texture->height = 128;
    const auto sprite = TextureExtension::ToSprite(texture);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 256, 128}));
    // The pivot is a fraction of the rect, so on 256 by 128 pixels it lies at 128, 64.
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit, kDefaultPixelsPerUnit);
}

TEST(AnalyticsHandlerTest, EverySendIsRecordedEvenTheSameEventTwice) {
    TestWorld t;
    AnalyticsHandler::SendCustomEvent("clearMystery", {{"roomId", "study"}, {"stateName", "drawer"}}, false);
    AnalyticsHandler::SendCustomEvent("clearMystery", {{"roomId", "study"}, {"stateName", "drawer"}}, false);
    AnalyticsHandler::SendCustomEvent("clearRoomTime", {{"roomId", "study"}, {"clearTime", 61.5f}}, true);
    const auto events = t.analytics.RecordedEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "clearMystery");
    EXPECT_EQ(events[0].parameters, events[1].parameters);
    // The value goes in as a float and is compared as a double; 61.5 is exact in both, so equality
    // holds.
    EXPECT_EQ(events[2].parameters.at("clearTime"), AnalyticsValue(61.5));
}

TEST(AnalyticsHandlerTest, WithoutAServiceTheEventIsLoggedAsLost) {
    LogCapture log;
    // With no TestWorld in this test the call finds no service, and it logs the loss instead of
    // throwing.
    AnalyticsHandler::SendCustomEvent("playRoom", {{"roomId", "study"}}, false);
    EXPECT_TRUE(log.Contains("AnalyticsHandler: no analytics service, the event playRoom is lost"));
}

}  // namespace
