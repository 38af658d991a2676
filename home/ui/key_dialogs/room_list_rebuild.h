// What releasing a room asks of the home screen: its room list built again from the stored
// catalogue, so the released room's tiles come back without their lock layer. The home screen's
// room list component implements it; the watch-advert dialog finds it among the loaded scenes.
#pragma once

namespace Quillon::Home::Scripts {

class RoomListRebuild {
public:
    virtual ~RoomListRebuild() = default;
    // Rebuilds every row of the list from the stored catalogue.
    virtual void Create() = 0;
};

}  // namespace Quillon::Home::Scripts
