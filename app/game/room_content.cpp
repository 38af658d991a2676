/*
 * Opens a room's scene in three awaited steps: find the room's locations, download them, load the
 * scene. The work runs as a task of the world, so the caller gets an operation at once and must
 * keep frames going until it is done.
 */
#include "app/game/room_content.h"

#include "platform/core/log.h"

namespace Quillon::Game {

using namespace Quillon::Platform;

// The slash keeps similar ids apart: for "study", "study/Scenes/Main" matches and
// "study2/Scenes/Main" does not.
bool IsRoomScene(const std::string& room, const std::string& scene) { return !room.empty() && scene.starts_with(room + "/"); }

namespace {

// The strings are taken by value because the coroutine outlives the call that started it; `remote`
// is a reference and must last until the end.
Task<void> Open(RemoteContent& remote, std::string room, std::string scene, RemoteContent::SceneOperation result) {
    auto locations = remote.LoadResourceLocations(room);
    if (co_await locations != OperationStatus::Succeeded) {
        result.Fail("the room '" + room + "' is not on the content server: " + locations.Error());
        co_return;
    }
    auto download = remote.DownloadDependencies(locations.Result());
    if (co_await download != OperationStatus::Succeeded) {
        result.Fail("the room '" + room + "' could not be downloaded: " + download.Error());
        co_return;
    }
    auto loaded = remote.LoadScene(scene);
    if (co_await loaded != OperationStatus::Succeeded) {
        result.Fail(loaded.Error());
        co_return;
    }
    result.Succeed(scene);
}

}  // namespace

RemoteContent::SceneOperation OpenRoomScene(RemoteContent& remote, World& world, const std::string& room, const std::string& scene) {
    RemoteContent::SceneOperation result;
    world.StartTask(Open(remote, room, scene, result));
    result.Then([result, room](OperationStatus status) {
        if (status != OperationStatus::Succeeded) Log::Error("escape: " + result.Error());
    });
    return result;
}

}  // namespace Quillon::Game
