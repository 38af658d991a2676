// One cold start of the window build for home_start_bench: the app from its start-up scene to the
// first drawn frame of the home screen with every room of the catalogue on its tile (rows built,
// each icon on its tile, the connecting overlay gone). Prints the milliseconds since the moment
// the benchmark started this process (its first argument, on the monotonic clock) and the peak
// resident size at that frame, then leaves without the orderly teardown a player never waits for.
//   home_start_probe START_NS CONTENT_DIR SETTINGS DATA_DIR ROOMS
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game/registration.h"
#include "home/room_catalog/create_room_catalog.h"
#include "home/ui/room_item/room_item.h"
#include "platform/core/log.h"
#include "platform/device/desktop_device.h"
#include "platform/host/run_builder.h"
#include "platform/render/window_host.h"
#include "platform/scene2d/sprite.h"

using namespace Quillon;

namespace {

// Every tile of the all-rooms row shows its icon, and nothing covers the list.
bool ListIsUp(Platform::World& world, Platform::ContentStore& content, size_t rooms) {
    auto* list = world.FindFirstComponent<Home::Scripts::CreateRoomCatalog>();
    if (!list || world.FindByName("ConnectingCanvas")) return false;
    Platform::GameObject* all = list->allRoomListTran.Get();
    if (!all || all->ChildCount() != rooms) return false;
    static const auto placeholder = content.LoadAsset<Platform::Sprite>("Sprites/Home/icon_frame");
    for (size_t i = 0; i < all->ChildCount(); ++i) {
        const auto* tile = all->Child(i).GetComponent<Home::Scripts::UI::RoomItem::RoomItem>();
        const Platform::Image* icon = tile ? tile->roomIconImage.Get() : nullptr;
        if (!icon || !icon->sprite || icon->sprite == placeholder) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: home_start_probe START_NS CONTENT_DIR SETTINGS DATA_DIR ROOMS\n");
        return 2;
    }
    const std::chrono::steady_clock::time_point started{std::chrono::nanoseconds(std::strtoll(argv[1], nullptr, 10))};
    const size_t rooms = std::strtoul(argv[5], nullptr, 10);
    if (!std::getenv("HOME_START_PROBE_VERBOSE")) Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    Game::RegisterGameTypes();
    Platform::DeviceOptions deviceOptions;
    deviceOptions.dataFolder = std::filesystem::path(argv[4]);
    Platform::RunBuilder builder;
    builder.Device(std::make_unique<Platform::DesktopDevice>(deviceOptions, true)).ContentFolder(argv[2]).SettingsFile(argv[3]);
    Platform::WindowHost host(std::move(builder), Platform::WindowOptions{.sound = false});
    if (!host.LoadScene("Start")) return 1;
    bool up = false;
    host.Run({}, [&] { return up = ListIsUp(host.world(), host.engine().content(), rooms); });
    if (!up) return 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("home-start: %.3f %.3f\n", ms, static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    _exit(0);
}
