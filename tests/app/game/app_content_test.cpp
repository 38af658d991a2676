// The app's built-in content as the game runs it: what its start-up scene brings for the whole run.
#include <gtest/gtest.h>

#include "app/game/game_session.h"
#include "common/input/input_manager.h"
#include "platform/host/headless_host.h"
#include "tests/support/test_world.h"

using Quillon::Common::Scripts::Input::InputManager;
using namespace Quillon;

TEST(AppContent, TheStartSceneBringsTheInputGateForTheWholeRun) {
    Testing::TempDir data;
    Game::SessionOptions options;
    options.contentRoot = ESCAPE_BUILT_CONTENT;
    options.dataDir = data.Path();
    options.room = "study";
    options.scene = "Start";
    Game::GameSession session(options);
    ASSERT_TRUE(session.Start());
    Platform::World& world = session.host().world();
    InputManager* gate = InputManager::Instance();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->gameObject().OwningScene(), &world.PersistentScene());
    Platform::GameObject* dispatcher = Platform::FindObjectByPath(world, "InputManager/EventSystem");
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_TRUE(dispatcher->ActiveSelf());

    // A room's main scene brings the same template; its copy goes and the app's gate stays.
    Testing::TempDir room;
    Testing::WriteFile(room.Path() / "room" / "Scenes" / "Main.json", R"({"objects": [{"template": "InputManager"}]})");
    session.host().content().AddFolder(room.Path());
    gate->AddLockID(42);
    ASSERT_TRUE(session.host().LoadScene("room/Scenes/Main"));
    session.host().Frames(2);
    EXPECT_EQ(InputManager::Instance(), gate);
    EXPECT_EQ(world.FindComponents<InputManager>().size(), 1u);
    EXPECT_EQ(gate->LockObjectIDs(), std::vector<int32_t>{42}) << "the gate keeps what it held before the room's scene";
}
