// Opening a room through the run's remote content the way the home screen's download does: the
// room's label is downloaded into the cache (nothing moves when it is cached already), then the
// scene is loaded from there by address. `escape play --room` (for room authors) and
// walkthroughs that start inside a room go through here; the app itself opens rooms from home.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/headless_host.h"
#include "platform/remote/remote_content.h"
#include "platform/settings/deployment_settings.h"

namespace Quillon::Game {

// Whether `scene` is an address inside the room's own content ("<room>/...").
bool IsRoomScene(const std::string& room, const std::string& scene);

// Downloads the label `room`, then loads `scene`; fails (with log lines) when either fails.
Platform::RemoteContent::SceneOperation OpenRoomScene(Platform::RemoteContent& remote, Platform::World& world, const std::string& room,
                                                      const std::string& scene);

}  // namespace Quillon::Game
