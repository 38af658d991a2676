// Listeners added through PointerEventExtension: one pointer-event component per object, every
// call appends, and on an event the entries of its type run in the order added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/extension/pointer_event_extension.h"
#include "platform/input/pointer_input.h"
#include "platform/scene2d/components2d.h"
#include "tests/support/test_world.h"

using namespace Quillon::Platform;
using Quillon::Common::Scripts::Extension::PointerEventExtension;
using Quillon::Testing::TestWorld;

namespace {

// Adds four listeners for three event types to one button and then taps it, to show that they
// share a single PointerEventTrigger and run by type. The dispatcher, the canvas and the sized
// image are set up first, because the tap goes through pointer input and has to find the button on
// screen.
TEST(PointerEventExtension, ListenersRunByTypeInTheOrderAddedOnOneComponent) {
    TestWorld t;
    t.world.CreateObject("EventSystem").AddComponent<PointerEventDispatcher>();
    GameObject& canvas = t.world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = t.world.CreateObject("Button", &canvas);
    button.transform().Rect().size = {200, 100};
    button.AddComponent<Image>();

    std::vector<std::string> calls;
    PointerEventExtension::AddEventListener(button, EventTriggerType::PointerClick, [&] { calls.push_back("click 1"); });
    PointerEventExtension::AddEventListener(button, EventTriggerType::PointerDown, [&] { calls.push_back("down"); });
    PointerEventExtension::AddEventListener(button, EventTriggerType::PointerClick, [&] { calls.push_back("click 2"); });
    PointerEventExtension::AddEventListener(button, EventTriggerType::PointerUp, [&] { calls.push_back("up"); });
    EXPECT_EQ(button.GetComponents<PointerEventTrigger>().size(), 1u);
    // Four entries for three types: the second click listener gets an entry of its own and is not
    // merged into the first.
    EXPECT_EQ(button.GetComponent<PointerEventTrigger>()->triggers.size(), 4u);

    t.Tap(button);
    // Across types the order is that of the gesture, press, release, click, so "down" comes first
    // although "click 1" was added before it. Adding order decides only between the two clicks.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click 1", "click 2"}));
}

}  // namespace
